#include "cli/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/Exceptions.h"
#include "run/Pacing.h"
#include "track/DayNumber.h"

const char kUsage[] = "usage: trailcast-cli [OPTIONS] TRACKFILE (trailcast-cli --help lists them)";

const char kHelp[] =
    "Usage: trailcast-cli [OPTIONS] TRACKFILE\n"
    "\n"
    "Replays a track file as the NMEA 0183 sentences GPRMC and GPGGA: on standard output, into\n"
    "the moving map, or to live feeds for navigation programs.\n"
    "\n"
    "Pacing (none by default: as fast as they can be written):\n"
    "  --delay MS                   wait MS after each line, 50 ms between a point's sentences\n"
    "  --speed FACTOR               pace by the track's time stamps, FACTOR times as fast\n"
    "  --max-gap SECONDS            with --speed, the longest wait between points (default 10)\n"
    "Sentences:\n"
    "  --sentences map|standard     map: the moving map's form (default on standard output and\n"
    "                               to the map); standard: UTC time and date (default on feeds)\n"
    "  --utc-offset +HH:MM          the zone the track was recorded in (default: this system's)\n"
    "  --now \"YYYY-MM-DD HH:MM:SS\"  the clock that stands in for missing time stamps\n"
    "What to replay:\n"
    "  --from N                     start sending at the N-th point of the file\n"
    "  --loop [N]                   start over at the end, N passes in all (default: until "
    "Ctrl-C)\n"
    "Outputs (standard output when none is named):\n"
    "  --to-map                     into the running moving map through its API library (Windows)\n"
    "  --tcp [ADDRESS:]PORT         serve TCP clients (address 127.0.0.1 unless given; port 0: "
    "any)\n"
    "  --udp HOST:PORT              one UDP datagram per sentence\n"
    "  --serial DEVICE[:BAUD]       a serial line, 8N1, 4800 baud unless given\n"
    "  --pty                        a new pseudo-terminal; its path goes to standard error\n"
    "  --stdout                     standard output as well as the outputs named\n"
    "Other:\n"
    "  --quiet                      no progress line, no connection notices\n"
    "  --help                       this text\n"
    "  --version                    the program's version\n";

