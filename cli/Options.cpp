#include "cli/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string_view>

#include "formats/InputFormats.h"
#include "platform/Exceptions.h"
#include "platform/TimeZone.h"
#include "run/Pacing.h"
#include "track/DayNumber.h"
#include "track/IsoTime.h"
#include "track/SpeedTimedSource.h"
#include "track/TrackMark.h"
#include "web/TileUrl.h"

const char kUsage[] = "usage: trailcast-cli [OPTIONS] TRACKFILE (trailcast-cli --help lists them)";

// The formats' names and words come from their rows (formats/InputFormats), the sentences'
// from theirs (nmea/ReceiverChoice).
const std::string kHelp =
    "Usage: trailcast-cli [OPTIONS] TRACKFILE\n"
    "\n"
    "Replays a recorded track (" +
    FormatWordsInHelp() +
    ") as\n"
    "NMEA 0183 sentences, GPRMC and GPGGA or a receiver's whole cycle, in the moving map's form "
    "or\n"
    "the standard one with UTC time and date: on standard output, into the moving map, or to live\n"
    "feeds for navigation programs.\n"
    "\n"
    "Pacing (none by default: as fast as they can be written):\n"
    "  --delay MS                   wait MS after each line, 50 ms between a point's sentences\n"
    "  --speed FACTOR               pace by the track's time stamps, FACTOR times as fast\n"
    "  --max-gap SECONDS            with --speed, the longest wait between points (default 10)\n"
    "Sentences:\n"
    "  --sentences map|standard     map: the moving map's form (default on standard output and\n"
    "                               to the map); standard: UTC time and date (default on feeds)\n"
    "              full|LIST        full: a receiver's whole cycle, " +
    ReceiverSentenceNames(" ") +
    ";\n"
    "                               LIST: the sentences of it named (GGA,RMC,GSA,GSV)\n"
    "  --talker GP|GN               the standard form's talker (default GP)\n"
    "  --mask DEG                   leave out satellites below DEG degrees, 0 to 60 (default 5)\n"
    "  --utc-offset +HH:MM          the zone the track was recorded in (default: this system's)\n"
    "  --now \"YYYY-MM-DD HH:MM:SS\"  the clock that stands in for missing time stamps\n"
    "What to replay:\n"
    "  --format " +
    FormatNamesInHelp() +
    "  the file's format (default: told from its content;\n"
    "                               .plt by its name too); TRACKFILE - reads standard input\n"
    "  --pass-through               an NMEA log's sentences exactly as recorded, paced by its "
    "times\n"
    "  --date YYYY-MM-DD            the date of an NMEA log's fixes when no RMC or ZDA gives it\n"
    "  --track N                    only the N-th track of a GPX file (the N-th line of a KML "
    "file)\n"
    "  --route N                    only the N-th route of a GPX file\n"
    "  --from N                     start sending at the N-th point of the file\n"
    "  --loop [N]                   start over at the end, N passes in all (default: until "
    "Ctrl-C)\n"
    "  --ground-speed SPEED         drive the path at SPEED knots (or 12kmh, 8mph, 5ms), from now\n"
    "  --start-time ISO8601         with --ground-speed, the first point's UTC time\n"
    "  --rate HZ                    a fix every 1/HZ s of track time, on the great circle (0.1 to "
    "50)\n"
    "Outputs (standard output when none is named):\n"
    "  --to-map                     into the running moving map through its API library (Windows)\n"
    "  --tcp [ADDRESS:]PORT         serve TCP clients (address 127.0.0.1 unless given; port 0: "
    "any)\n"
    "  --udp HOST:PORT              one UDP datagram per sentence\n"
    "  --serial DEVICE[:BAUD]       a serial line, 8N1, 4800 baud unless given\n"
    "  --pty                        a new pseudo-terminal; its path goes to standard error\n"
    "  --stdout                     standard output as well as the outputs named\n"
    "Faults, the span sent (TIME: 2024-06-15T08:00:00Z, or into the track +S, +M:SS, +H:MM:SS):\n"
    "  --start-at TIME              pass over the points before TIME\n"
    "  --stop-at TIME               end after the last point at or before TIME\n"
    "  --noise METRES               position error of that spread per axis at HDOP 1, times\n"
    "                               the sky's HDOP (VDOP up), correlated over 60 s\n"
    "  --outage TIME..TIME          no fix from one time to the other, both included; repeatable\n"
    "  --dropout SHARE              that share of cycles (0 to 1) not sent at all\n"
    "  --seed N                     the faults' random seed (default 1: a run repeats exactly)\n"
    "The live map page (in a browser):\n"
    "  --http [ADDRESS:]PORT        serve the replay's map (address 127.0.0.1 unless given; port\n"
    "                               0: any); its URL goes to standard error\n"
    "  --tiles URL|none             the map's tiles: a URL with {z} {x} {y} (default: OSM's)\n"
    "Other:\n"
    "  --quiet                      no progress line, no connection notices\n"
    "  --help                       this text\n"
    "  --version, -V                the program's version\n"
    "Keys, when standard input is a terminal and the replay is paced:\n"
    "  space pause/resume, + and - twice/half as fast, right/left 10 s on/back, up/down a\n"
    "  minute on/back in track time, q end (as Ctrl-C)\n";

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

