#pragma once
// What a page shows of a fix, read back from the standard-form sentences it was sent as (GGA,
// RMC, and a receiver's GSA, GSV, VTG, GLL, ZDA): what the outputs were sent, not what the run
// meant to send.
#include <optional>
#include <string>
#include <vector>

struct SkySatellite {
  int prn = 0;
  std::optional<int> elevation, azimuth, snr;  // degrees, degrees, dB-Hz; none: not given
  bool used = false;                           // named by the GSA as used in the fix
};

struct FixReading {
  std::optional<std::string> time;  // "2024-06-15T08:00:17Z"; none without a date or a time
  std::optional<double> latitude, longitude;  // decimal degrees
  std::optional<double> knots, kmh, course;
  std::optional<double> altitude;  // metres above mean sea level
  bool valid = true;               // false: GGA quality 0, RMC or GLL status V, GSA mode 1
  // From a GSV (and a GSA for the used ones and the dilutions); none without a GSV.
  std::optional<std::vector<SkySatellite>> satellites;
  std::optional<double> pdop, hdop, vdop;
};

// Reads a cycle's sentences; one whose checksum does not match is passed over.
FixReading ReadFix(const std::vector<std::string>& sentences);
