#include "cli/ToMap.h"
#include "platform/Exceptions.h"

int ReplayToMap(const CliOptions&, LocalClock&, SentenceSink&) {
  throw Exception("--to-map needs the Windows build (trailcast-cli.exe)");
}
