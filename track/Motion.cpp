#include "track/Motion.h"

#include <cmath>

#include "platform/Exceptions.h"
#include "track/GreatCircle.h"

double ElapsedSeconds(DayNumberTime time1, DayNumberTime time2) {
  double elapsed = (time2 - time1) * 24 * 60 * 60;
  if (!std::isfinite(elapsed)) throw EOverflow();
  return elapsed;
}

double SpeedKnots(double distance, double elapsed) {
  constexpr double kKnotsPerMetrePerSecond = 1.943844492;
  double duration = std::fabs(elapsed);
  // Time stamps closer than this are one and the same moment to the track's writer.
  if (duration < 1.0 / 180000) return 0;
  return distance / duration * kKnotsPerMetrePerSecond;
}

Motion ComputeMotion(const TrackPoint& previous, const TrackPoint& current) {
  Motion motion;
  motion.elapsed = ElapsedSeconds(previous.time, current.time);
  // One leg for both: the distance and the course share its sines and cosines.
  const GreatCircleLeg leg =
      GreatCircle(previous.latitude, previous.longitude, current.latitude, current.longitude);
  motion.course = leg.course;
  motion.distance = leg.distance;
  motion.speed = SpeedKnots(motion.distance, motion.elapsed);
  return motion;
}
