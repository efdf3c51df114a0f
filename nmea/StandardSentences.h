#pragma once
// The position sentences in their standard form, with the UTC time and date of the fix, for
// receivers other than the moving map. The position, speed, course and altitude texts are those
// of the moving map's form (PositionSentences.h, FieldTexts.h); "$" + body + "*" + checksum, no
// line end.
#include <string>
#include <string_view>

#include "nmea/UtcTime.h"

// "$GPRMC,hhmmss.ss,A,<lat>,<N|S>,<lon>,<E|W>,<speed>,<course>,ddmmyy,,,A*HH": the two empty
// fields are the magnetic variation, the last is the mode (autonomous). `positionFields` as
// PositionFields gives them.
std::string StandardRmcSentence(const std::string& positionFields, double speed, double course,
                                const UtcTime& utc);

// "$GPGGA,hhmmss.ss,<lat>,<N|S>,<lon>,<E|W>,1,08,1.0,<altitude>,M,,,,*HH": a GPS fix from eight
// satellites at a dilution of 1.0, the altitude in metres. A missing altitude leaves both the
// altitude and its unit empty, ",,,,,,": a unit with no value would describe nothing.
std::string StandardGgaSentence(const std::string& positionFields, double altitude,
                                const UtcTime& utc);

// The same written into a buffer the caller keeps, replacing what it held.
void WriteStandardRmcSentence(std::string& sentence, std::string_view positionFields, double speed,
                              double course, const UtcTime& utc);
void WriteStandardGgaSentence(std::string& sentence, std::string_view positionFields,
                              double altitude, const UtcTime& utc);
