#pragma once
// Latitude and longitude in the NMEA 0183 degrees-and-minutes form, and their hemisphere letters.
#include <string>

struct CoordinateTexts {
  std::string degrees;  // whole degrees of |x|, no sign, no padding
  std::string minutes;  // always "mm.mmmm"
};

// Raises EInvalidOp when |value| is 2^63 or more or not a number: it has no 64-bit integer part.
// Minutes that round up to 60 carry into the degrees.
CoordinateTexts CoordinateText(double value);

// The degrees text followed by the minutes text, with a point whatever the regional separator.
std::string CoordinateFieldText(double value);
void AppendCoordinateFieldText(std::string& text, double value);

// Negative zero counts as zero: 'N' and 'E'.
char NorthSouth(double latitude);
char EastWest(double longitude);
