#pragma once
// Latitude and longitude in the NMEA 0183 degrees-and-minutes form, and their hemisphere letters.
#include <string>

// Appends the whole degrees of |value| (no sign), then its minutes "mm.mmmm". `degreeDigits` (at
// most 3) pads the degrees with leading zeros to that many digits, as NMEA 0183 lays out a
// latitude (2, "ddmm.mmmm") and a longitude (3, "dddmm.mmmm"); 0 pads nothing, as the moving map
// reads them. More degrees than that are written in full. Minutes that round up to 60 carry into
// the degrees. Raises EInvalidOp when |value| is 2^63 or more or not a number: it has no 64-bit
// integer part.
void AppendCoordinateFieldText(std::string& text, double value, int degreeDigits = 0);

// Negative zero counts as zero: 'N' and 'E'.
char NorthSouth(double latitude);
char EastWest(double longitude);
