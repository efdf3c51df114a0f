// trailcast-cli: replays a track file on standard output, into the moving map (Windows), or to
// live feeds.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "assembly/TrackSource.h"
#include "cli/CliReplay.h"
#include "cli/FaultWords.h"
#include "cli/Feeds.h"
#include "cli/Notices.h"
#include "cli/Options.h"
#include "cli/ToMap.h"
#include "feeds/FeedAddress.h"
#include "feeds/FeedError.h"
#include "formats/InputFormats.h"
#include "gpsdserver/GpsdServer.h"
#include "nmea/StandardSentences.h"
#include "nmea/UtcTime.h"
#include "outputs/StdoutOutput.h"
#include "platform/Exceptions.h"
#include "platform/Interrupt.h"
#include "platform/TimeZone.h"
#include "res/Version.h"
#include "track/DayNumber.h"
#include "track/SpeedTimedSource.h"
#include "web/LivePage.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#else
#include <csignal>
#endif

namespace {

// Says once, at the end (also of a run an error ended, and with --quiet: it is data lost), how
// many points the standard form left out because their sentences would be too long.
class TooLongReport {
 public:
  ~TooLongReport() {
    if (count == 0) return;
    const bool one = count == 1;
    const std::string text = std::to_string(count) +
                             (one ? " track point was" : " track points were") +
                             " not sent in the standard form: " + (one ? "its" : "their") +
                             " sentences would be longer than the " +
                             std::to_string(kMaxSentenceLength) + " characters NMEA 0183 allows\n";
    std::fputs(text.c_str(), stderr);
  }
  int64_t count = 0;
};

// Says once, at the end (also with --quiet: what was sent is not what the track holds), how many
// points the standard form sent with a date or time its sentences cannot carry.
class UncarriedReport {
 public:
  ~UncarriedReport() {
    const auto say = [](int64_t count, const char* what) {
      if (count == 0) return;
      const std::string text =
          std::to_string(count) + (count == 1 ? " track point had " : " track points had ") + what;
      std::fputs(text.c_str(), stderr);
    };
    say(times.outsideCentury,
        "a date outside 2000 to 2099, which RMC's two-digit year cannot tell from another "
        "century's\n");
    say(times.unwritable,
        "a time outside the years 1 to 9999: the standard form sent no time or date for it\n");
  }
  UncarriedTimes times;
};

// Says at the end how many records of the file were left out as broken (a log's line with a
// wrong checksum, a row without a position), and why in the format's words: they were never sent.
class SkippedReport {
 public:
  ~SkippedReport() {
    if (count == 0) return;
    const std::string text =
        std::to_string(count) +
        (count == 1 ? " record of the file was" : " records of the file were") +
        " left out: " + why + "\n";
    std::fputs(text.c_str(), stderr);
  }
  int64_t count = 0;
  std::string why;
};

// Says at the end how many breaks of the recording --rate passed without adding fixes.
class BreaksReport {
 public:
  ~BreaksReport() {
    if (count == 0 || quiet) return;
    const bool one = count == 1;
    const std::string text = std::to_string(count) + (one ? " break" : " breaks") +
                             " of more than an hour in the recording: --rate added no fixes " +
                             (one ? "across it\n" : "across them\n");
    std::fputs(text.c_str(), stderr);
  }
  int64_t count = 0;
  bool quiet = false;
};

// What the file's format rules out, in the options' words.
void CheckFormat(const CliOptions& options, TrackFormat format) {
  if (options.utcOffsetMinutes && FormatTimesAreUtc(format)) {
    throw Exception("--utc-offset: the times of " + options.trackFile +
                    " are UTC already; no zone applies to them");
  }
  if (options.track && format != TrackFormat::Gpx && format != TrackFormat::Kml) {
    throw Exception("--track: " + options.trackFile + " is no GPX or KML file");
  }
  if (options.route && format != TrackFormat::Gpx) {
    throw Exception("--route: " + options.trackFile + " is no GPX file");
  }
  if (options.logDate && format != TrackFormat::Nmea) {
    throw Exception("--date: " + options.trackFile +
                    " is no NMEA log; only a log's times of day take a date");
  }
  // Standard input is read once; GPX and KML alone are kept in a copy that passes read again.
  const std::string& file = options.trackFile;
  const bool standardInput = file == "-" || file == "/dev/stdin" ||
                             file.rfind("/dev/fd/", 0) == 0 || file.rfind("/proc/self/fd/", 0) == 0;
  if (options.passes != 1 && standardInput && !InputFormatOf(format).readTwice) {
    throw Exception("--loop: " + file +
                    " is standard input, which is read once; loop over the track in a file");
  }
  if (options.passThrough && format != TrackFormat::Nmea) {
    throw Exception("--pass-through: " + options.trackFile +
                    " is no NMEA log; only a log's sentences can be sent as recorded");
  }
}

// The UTC moment of a local one, to the second.
UtcDateTime UtcOf(const LocalDateTime& local, const TimeZoneRule& zone) {
  const UtcTime utc = UtcFromLocal(DayNumber(local), zone);
  return {utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, utc.hundredths * 10};
}

// Errors of the track file itself name the file: the window shows its name beside the
// message, a terminal does not.
template <class Replay>
auto NamingTheFile(const std::string& fileName, Replay replay) {
  try {
    return replay();
  } catch (const EInOutError& e) {
    throw Exception(fileName + ": " + e.Message());
  } catch (const UntimedPoint& e) {
    if (e.WantsDate()) throw Exception(e.Message() + "; give one with --date YYYY-MM-DD");
    throw Exception(e.Message() +
                    "; drive the path at a speed with --ground-speed (10kn, 18.5kmh)");
  } catch (const PastNmeaYears& e) {
    throw Exception("--ground-speed: " + fileName + ": " + e.Message());
  }
}

// The live map page --http asks for, listening; its URL said on standard error (with --quiet
// only when the system chose the port). A bad address or a port in use names the option.
std::unique_ptr<LivePage> OpenLivePage(const CliOptions& options) {
  if (!options.http) return nullptr;
  LivePageOptions chosen;
  try {
    const HostPort where = ParseListenAddress(*options.http);
    chosen.address = where.host;
    chosen.port = where.port;
  } catch (const FeedError& e) {
    throw Exception("--http: " + e.Message());
  }
  if (options.tiles) {
    const bool osm = *options.tiles == kOsmTiles;
    chosen.tiles = *options.tiles == "none" ? "" : *options.tiles;
    chosen.attribution = osm ? kOsmAttribution : "";
  }
  // Ctrl-C ends the waits for the pages as it ends the run's own.
  chosen.stopRequested = InterruptRequested;
  std::unique_ptr<LivePage> page;
  try {
    page = std::make_unique<LivePage>(chosen);
  } catch (const Exception& e) {
    throw Exception("--http: " + e.Message());
  }
  if (!options.quiet || chosen.port == 0) Notice("--http: the page is at " + page->Url());
  return page;
}

// The gpsd server --gpsd asks for, listening; its address said on standard error (with --quiet
// only when the system chose the port). A bad address or a port in use names the option.
std::unique_ptr<GpsdServer> OpenGpsdServer(const CliOptions& options) {
  if (!options.gpsd) return nullptr;
  std::unique_ptr<GpsdServer> server;
  GpsdServerChoice chosen;
  try {
    chosen.where = ParseListenAddress(*options.gpsd);
    chosen.replay = options.trackFile;
    chosen.maskDegrees = options.receiver.maskDegrees;
    chosen.release = TRAILCAST_VERSION;
    server = std::make_unique<GpsdServer>(chosen);
  } catch (const FeedError& e) {
    throw Exception("--gpsd: " + e.Message());
  }
  if (!options.quiet || chosen.where.port == 0) {
    Notice("--gpsd: listening on " + server->Endpoint());
  }
  return server;
}

// How long the way out waits for the pages to be sent the end of the run.
constexpr int kPageDrainMs = 2000;

int Run(int argc, char** argv) {
  CliOptions options = ParseOptions(argc, argv);
  if (options.help) {
    std::fputs(HelpText().c_str(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("trailcast-cli %s\n", TRAILCAST_VERSION);
    return 0;
  }
  FixedLocalClock pinned(options.now.value_or(LocalDateTime{}));
  LocalClock& clock = options.now ? static_cast<LocalClock&>(pinned) : SystemLocalClock();
  CatchInterrupt();

  // The zone the track's local times were recorded in, for the standard form's UTC; --now pins
  // the UTC clock to the same moment as the local one.
  std::unique_ptr<TimeZoneRule> zone =
      options.utcOffsetMinutes ? std::make_unique<FixedOffsetZone>(*options.utcOffsetMinutes * 60)
                               : SystemTimeZone();
  FixedUtcClock pinnedUtc(options.now ? UtcOf(*options.now, *zone) : UtcDateTime{});
  UtcClock& utcClock = options.now ? static_cast<UtcClock&>(pinnedUtc) : SystemUtcClock();

  const bool paced = options.delay || options.speed;
  // Standard output and the map take the map's form unless told; feeds the standard form.
  StdoutOutput out(stdout, paced, options.sentences.value_or(SentenceForm::Map));
  std::unique_ptr<LivePage> page = OpenLivePage(options);
  Feeds feeds(options, options.sentences.value_or(SentenceForm::Standard));
  std::unique_ptr<GpsdServer> gpsd = OpenGpsdServer(options);
  RunChoice choice = CliChoice(options);
  // A missing file is said as missing, before what its format rules out.
  choice.read.format = NamingTheFile(
      options.trackFile, [&] { return FormatOfFile(options.trackFile, options.format); });
  CheckFormat(options, *choice.read.format);
  if (!options.OtherOutputs() || options.toStdout) choice.outputs.push_back(&out);
  if (options.OtherOutputs()) choice.outputs.push_back(&feeds);
  if (gpsd) choice.outputs.push_back(gpsd.get());
  choice.zone = zone.get();
  choice.utcClock = &utcClock;
  TooLongReport tooLong;
  choice.tooLong = &tooLong.count;
  UncarriedReport uncarried;
  choice.uncarried = &uncarried.times;
  SkippedReport skipped;
  choice.skipped = &skipped.count;
  BreaksReport breaks;
  breaks.quiet = options.quiet;
  choice.breaks = &breaks.count;
  choice.skippedWhy = &skipped.why;
  choice.receiver = options.receiver;

  int status = 0;
  if (options.toMap) {
    status = NamingTheFile(options.trackFile, [&] {
      return WordingFaults(options, [&] { return ReplayToMap(options, choice, clock); });
    });
  } else {
    const char* end = NamingTheFile(options.trackFile, [&] {
      return WordingFaults(options,
                           [&] { return ReplayToOutputs(options, choice, clock, page.get()); });
    });
    if (paced && !options.quiet) Notice(end);
  }
  feeds.Close();
  if (gpsd) {
    gpsd->Close();
    const auto [dropped, handed] = gpsd->Dropped();
    if (dropped > 0) {
      Notice("--gpsd: " + std::to_string(dropped) + " of " + std::to_string(handed) +
             " reports dropped: they came faster than the server could take them");
      FlushNotices(std::chrono::seconds(2));
    }
  }
  out.Flush();
  // The pages read "finished" before the server goes.
  if (page) page->Drain(kPageDrainMs);
  return status == 0 && feeds.Failed() ? 1 : status;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  // Sentences end in "\n" alone on every system; a track on standard input ("-") is read as
  // its bytes.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stdin), _O_BINARY);
#endif
  static char buffer[1 << 16];
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  try {
    return Run(argc, argv);
  } catch (const OutputClosed&) {
    // The reader went away: nothing to say, and nobody to say it to.
  } catch (const Exception& e) {
    // Ctrl-C that ended a wait in the system (opening a FIFO without a writer, reading a
    // terminal) surfaces as that call's failure: it is a cancel like any other.
    if (InterruptRequested()) return 0;
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.Message().c_str());
  } catch (const std::exception& e) {
    std::fflush(stdout);
    std::fprintf(stderr, "%s\n", e.what());
  }
  return 1;
}