// The validators below answer "wants ..., not "TEXT"" and CLI11 puts the option's name and ": "
// before it; Sentence() joins the two with a space again. Where CLI11's own conversion would read
// an accepted text otherwise (it takes "010" for octal, and long double through the locale), the
// validator writes the value back in a form that conversion reads exactly.
std::string Wants(const std::string& what, const std::string& text) {
  return "wants " + what + ", not \"" + text + "\"";
}

// A number as a hexadecimal floating-point text, which CLI11 reads to the bit.
std::string Exact(double value) {
  char exact[64];
  std::snprintf(exact, sizeof exact, "%a", value);
  return exact;
}

// A decimal number that `fits`, written back exactly.
CLI::Validator DecimalWhere(std::function<bool(double)> fits, const std::string& what) {
  return CLI::Validator(
      [=](std::string& text) {
        const std::optional<double> value = Decimal(text);
        if (!value || !fits(*value)) return Wants(what, text);
        text = Exact(*value);
        return std::string();
      },
      "");
}

// A decimal number above `least`, or at least it when `orEqual`.
CLI::Validator DecimalFrom(double least, bool orEqual, const std::string& what) {
  return DecimalWhere([=](double v) { return v > least || (orEqual && v == least); }, what);
}

// A speed above 0 in knots, or with a unit: "10", "10kn", "18.5kmh", "12mph", "5ms"; written
// back in knots.
const CLI::Validator kGroundSpeed(
    [](std::string& text) {
      static const std::pair<const char*, double> kUnits[] = {
          {"kmh", 1000 / 1852.0}, {"mph", 1609.344 / 1852.0}, {"ms", 3600 / 1852.0}, {"kn", 1}};
      std::string_view number = text;
      double knotsPerUnit = 1;
      for (const auto& [unit, factor] : kUnits) {
        const std::string_view suffix = unit;
        if (number.size() > suffix.size() &&
            number.substr(number.size() - suffix.size()) == suffix) {
          number.remove_suffix(suffix.size());
          knotsPerUnit = factor;
          break;
        }
      }
      const std::optional<double> value = Decimal(number);
      if (!value || !(*value > 0)) {
        return Wants("a speed above 0 in kn, kmh, mph or ms (10kn, 18.5kmh)", text);
      }
      text = Exact(*value * knotsPerUnit);
      return std::string();
    },
    "");

// An ISO 8601 moment; one without a zone is UTC. Written back as its day number.
const CLI::Validator kStartTime(
    [](std::string& text) {
      const std::optional<IsoMoment> moment = ParseIsoMoment(text);
      if (!moment) return Wants("a time such as 2024-06-15T08:00:00Z", text);
      // RMC's two-digit year.
      if (!(moment->time >= kStartOfNmeaYears && moment->time < kEndOfNmeaYears)) {
        return Wants("a time from 2000 to 2099, the years NMEA 0183 writes", text);
      }
      text = Exact(moment->time);
      return std::string();
    },
    "");

// A format's name, written back as its number.
const CLI::Validator kFormat(
    [](std::string& text) {
      const std::optional<TrackFormat> format = FormatNamed(text);
      if (!format) return Wants(FormatNamesInMessage(), text);
      text = std::to_string(static_cast<int>(*format));
      return std::string();
    },
    "");

