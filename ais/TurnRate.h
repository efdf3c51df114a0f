#pragma once
// A target's rate of turn and heading as its transponder would send them, from the course over
// ground alone: the track gives no turn indicator and no compass.
#include <optional>

// Degrees a minute, right positive, from `fromCourse` at `fromSeconds` to `toCourse` at
// `toSeconds`; the change is taken the short way round, so 359 to 1 is a turn of 2 degrees to the
// right. Not available when no time has gone by.
std::optional<double> RateOfTurn(double fromCourse, double fromSeconds, double toCourse,
                                 double toSeconds);

// The rate at each report of one target from the course at its report before.
class TurnRate {
 public:
  // The rate since the last report that knew its course; not available at the first report and
  // when the course is not known.
  std::optional<double> At(double seconds, std::optional<double> course);

 private:
  std::optional<double> course_;
  double seconds_ = 0;
};

// The true heading a target without a compass sends: its course over ground, whole degrees.
std::optional<int> HeadingFromCourse(std::optional<double> course);
