#pragma once
// The fixed-point text of a number as the moving map reads it, with a decimal point.
#include <string>

// Appends `value` to `text` with at most `precision` significant digits (clamped to 2..18) and
// exactly `decimals` digits after the decimal point; ties round away from zero, judged on the
// value's 18-digit decimal form. Zero never carries a sign. Values of 10^precision or more take
// the scientific form ("1E9", "1.23456789E9"); infinities and not-a-number are written "INF",
// "-INF" and "NAN".
void AppendFixedText(std::string& text, double value, int precision, int decimals);

// The same text, always worked out from the value's 18-digit decimal form: the writer every
// field's text must agree with, which AppendFixedText takes a shorter way to for most values.
void AppendGeneralFixedText(std::string& text, double value, int precision, int decimals);

// AppendFixedText's text written at `out`, for the values most fields have (fewer than 10^9
// units of the last decimal, `decimals` at most 9): the end of the text, or nullptr for a value
// only the general writer settles, with nothing written. At most 20 characters.
char* WriteCommonFixedText(char* out, double value, int precision, int decimals);
