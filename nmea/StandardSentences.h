#pragma once
// The position sentences in their standard form, with the UTC time and date of the fix, for
// receivers other than the moving map. The speed and altitude texts are those of the moving
// map's form (FieldTexts.h); the degrees are padded as NMEA 0183 lays them out, and a course
// stays below 360. "$" + body + "*" + checksum, no line end, written into a buffer the caller
// keeps, replacing what it held.
#include <cstddef>
#include <string>
#include <string_view>

#include "nmea/ReceiverFix.h"
#include "nmea/UtcTime.h"
#include "track/TrackPoint.h"

// The longest sentence NMEA 0183 allows, "$" to the last digit of the checksum (the line end
// aside). Receivers may drop longer ones, or overrun their buffers.
inline constexpr size_t kMaxSentenceLength = 82;

// "<ddmm.mmmm>,<N|S>,<dddmm.mmmm>,<E|W>,": the position fields with their commas, the latitude's
// degrees padded to two digits and the longitude's to three (8.54 degrees east is
// "00832.5052,E"), as receivers that read the fields by position expect. Raises EInvalidOp as
// WritePositionFields does.
void WriteStandardPositionFields(std::string& fields, const TrackPoint& point);

// The course text of the standard form: the moving map's (FieldTexts.h), except that a course
// that rounds to "360.0" is "0.0": NMEA's course runs from 0 up to, not including, 360.
void AppendStandardCourseText(std::string& text, double course);

// "$GPRMC,hhmmss.ss,A,<lat>,<N|S>,<lon>,<E|W>,<speed>,<course>,ddmmyy,,,A*HH": the two empty
// fields are the magnetic variation, the last is the mode (autonomous). Without a fix the status
// is V and the mode N, the speed and course are empty, and the position is the last one known.
void WriteStandardRmcSentence(std::string& sentence, const ReceiverFix& fix);

// "$GPGGA,hhmmss.ss,<lat>,<N|S>,<lon>,<E|W>,1,nn,<hdop>,<altitude>,M,,,,*HH": a GPS fix from the
// nn satellites the sky has in use, at the sky's horizontal dilution (99.99 when fewer than four
// give none), the altitude in metres. A missing altitude leaves both the altitude and its unit
// empty, ",,,,,,": a unit with no value would describe nothing. Without a fix the quality is 0,
// no satellite is used, the dilution is 99.99, and the position is the last one known.
void WriteStandardGgaSentence(std::string& sentence, const ReceiverFix& fix);