namespace {

[[noreturn]] void Bad(const std::string& message) { throw Exception(message + "\n" + kUsage); }

// Reads `count` digits at `pos` of `text`, or answers -1.
int Digits(std::string_view text, size_t pos, size_t count) {
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

LocalDateTime ParseNow(std::string_view text) {
  LocalDateTime t;
  t.year = Digits(text, 0, 4);
  t.month = Digits(text, 5, 2);
  t.day = Digits(text, 8, 2);
  t.hour = Digits(text, 11, 2);
  t.minute = Digits(text, 14, 2);
  t.second = Digits(text, 17, 2);
  bool valid = text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
               text[13] == ':' && text[16] == ':' && IsValidDate(t.year, t.month, t.day) &&
               t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
               t.second <= 59;
  if (!valid) Bad("--now wants \"YYYY-MM-DD HH:MM:SS\", not \"" + std::string(text) + "\"");
  return t;
}

// A plain decimal number, all of the text ("1", "0.5", "2.50"), finite.
std::optional<double> Decimal(std::string_view text) {
  double value = 0;
  if (text.empty() || text.find_first_not_of("0123456789.+-") != std::string_view::npos) {
    return std::nullopt;
  }
  if (text[0] == '+') text.remove_prefix(1);
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// A whole number, all of the text.
std::optional<int64_t> Whole(std::string_view text) {
  int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

double Speed(const std::string& text) {
  std::optional<double> value = Decimal(text);
  if (!value || *value <= 0) Bad("--speed wants a number above 0, not \"" + text + "\"");
  return *value;
}

double MaxGap(const std::string& text) {
  std::optional<double> value = Decimal(text);
  if (!value || *value < 0) Bad("--max-gap wants seconds, 0 or more, not \"" + text + "\"");
  return *value;
}

// What the window's delay box would take; the box's own message, naming the option.
std::string Delay(const std::string& text) {
  try {
    ReplayDelay(text);
  } catch (const Exception& e) {
    Bad("--delay: " + e.Message());
  }
  return text;
}

SentenceForm Form(const std::string& text) {
  if (text == "map") return SentenceForm::Map;
  if (text == "standard") return SentenceForm::Standard;
  Bad("--sentences wants map or standard, not \"" + text + "\"");
}

// "+HH:MM" or "-HH:MM", at most 14 hours either way.
int UtcOffset(const std::string& text) {
  const int hours = Digits(text, 1, 2), minutes = Digits(text, 4, 2);
  const bool valid = text.size() == 6 && (text[0] == '+' || text[0] == '-') && text[3] == ':' &&
                     hours >= 0 && minutes >= 0 && minutes < 60 && hours * 60 + minutes <= 14 * 60;
  if (!valid) Bad("--utc-offset wants +HH:MM or -HH:MM within 14 hours, not \"" + text + "\"");
  return (text[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
}

int64_t Count(const char* option, const std::string& text, int64_t most) {
  std::optional<int64_t> value = Whole(text);
  if (!value || *value < 1 || *value > most) {
    Bad(std::string(option) + " wants a whole number from 1, not \"" + text + "\"");
  }
  return *value;
}

// Whether `arg` is an option ("--name", "-h"); a lone "-" and a negative number are not.
bool IsOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' &&
         arg.find_first_not_of("+-0123456789.") != std::string_view::npos;
}

// "--loop" takes a count only when one follows: "--loop track.plt" loops for ever. What follows
// is taken as the count when it looks like a number, or when another argument that is no option
// comes after it: "--loop NaN track.plt" is a bad count, not a second track file.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") {
      for (; i < argc; ++i) args.push_back(argv[i]);
      break;
    }
    if (arg == "--loop") {
      bool counted = false;
      if (i + 1 < argc && !IsOption(argv[i + 1])) {
        const std::string_view next = argv[i + 1];
        counted = !next.empty() && next.find_first_not_of("+-0123456789") == std::string_view::npos;
        for (int j = i + 2; j < argc && !counted; ++j) counted = !IsOption(argv[j]);
      }
      args.push_back(counted ? "--loop=" + std::string(argv[++i]) : "--loop=forever");
      continue;
    }
    args.push_back(arg);
  }
  return args;
}

}  // namespace

CliOptions ParseOptions(int argc, char** argv) {
  CliOptions options;
  std::string delay, now, speed, maxGap, sentences, utcOffset, loop, from;
  std::vector<std::string> files;

  CLI::App app("trailcast-cli", "trailcast-cli");
  app.set_help_flag();
  // Options are "--name" only: "/data/x.plt" is a path on every system.
  app.allow_windows_style_options(false);
  app.add_flag("--help,-h", options.help);
  app.add_flag("--version", options.version);
  app.add_option("--delay", delay);
  app.add_option("--now", now);
  app.add_flag("--to-map", options.toMap);
  app.add_option("--speed", speed);
  app.add_option("--max-gap", maxGap);
  app.add_option("--sentences", sentences);
  app.add_option("--utc-offset", utcOffset);
  app.add_option("--loop", loop);
  app.add_option("--from", from);
  app.add_flag("--quiet", options.quiet);
  app.add_flag("--stdout", options.toStdout);
  app.add_option("--tcp", options.tcp)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--udp", options.udp)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_option("--serial", options.serial)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  app.add_flag("--pty", options.pty);
  app.add_option("TRACKFILE", files);

  std::vector<std::string> args = Arguments(argc, argv);
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  try {
    app.parse(args);
  } catch (const CLI::ParseError& e) {
    Bad(e.what());
  }
  if (options.help || options.version) return options;

  auto given = [&app](const char* name) { return app.count(name) > 0; };
  if (given("--delay")) options.delay = Delay(delay);
  if (given("--now")) options.now = ParseNow(now);
  if (given("--speed")) options.speed = Speed(speed);
  if (given("--max-gap")) options.maxGapSeconds = MaxGap(maxGap);
  if (given("--sentences")) options.sentences = Form(sentences);
  if (given("--utc-offset")) options.utcOffsetMinutes = UtcOffset(utcOffset);
  if (given("--loop")) {
    options.passes = loop == "forever" ? 0 : static_cast<int>(Count("--loop", loop, 1000000000));
  }
  if (given("--from")) options.fromPoint = Count("--from", from, INT64_MAX);

  if (files.empty()) Bad("no track file named");
  if (files.size() > 1) Bad("only one track file, please (\"" + files[1] + "\" is a second)");
  options.trackFile = files[0];
  return options;
}
