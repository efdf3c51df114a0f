/*
 * Words two refusals of a run with the option texts the user typed: an outage outside the track
 * and a reversed time window. WordingFaults() catches the run's exceptions and calls these.
 */
#include "cli/FaultWords.h"

#include <cstdio>

#include "nmea/UtcTime.h"

namespace {

// "2024-06-15T08:00:00Z", to the second.
std::string UtcText(DayNumberTime day) {
  // Offset 0 takes the day number as UTC already, so nothing is shifted.
  const UtcTime utc = UtcFromLocal(day, FixedOffsetZone(0));
  if (!utc.known) return "a time beyond any calendar";
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.year, utc.month, utc.day,
                utc.hour, utc.minute, utc.second);
  return text;
}

}  // namespace

std::string OutageOutsideWords(const CliOptions& options, const OutageOutside& outside) {
  // The outage's index must match the order of the options.
  const std::string outage = "--outage " + options.outages.at(outside.Outage());
  if (!outside.AnyPoint()) return outage + ": " + options.trackFile + " has no points";
  return outage + ": outside the track, whose points run from " + UtcText(outside.First()) +
         " to " + UtcText(outside.Last());
}

std::string WindowReversedWords(const CliOptions& options) {
  return "--start-at " + options.startAt.value_or("") + " is after --stop-at " +
         options.stopAt.value_or("") + " in " + options.trackFile;
}
