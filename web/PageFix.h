#pragma once
// What a page shows of a fix: the receiver's fix as the sentences chosen tell it, each number
// with the precision its field gives (a page beside a terminal shows what the sentences say),
// or, for a log sent as recorded, its point as read.
#include <optional>
#include <string>
#include <vector>

#include "nmea/ReceiverChoice.h"
#include "nmea/ReceiverFix.h"
#include "track/PointSource.h"

struct SkySatellite {
  int prn = 0;
  std::optional<int> elevation, azimuth, snr;  // degrees, degrees, dB-Hz; none: not given
  bool used = false;                           // named by the GSA as used in the fix
};

struct PageFix {
  std::optional<std::string> time;  // "2024-06-15T08:00:17Z"; none without a date or a time
  std::optional<double> latitude, longitude;  // decimal degrees
  std::optional<double> knots, kmh, course;
  std::optional<double> altitude;  // metres above mean sea level
  bool valid = true;               // false: GGA quality 0, RMC or GLL status V, GSA mode 1
  // From a GSV (and a GSA for the used ones and the dilutions); none without a GSV.
  std::optional<std::vector<SkySatellite>> satellites;
  std::optional<double> pdop, hdop, vdop;
};

// The fix as the chosen sentences carry it: a number only where one of them has its field
// (the time with a date from RMC or ZDA, RMC's year of two digits read as 1980 to 2079).
PageFix PageFixOf(const ReceiverFix& fix, const ReceiverChoice& sentences);

// A log's point sent through as recorded.
PageFix PageFixOf(const SourcePoint& read);
