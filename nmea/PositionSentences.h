#pragma once
// The two NMEA 0183 sentences a point becomes: "$" + body + "*" + checksum, no line end. Each is
// written into a buffer the caller keeps, replacing what it held: a replay builds two sentences a
// point, and reusing their buffers spares an allocation each.
#include <string>
#include <string_view>

#include "nmea/NmeaScan.h"
#include "track/TrackPoint.h"

// The latitude, longitude and hemisphere fields with their commas, "<lat>,<N|S>,<lon>,<E|W>,":
// the same in both sentences of a point, so they are made once for both. Raises EInvalidOp for a
// coordinate that has no 64-bit integer part.
void WritePositionFields(std::string& fields, const TrackPoint& point);

// "$GPRMC,000000,A,<lat>,<N|S>,<lon>,<E|W>,<speed>,<course>,000000,,*HH". Speed in knots, course
// in degrees; `positionFields` as WritePositionFields gives them.
void WriteRmcSentence(std::string& sentence, std::string_view positionFields, double speed,
                      double course);

// "$GPGGA,000000,<lat>,<N|S>,<lon>,<E|W>,1,0,0,<altitude>,,,,,*HH"; the altitude field is empty
// for a missing altitude.
void WriteGgaSentence(std::string& sentence, std::string_view positionFields, double altitude);

// "*HH" appended to a sentence "$" + body: the exclusive-or of all bytes of the body, as two
// upper-case hexadecimal digits.
void AppendNmeaChecksum(std::string& sentence);
