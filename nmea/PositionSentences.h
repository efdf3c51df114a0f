#pragma once
// The two NMEA 0183 sentences a point becomes: "$" + body + "*" + checksum, no line end.
#include <string>
#include <string_view>

#include "track/TrackPoint.h"

// Exclusive-or of all bytes of the body, as two upper-case hexadecimal digits.
std::string NmeaChecksum(std::string_view body);

// "$GPRMC,000000,A,<lat>,<N|S>,<lon>,<E|W>,<speed>,<course>,000000,,*HH". Speed in knots, course
// in degrees. Raises EInvalidOp for a coordinate that has no 64-bit integer part.
std::string RmcSentence(const TrackPoint& point, double speed, double course);

// "$GPGGA,000000,<lat>,<N|S>,<lon>,<E|W>,1,0,0,<altitude>,,,,,*HH"; the altitude field is empty
// for a missing altitude. Raises EInvalidOp as RmcSentence does.
std::string GgaSentence(const TrackPoint& point);

// The latitude, longitude and hemisphere fields with their commas, "<lat>,<N|S>,<lon>,<E|W>,":
// the same in both sentences of a point, so a caller building both makes them once. Raises
// EInvalidOp as RmcSentence does.
std::string PositionFields(const TrackPoint& point);
std::string RmcSentence(const std::string& positionFields, double speed, double course);
std::string GgaSentence(const std::string& positionFields, double altitude);

// The same texts written into buffers the caller keeps, replacing what they held: a replay
// builds two sentences a point, and reusing their buffers spares an allocation each.
void WritePositionFields(std::string& fields, const TrackPoint& point);
void WriteRmcSentence(std::string& sentence, std::string_view positionFields, double speed,
                      double course);
void WriteGgaSentence(std::string& sentence, std::string_view positionFields, double altitude);

// "*HH" appended to a sentence "$" + body: the checksum of the body.
void AppendNmeaChecksum(std::string& sentence);
