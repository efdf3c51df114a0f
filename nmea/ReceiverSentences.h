#pragma once
// The sentences of a receiver's cycle besides GGA and RMC (StandardSentences.h): the satellites
// in use and the dilutions of precision (GSA), the satellites in view (GSV), the course and
// speed over ground (VTG), the position alone (GLL) and the date (ZDA). Fields as NMEA 0183 3.01
// lays them out; with the talker GN, GSA carries the system's id (1: GPS) as 4.10 added it.
// "$" + body + "*" + checksum, no line end, written into buffers the caller keeps, replacing
// what they held.
#include <string>

#include "nmea/ReceiverFix.h"

// Four satellites a GSV sentence: the whole constellation in view takes six.
inline constexpr int kSatellitesPerGsv = 4;
inline constexpr int kMaxGsvSentences =
    (kConstellationSize + kSatellitesPerGsv - 1) / kSatellitesPerGsv;

// "$GPGSA,A,<mode>,<12 PRNs>,<pdop>,<hdop>,<vdop>*HH": selection automatic; mode 3 (3D) with four
// satellites or more in use, 2 with three, 1 (no fix) with fewer or without a fix. The PRNs of the
// satellites in use, highest first, the rest of the twelve fields empty; the dilutions 99.99
// when unknown, as receivers send them. "$GNGSA,...,<vdop>,1*HH" with the talker GN.
void WriteGsaSentence(std::string& sentence, const ReceiverFix& fix);

// How many GSV sentences the fix's satellites in view take: four a sentence, one when none is in
// view.
int GsvSentenceCount(const ReceiverFix& fix);

// "$GPGSV,<total>,<number>,<in view>,<prn>,<elevation>,<azimuth>,<snr>,...*HH", the `number`-th
// (from 1) of GsvSentenceCount: the satellites in view, highest first, four a sentence, the last
// holding only those left. Elevation and azimuth in whole degrees, the azimuth 0 to 359; the
// signal to noise empty without a fix (none is tracked).
void WriteGsvSentence(std::string& sentence, const ReceiverFix& fix, int number);

// "$GPVTG,<course>,T,,M,<speed>,N,<speed km/h>,K,A*HH": the true course (no magnetic one), the
// speed in knots and in km/h, mode autonomous; without a fix "$GPVTG,,T,,M,,N,,K,N*HH".
void WriteVtgSentence(std::string& sentence, const ReceiverFix& fix);

// "$GPGLL,<lat>,<N|S>,<lon>,<E|W>,hhmmss.ss,A,A*HH"; without a fix status V, mode N, and the last
// position known (or none).
void WriteGllSentence(std::string& sentence, const ReceiverFix& fix);

// "$GPZDA,hhmmss.ss,dd,mm,yyyy,00,00*HH": the UTC date, the local zone given as UTC; every field
// empty when the time is not known.
void WriteZdaSentence(std::string& sentence, const ReceiverFix& fix);