// A whole number from 1 to `most`, written back in decimal digits alone.
CLI::Validator Count(int64_t most) {
  return CLI::Validator(
      [=](std::string& text) {
        const std::optional<int64_t> value = Whole(text);
        if (!value || *value < 1 || *value > most) return Wants("a whole number from 1", text);
        text = std::to_string(*value);
        return std::string();
      },
      "");
}

// What the window's delay box would take; the box's own message.
const CLI::Validator kDelay(
    [](std::string& text) {
      try {
        ReplayDelay(text);
      } catch (const Exception& e) {
        return e.Message();
      }
      return std::string();
    },
    "");

// "map", "standard", "full", or a list of a receiver's sentences ("GGA,RMC,GSA"), kept as given.
const CLI::Validator kForm(
    [](std::string& text) {
      std::string bad;
      if (text == "map" || text == "standard" || text == "full" ||
          ReceiverSentencesListed(text, bad)) {
        return std::string();
      }
      return Wants("map, standard, full or a list of " + ReceiverSentenceNames(", "), text);
    },
    "");

// What --sentences names: the form, and the standard form's sentences.
void TakeSentences(const std::string& text, CliOptions& options) {
  options.sentences = text == "map" ? SentenceForm::Map : SentenceForm::Standard;
  std::string bad;
  if (text == "full") {
    options.receiver.sentences = FullReceiverChoice().sentences;
  } else if (text != "map" && text != "standard") {
    options.receiver.sentences = *ReceiverSentencesListed(text, bad);
  }
}

const CLI::Validator kTalker(
    [](std::string& text) {
      return text == "GP" || text == "GN" ? std::string() : Wants("GP or GN", text);
    },
    "");

// "+HH:MM" or "-HH:MM", at most 14 hours either way, written back as minutes.
const CLI::Validator kUtcOffset(
    [](std::string& text) {
      const std::optional<int32_t> seconds = ParseUtcOffset(text);
      if (!seconds || *seconds > 14 * 3600 || *seconds < -14 * 3600) {
        return Wants("+HH:MM or -HH:MM within 14 hours", text);
      }
      text = std::to_string(*seconds / 60);
      return std::string();
    },
    "");

// "YYYY-MM-DD HH:MM:SS", a real date and time of day.
std::optional<LocalDateTime> Now(std::string_view text) {
  LocalDateTime t;
  t.year = Digits(text, 0, 4);
  t.month = Digits(text, 5, 2);
  t.day = Digits(text, 8, 2);
  t.hour = Digits(text, 11, 2);
  t.minute = Digits(text, 14, 2);
  t.second = Digits(text, 17, 2);
  const bool valid = text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
                     text[13] == ':' && text[16] == ':' && IsValidDate(t.year, t.month, t.day) &&
                     t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 &&
                     t.second >= 0 && t.second <= 59;
  if (!valid) return std::nullopt;
  return t;
}

// "YYYY-MM-DD", a real date, written back as its day number.
const CLI::Validator kDate(
    [](std::string& text) {
      const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
      if (text.size() != 10 || text[4] != '-' || text[7] != '-' || year < 1 ||
          !IsValidDate(year, month, day)) {
        return Wants("a date such as 2024-06-15", text);
      }
      text = std::to_string(EncodeDate(year, month, day));
      return std::string();
    },
    "");

const CLI::Validator kNow(
    [](std::string& text) {
      return Now(text) ? std::string() : Wants("\"YYYY-MM-DD HH:MM:SS\"", text);
    },
    "");

// A moment of the track, an ISO 8601 time or an offset into it.
const CLI::Validator kTrackMark(
    [](std::string& text) {
      if (ParseTrackMark(text)) return std::string();
      return Wants("a time such as 2024-06-15T08:00:00Z or an offset such as +1:30", text);
    },
    "");

const CLI::Validator kOutage(
    [](std::string& text) {
      if (ParseOutage(text)) return std::string();
      return Wants("FROM..TO, each a time such as 2024-06-15T08:00:00Z or an offset such as +1:30",
                   text);
    },
    "");

// A whole number from 0 to 2^64 - 1, written back in decimal digits alone.
const CLI::Validator kSeed(
    [](std::string& text) {
      uint64_t value = 0;
      auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return Wants("a whole number from 0", text);
      }
      text = std::to_string(value);
      return std::string();
    },
    "");

