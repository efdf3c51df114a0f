#include "ais/TurnRate.h"

#include <cmath>

std::optional<double> RateOfTurn(double fromCourse, double fromSeconds, double toCourse,
                                 double toSeconds) {
  if (!(toSeconds > fromSeconds)) return std::nullopt;
  double change = std::fmod(toCourse - fromCourse, 360.0);
  if (change > 180) change -= 360;
  if (change <= -180) change += 360;
  return change / ((toSeconds - fromSeconds) / 60);
}

std::optional<double> TurnRate::At(double seconds, std::optional<double> course) {
  if (!course) return std::nullopt;
  std::optional<double> rate;
  if (course_) rate = RateOfTurn(*course_, seconds_, *course, seconds);
  course_ = course;
  seconds_ = seconds;
  return rate;
}

std::optional<int> HeadingFromCourse(std::optional<double> course) {
  if (!course || !std::isfinite(*course)) return std::nullopt;
  const long degrees = std::lround(std::fmod(*course, 360.0));
  return static_cast<int>((degrees % 360 + 360) % 360);
}
