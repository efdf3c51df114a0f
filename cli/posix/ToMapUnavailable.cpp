/*
 * Stands in for the map replay by refusing with an exception.
 */
#include "cli/ToMap.h"
#include "platform/Exceptions.h"

int ReplayToMap(const CliOptions&, RunChoice, LocalClock&) {
  throw Exception("--to-map needs the Windows build (trailcast-cli.exe)");
}