// A tile URL template ("https://.../{z}/{x}/{y}.png") or "none", kept as given.
const CLI::Validator kTiles(
    [](std::string& text) {
      if (text == "none") return std::string();
      const bool web = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
      const bool placed =
          text.find("{z}") != std::string::npos && text.find("{x}") != std::string::npos &&
          (text.find("{y}") != std::string::npos || text.find("{-y}") != std::string::npos);
      const bool plain = text.find_first_of(" \"<>\\") == std::string::npos;
      if (!web || !placed || !plain) {
        return Wants("an http(s) URL with {z}, {x} and {y}, or none", text);
      }
      if (const std::optional<std::string> unfilled = UnfilledPlaceholder(text)) {
        return Wants(
            "a URL whose only placeholders are {z} {x} {y} {-y} {s} {r}, which the map "
            "fills; " +
                *unfilled + " is none of them",
            text);
      }
      return std::string();
    },
    "");

// Whether a mark comes before another of the same form; nothing when their forms differ and
// only the track's first time can tell.
std::optional<bool> Later(const TrackMark& a, const TrackMark& b) {
  if (a.offset != b.offset) return std::nullopt;
  return a.value > b.value;
}

// What the faults and the window rule out among the options given.
void CheckFaults(const CliOptions& options) {
  if (options.startAt && options.stopAt &&
      Later(*ParseTrackMark(*options.startAt), *ParseTrackMark(*options.stopAt)).value_or(false)) {
    Bad("--start-at " + *options.startAt + " is after --stop-at " + *options.stopAt);
  }
  for (const std::string& outage : options.outages) {
    const OutageSpan span = *ParseOutage(outage);
    if (Later(span.from, span.to).value_or(false)) {
      Bad("--outage " + outage + " ends before it starts");
    }
  }
  if (options.passThrough && (options.noiseMetres || !options.outages.empty())) {
    Bad(std::string(options.noiseMetres ? "--noise" : "--outage") +
        ": --pass-through sends a log as it was recorded; its positions cannot be changed");
  }
}

// CLI11 checks each option's values before it counts them, option by option; a single-valued
// option given twice is named first all the same, before any bad value of another option.
void NoneRepeated(const std::vector<CLI::Option*>& singles) {
  for (const CLI::Option* option : singles) {
    if (option->count() > 1)
      throw CLI::ArgumentMismatch::AtMost(option->get_name(), 1, option->count());
  }
}

CLI::Validator Once(const std::vector<CLI::Option*>& singles, CLI::Validator check) {
  return CLI::Validator(
      [&singles, check](std::string& text) {
        NoneRepeated(singles);
        return check(text);
      },
      "");
}

// CLI11's message, with a validator's "NAME: wants ..." read as one sentence again.
std::string Sentence(const CLI::ParseError& e) {
  std::string text = e.what();
  const size_t colon = text.find(": wants ");
  if (colon != std::string::npos && text.rfind("--", 0) == 0 && text.find(' ') > colon) {
    text.erase(colon, 1);
  }
  return text;
}

// Whether `arg` is an option ("--name", "-h"); a lone "-" and a negative number are not.
bool IsOption(std::string_view arg) {
  return arg.size() > 1 && arg[0] == '-' &&
         arg.find_first_not_of("+-0123456789.") != std::string_view::npos;
}

// "--loop" takes a count only when one follows: "--loop track.plt" loops for ever. What follows
// is the count when it looks like a number, or when another argument that is no option comes
// after it: "--loop NaN track.plt" is a bad count, not a second track file. CLI11's optional
// value (expected(0, 1)) would take any argument that follows, so the choice is made here: a
// count is handed over as "--loop=N", and a "--loop" without one moves to the end of the
// options, where nothing follows it.
std::vector<std::string> Arguments(int argc, char** argv) {
  std::vector<std::string> args;
  int alone = 0;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--") break;
    if (arg != "--loop") {
      args.push_back(arg);
      continue;
    }
    bool counted = false;
    if (i + 1 < argc && !IsOption(argv[i + 1])) {
      const std::string_view next = argv[i + 1];
      // A sign alone ("-" is standard input) is no count.
      counted = next.find_first_of("0123456789") != std::string_view::npos &&
                next.find_first_not_of("+-0123456789") == std::string_view::npos;
      for (int j = i + 2; j < argc && !counted; ++j) counted = !IsOption(argv[j]);
    }
    if (counted) {
      args.push_back("--loop=" + std::string(argv[++i]));
    } else {
      ++alone;
    }
  }
  args.insert(args.end(), alone, "--loop");
  for (; i < argc; ++i) args.push_back(argv[i]);
  return args;
}

}  // namespace

