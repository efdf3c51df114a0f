// trailcast-cli: replays a track file on standard output, into the moving map (Windows), or to
// live feeds.
#include <cstdio>
#include <exception>

#include "cli/CliReplay.h"
#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "cli/StdoutSink.h"
#include "cli/ToMap.h"
#include "platform/Exceptions.h"
#include "res/Version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#endif

namespace {

int Run(int argc, char** argv) {
  CliOptions options = ParseOptions(argc, argv);
  if (options.help) {
    std::fputs(kHelp, stdout);
    return 0;
  }
  if (options.version) {
    std::printf("trailcast-cli %s\n", TRAILCAST_VERSION);
    return 0;
  }
  FixedLocalClock pinned(options.now.value_or(LocalDateTime{}));
  LocalClock& clock = options.now ? static_cast<LocalClock&>(pinned) : SystemLocalClock();
  CatchInterrupt();

  const bool paced = options.delay || options.speed;
  StdoutSink out(stdout, paced);
  SinkList outputs;
  if (!options.OtherOutputs() || options.toStdout) outputs.Add(out);

  int status = 0;
  if (options.toMap) {
    status = ReplayToMap(options, clock, outputs);
  } else {
    const char* end = ReplayToOutputs(options, clock, outputs);
    if (paced) std::fprintf(stderr, "%s\n", end);
  }
  out.Flush();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Sentences end in "\n" alone on every system.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  try {
    return Run(argc, argv);
  } catch (const OutputClosed&) {
    // The reader went away: nothing to say, and nobody to say it to.
  } catch (const Exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
  }
  return 1;
}
