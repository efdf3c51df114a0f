#include "cli/ToMap.h"
#include "platform/Exceptions.h"

int ReplayToMap(const CliOptions&, LocalClock&, SentenceSink&, const StepForms&) {
  throw Exception("--to-map needs the Windows build (trailcast-cli.exe)");
}
