#pragma once
// The speed, course and altitude fields of the position sentences, with a decimal point whatever
// the regional settings. The Append forms add the text to a sentence being built.
#include <string>

// Knots, signed: four decimals, at most 9 significant digits.
std::string SpeedText(double speed);
void AppendSpeedText(std::string& text, double speed);

// Degrees: one decimal, at most 3 significant digits (so 123.45 gives "123.0").
std::string CourseText(double course);
void AppendCourseText(std::string& text, double course);

// The track file's altitude in feet, written in metres with one decimal; empty when the altitude
// is kMissingField, so the moving map gets no made-up height.
std::string AltitudeText(double altitude);
void AppendAltitudeText(std::string& text, double altitude);
