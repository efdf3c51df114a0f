#pragma once
// What a receiver reports on arriving at a track point from the previous one.
#include "track/TrackPoint.h"

struct Motion {
  double elapsed = 0;   // seconds, negative when the time stamps go backwards
  double course = 0;    // degrees, 0 to 360
  double distance = 0;  // metres
  double speed = 0;     // knots, never negative
};

// Seconds from time1 to time2. Raises EOverflow when that is beyond the range of a double.
double ElapsedSeconds(DayNumberTime time1, DayNumberTime time2);

// Knots over `distance` metres in |elapsed| seconds; 0 below 1/180000 s.
double SpeedKnots(double distance, double elapsed);

// Elapsed time, course, distance and speed, computed in this order.
Motion ComputeMotion(const TrackPoint& previous, const TrackPoint& current);
