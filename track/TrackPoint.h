#pragma once
// One point of a track and the sentinels the replay uses.

// A date and time as days since 30 December 1899 00:00 local time; the fraction is the time of day.
using DayNumberTime = double;

// The previous latitude before the first point: there is no previous point yet.
inline constexpr double kNoPreviousPoint = -777777.0;
// The value of a missing or empty numeric field of a track line.
inline constexpr double kMissingField = -777.0;

struct TrackPoint {
  double latitude = 0;   // decimal degrees, north positive
  double longitude = 0;  // decimal degrees, east positive
  double altitude = 0;   // feet, as the track file gives it
  DayNumberTime time = 0;
};
