#pragma once
// The speed, course and altitude fields of the position sentences, with a decimal point, added to
// a sentence being built.
#include <string>

// Knots, signed: four decimals, at most 9 significant digits.
void AppendSpeedText(std::string& text, double speed);

// Degrees: one decimal, at most 3 significant digits (so 123.45 gives "123.0").
void AppendCourseText(std::string& text, double course);

// The track file's altitude in feet, written in metres with one decimal; nothing when the
// altitude is kMissingField, so the moving map gets no made-up height.
void AppendAltitudeText(std::string& text, double altitude);