std::optional<OutageSpan> ParseOutage(std::string_view text) {
  const size_t dots = text.find("..");
  if (dots == std::string_view::npos) return std::nullopt;
  const std::optional<TrackMark> from = ParseTrackMark(text.substr(0, dots));
  const std::optional<TrackMark> to = ParseTrackMark(text.substr(dots + 2));
  if (!from || !to) return std::nullopt;
  return OutageSpan{*from, *to};
}

CliOptions ParseOptions(int argc, char** argv) {
  CliOptions options;
  std::vector<std::string> files;

  CLI::App app("trailcast-cli", "trailcast-cli");
  // The help text is kHelp, written out: its groups follow each other without a blank line and
  // name what holds when no option of the group is given, the usage comes before the
  // description, and one option's description runs over two lines. CLI11's formatter lays out
  // none of these.
  app.set_help_flag();
  // Options are "--name" only: "/data/x.plt" is a path on every system.
  app.allow_windows_style_options(false);
  // --help and --version win over a bad value of any other option: they end the parse as soon as
  // the values are taken, before any is checked.
  std::vector<CLI::Option*> singles;  // the options that take one value, once
  app.add_flag_callback("--help,-h", [&] {
    NoneRepeated(singles);
    options.help = true;
    throw CLI::Success();
  });
  app.add_flag_callback("--version,-V", [&] {
    NoneRepeated(singles);
    options.version = true;
    throw CLI::Success();
  });
  // The values are checked in this order, the first bad one named.
  CLI::Option* delay = app.add_option_function<std::string>(
                              "--delay", [&](const std::string& t) { options.delay = t; })
                           ->transform(Once(singles, kDelay));
  CLI::Option* now = app.add_option_function<std::string>(
                            "--now", [&](const std::string& t) { options.now = Now(t); })
                         ->transform(Once(singles, kNow));
  app.add_flag("--to-map", options.toMap);
  CLI::Option* speed =
      app.add_option_function<double>("--speed", [&](double v) { options.speed = v; })
          ->transform(Once(singles, DecimalFrom(0, false, "a number above 0")));
  CLI::Option* maxGap = app.add_option("--max-gap", options.maxGapSeconds)
                            ->transform(Once(singles, DecimalFrom(0, true, "seconds, 0 or more")));
  CLI::Option* sentences =
      app.add_option_function<std::string>("--sentences",
                                           [&](const std::string& t) { TakeSentences(t, options); })
          ->transform(Once(singles, kForm));
  CLI::Option* utcOffset =
      app.add_option_function<int>("--utc-offset", [&](int m) { options.utcOffsetMinutes = m; })
          ->transform(Once(singles, kUtcOffset));
  // "--loop" alone leaves no value: passes 0, until Ctrl-C.
  CLI::Option* loop = app.add_option("--loop", options.passes)
                          ->expected(0, 1)
                          ->transform(Once(singles, Count(1000000000)));
  CLI::Option* from =
      app.add_option("--from", options.fromPoint)->transform(Once(singles, Count(INT64_MAX)));
  CLI::Option* groundSpeed =
      app.add_option_function<double>("--ground-speed",
                                      [&](double v) { options.groundSpeedKnots = v; })
          ->transform(Once(singles, kGroundSpeed));
  CLI::Option* startTime =
      app.add_option_function<double>("--start-time", [&](double v) { options.startTime = v; })
          ->transform(Once(singles, kStartTime));
  CLI::Option* rate =
      app.add_option_function<double>("--rate", [&](double v) { options.rateHz = v; })
          ->transform(Once(singles, DecimalWhere([](double hz) { return hz >= 0.1 && hz <= 50; },
                                                 "a rate from 0.1 to 50 per second")));
  CLI::Option* format =
      app.add_option_function<int>("--format",
                                   [&](int f) { options.format = static_cast<TrackFormat>(f); })
          ->transform(Once(singles, kFormat));
  app.add_flag("--pass-through", options.passThrough);
  CLI::Option* date =
      app.add_option_function<int32_t>("--date", [&](int32_t d) { options.logDate = d; })
          ->transform(Once(singles, kDate));
  CLI::Option* track =
      app.add_option("--track", options.track)->transform(Once(singles, Count(1000000000)));
  CLI::Option* route =
      app.add_option("--route", options.route)->transform(Once(singles, Count(1000000000)));
  CLI::Option* talker =
      app.add_option("--talker", options.receiver.talker)->transform(Once(singles, kTalker));
  CLI::Option* mask =
      app.add_option("--mask", options.receiver.maskDegrees)
          ->transform(Once(singles, DecimalWhere([](double d) { return d >= 0 && d <= 60; },
                                                 "degrees from 0 to 60")));
  CLI::Option* startAt = app.add_option_function<std::string>(
                                "--start-at", [&](const std::string& t) { options.startAt = t; })
                             ->transform(Once(singles, kTrackMark));
  CLI::Option* stopAt = app.add_option_function<std::string>(
                               "--stop-at", [&](const std::string& t) { options.stopAt = t; })
                            ->transform(Once(singles, kTrackMark));
  CLI::Option* noise =
      app.add_option_function<double>("--noise", [&](double v) { options.noiseMetres = v; })
          ->transform(Once(singles, DecimalFrom(0, true, "metres, 0 or more")));
  app.add_option("--outage", options.outages)
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->transform(kOutage);
  CLI::Option* dropout =
      app.add_option("--dropout", options.dropout)
          ->transform(Once(singles, DecimalWhere([](double v) { return v >= 0 && v <= 1; },
                                                 "a share from 0 to 1")));
  CLI::Option* seed = app.add_option("--seed", options.seed)->transform(Once(singles, kSeed));
  singles = {delay,       now,       speed, maxGap,  sentences, utcOffset, loop,   from,
             groundSpeed, startTime, rate,  format,  track,     route,     talker, mask,
             startAt,     stopAt,    noise, dropout, seed,      date};
  // The page's address is read when it opens, as a feed's is.
  CLI::Option* http =
      app.add_option_function<std::string>("--http",
                                           [&](const std::string& t) { options.http = t; })
          ->transform(
              Once(singles, CLI::Validator([](std::string&) { return std::string(); }, "")));
  CLI::Option* tiles = app.add_option_function<std::string>(
                              "--tiles", [&](const std::string& t) { options.tiles = t; })
                           ->transform(Once(singles, kTiles));
  singles.insert(singles.end(), {http, tiles});
  app.add_flag("--quiet", options.quiet);
  app.add_flag("--stdout", options.toStdout);
  // A feed option takes exactly one value, never the track file after it; each may be repeated.
  for (auto [name, values] :
       {std::pair{"--tcp", &options.tcp}, {"--udp", &options.udp}, {"--serial", &options.serial}}) {
    app.add_option(name, *values)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  }
  app.add_flag("--pty", options.pty);
  // Any number is taken, so that a second one is named in the message below.
  app.add_option("TRACKFILE", files);

  const std::vector<std::string> args = Arguments(argc, argv);
  std::vector<const char*> pointers{argv[0]};
  for (const std::string& arg : args) pointers.push_back(arg.c_str());
  try {
    app.parse(static_cast<int>(pointers.size()), pointers.data());
  } catch (const CLI::Success&) {
    // An argument that is no option of ours still wins over help and version.
    if (!app.remaining().empty()) Bad(CLI::ExtrasError(app.remaining()).what());
    return options;
  } catch (const CLI::ParseError& e) {
    Bad(Sentence(e));
  }

  if (options.startTime && !options.groundSpeedKnots) {
    Bad("--start-time times a path driven at --ground-speed; name a speed as well");
  }
  // The talker and the mask are the standard form's: an output must take it.
  const bool feedsNamed =
      options.pty || !options.tcp.empty() || !options.udp.empty() || !options.serial.empty();
  const bool standard =
      options.sentences ? *options.sentences == SentenceForm::Standard : feedsNamed;
  for (const CLI::Option* option : {talker, mask}) {
    if (option->count() > 0 && !standard) {
      Bad(option->get_name() +
          ": only the standard form has it, and no output takes that form; name --sentences "
          "standard, full or a list");
    }
  }
  CheckFaults(options);
  if (options.tiles && !options.http) Bad("--tiles: only the page has tiles; name --http as well");
  if (options.http && options.toMap) {
    Bad("--http: the page follows replays to the outputs; not with --to-map");
  }
  if (files.empty()) Bad("no track file named");
  if (files.size() > 1) Bad("only one track file, please (\"" + files[1] + "\" is a second)");
  options.trackFile = files[0];
  return options;
}
