#pragma once
// The speed, course and altitude fields of the position sentences, with a decimal point, added to
// a sentence being built.
#include <string>

// The significant digits and decimals of each text, as AppendFixedText takes them.
inline constexpr int kSpeedPrecision = 9, kSpeedDecimals = 4;
inline constexpr int kCoursePrecision = 3, kCourseDecimals = 1;
inline constexpr int kAltitudePrecision = 20, kAltitudeDecimals = 1;

// Knots, signed: four decimals, at most 9 significant digits.
void AppendSpeedText(std::string& text, double speed);

// Degrees: one decimal, at most 3 significant digits (so 123.45 gives "123.0").
void AppendCourseText(std::string& text, double course);

// The track file's altitude in feet, written in metres with one decimal; nothing when the
// altitude is kMissingField, so the moving map gets no made-up height.
void AppendAltitudeText(std::string& text, double altitude);
