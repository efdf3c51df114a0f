// trailcast-cli: replays a track file on standard output, or (Windows) into the moving map.
#include <cstdio>
#include <exception>
#include <string_view>

#include "cli/Interrupt.h"
#include "cli/Options.h"
#include "cli/PrintReplay.h"
#include "cli/ToMap.h"
#include "platform/Exceptions.h"
#include "res/Version.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

int Run(int argc, char** argv) {
  CliOptions options = ParseOptions(argc, argv);
  FixedLocalClock pinned(options.now.value_or(LocalDateTime{}));
  LocalClock& clock = options.now ? static_cast<LocalClock&>(pinned) : SystemLocalClock();
  CatchInterrupt();
  if (options.toMap) return ReplayToMap(options, clock);
  const char* status = PrintReplay(options, clock, stdout);
  if (options.delay) std::fprintf(stderr, "%s\n", status);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::printf("trailcast-cli " TRAILCAST_VERSION "\n");
    return 0;
  }
#ifdef _WIN32
  // Sentences end in "\n" alone on every system.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  try {
    int status = Run(argc, argv);
    std::fflush(stdout);
    return status;
  } catch (const Exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
  }
  return 1;
}
