#pragma once
// What a receiver knows at one fix, as its sentences tell it, and the small fields they share:
// the talker, numbers padded with zeros, the dilutions of precision.
#include <string>
#include <string_view>

#include "nmea/UtcTime.h"
#include "sky/Sky.h"
#include "track/TrackPoint.h"

// The position fields of a receiver that has never had a fix: latitude, its hemisphere,
// longitude, its hemisphere, all empty.
inline constexpr std::string_view kNoPositionFields = ",,,,";

struct ReceiverFix {
  std::string_view talker = "GP";  // two letters: "GP" or "GN"
  UtcTime utc;
  // WriteStandardPositionFields' text, or kNoPositionFields; with the fix built alone (no
  // standard form), not written: `located` and the degrees say it.
  std::string_view position = kNoPositionFields;
  // The same position in degrees, for outputs that take the fix as numbers; `located` false
  // with kNoPositionFields.
  bool located = false;
  double latitude = 0, longitude = 0;
  double altitude = kMissingField;  // feet, as the track gives it
  double speed = 0;                 // knots
  double course = 0;                // degrees
  // False while the receiver has no fix: the position is the last one it had (or none), the
  // speed and course are unknown, and no satellite is used.
  bool valid = true;
  // The satellites in view and the dilutions of precision; needed by GGA, GSA and GSV only.
  const Sky* sky = nullptr;
  // Where the sky is seen from (the point's place, whether or not it has a fix): with the fix
  // built alone, the sky is left for its taker to work out when it needs it (SkyOfFix).
  double skyLatitude = 0, skyLongitude = 0, skyAltitudeMetres = 0;
};

// `value` (0 or more) in at least `digits` decimal digits, padded with zeros.
void AppendPaddedNumber(std::string& text, int value, int digits);

// What receivers send for a dilution they do not know (too few satellites, no fix).
inline constexpr double kUnknownDop = 99.99;

// A dilution of precision with two decimals ("0.92"); 99.99 at most, as receivers cap it.
void AppendDopText(std::string& text, double dop);

// The dilution in hundredths as AppendDopText writes it: 0 to 9999.
int DopHundredths(double dop);

// "$" + talker + the three letters of the sentence's name + ",".
void AppendAddress(std::string& text, std::string_view talker, std::string_view name);
