#pragma once
// The fixed-point text of a number as the platform's float-to-text conversion writes it, and the
// step that gives every such text a decimal point for the moving map.
#include <cstddef>
#include <string>

// value written with at most `precision` significant digits (clamped to 2..18) and exactly
// `decimals` digits after the regional decimal separator; ties round away from zero, judged on
// the value's 18-digit decimal form. Zero never carries a sign. Values of 10^precision or more
// take the scientific form ("1E9", "1.23456789E9"); infinities and not-a-number are written
// "INF", "-INF" and "NAN".
std::string FixedText(double value, int precision, int decimals);

// The same text appended to `text`, so that a sentence is built in one buffer.
void AppendFixedText(std::string& text, double value, int precision, int decimals);
// The same with the given separator in place of the regional one: what CommaToPointFrom would
// make of the text, written at once.
void AppendFixedText(std::string& text, double value, int precision, int decimals, char separator);

// Every ',' and every regional decimal separator becomes '.'; nothing else changes.
std::string CommaToPoint(std::string text);

// CommaToPoint in place, on the characters of `text` from `first` on.
void CommaToPointFrom(std::string& text, size_t first);
