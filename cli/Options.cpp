#include "cli/Options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

#include "cli/AisWords.h"
#include "cli/HelpLayout.h"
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

namespace {

[[noreturn]] void Bad(const std::string& message) { throw Exception(message + "\n" + kUsage); }

// CLI11's own conversions read "010" as octal, "0x10" and "1e3" as numbers, and a floating-point
// value through long double; the options take plain decimal digits, read to the bit, so their
// values are read here.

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

// A whole number of type T, all of the text in decimal digits.
template <typename T>
std::optional<T> Whole(std::string_view text) {
  T value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

template <typename T>
using Reader = std::function<std::optional<T>(const std::string&)>;

// A decimal number that `fits`.
Reader<double> DecimalWhere(std::function<bool(double)> fits) {
  return [=](const std::string& text) {
    const std::optional<double> value = Decimal(text);
    return value && fits(*value) ? value : std::nullopt;
  };
}

// A whole number from 1 to `most`.
template <typename T>
Reader<T> Count(T most) {
  return [=](const std::string& text) {
    const std::optional<T> value = Whole<T>(text);
    return value && *value >= 1 && *value <= most ? value : std::nullopt;
  };
}

// A speed above 0 in knots, or with a unit: "10", "10kn", "18.5kmh", "12mph", "5ms"; in knots.
std::optional<double> GroundSpeed(const std::string& text) {
  static const std::pair<const char*, double> kUnits[] = {
      {"kmh", 1000 / 1852.0}, {"mph", 1609.344 / 1852.0}, {"ms", 3600 / 1852.0}, {"kn", 1}};
  std::string_view number = text;
  double knotsPerUnit = 1;
  for (const auto& [unit, factor] : kUnits) {
    const std::string_view suffix = unit;
    if (number.size() > suffix.size() && number.substr(number.size() - suffix.size()) == suffix) {
      number.remove_suffix(suffix.size());
      knotsPerUnit = factor;
      break;
    }
  }
  const std::optional<double> value = Decimal(number);
  if (!value || !(*value > 0)) return std::nullopt;
  return *value * knotsPerUnit;
}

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

// "YYYY-MM-DD", a real date, as its day number.
std::optional<int32_t> Date(const std::string& text) {
  const int year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
  if (text.size() != 10 || text[4] != '-' || text[7] != '-' || year < 1 ||
      !IsValidDate(year, month, day)) {
    return std::nullopt;
  }
  return EncodeDate(year, month, day);
}

// "+HH:MM" or "-HH:MM", at most 14 hours either way, in minutes.
std::optional<int> UtcOffsetMinutes(const std::string& text) {
  const std::optional<int32_t> seconds = ParseUtcOffset(text);
  if (!seconds || *seconds > 14 * 3600 || *seconds < -14 * 3600) return std::nullopt;
  return *seconds / 60;
}

// What --sentences names: the form, and the standard form's sentences (none: its default).
struct SentencesNamed {
  SentenceForm form;
  std::optional<std::vector<ReceiverSentence>> receiver;
};

// "map", "standard", "full", or a list of a receiver's sentences ("GGA,RMC,GSA").
std::optional<SentencesNamed> Sentences(const std::string& text) {
  if (text == "map") return SentencesNamed{SentenceForm::Map, std::nullopt};
  if (text == "standard") return SentencesNamed{SentenceForm::Standard, std::nullopt};
  if (text == "full") return SentencesNamed{SentenceForm::Standard, FullReceiverChoice().sentences};
  std::string bad;
  std::optional<std::vector<ReceiverSentence>> listed = ReceiverSentencesListed(text, bad);
  if (!listed) return std::nullopt;
  return SentencesNamed{SentenceForm::Standard, std::move(listed)};
}

// A tile URL template ("https://.../{z}/{x}/{y}.png") or "none": the words of what is wrong with
// it, or nothing.
std::optional<std::string> TilesFault(const std::string& text) {
  if (text == "none") return std::nullopt;
  const bool web = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
  const bool placed =
      text.find("{z}") != std::string::npos && text.find("{x}") != std::string::npos &&
      (text.find("{y}") != std::string::npos || text.find("{-y}") != std::string::npos);
  const bool plain = text.find_first_of(" \"<>\\") == std::string::npos;
  if (!web || !placed || !plain) return "an http(s) URL with {z}, {x} and {y}, or none";
  if (const std::optional<std::string> unfilled = UnfilledPlaceholder(text)) {
    return "a URL whose only placeholders are {z} {x} {y} {-y} {s} {r}, which the map fills; " +
           *unfilled + " is none of them";
  }
  return std::nullopt;
}

// CLI11 counts an option's values only when it comes to that option, after it has read the
// values of those declared before; a single-valued option given twice is named before any bad
// value all the same, so every reading of a value first looks for one.
void NoneRepeated(const CLI::App& app) {
  for (const CLI::Option* option : app.get_options()) {
    if (option->get_type_size() > 0 && !option->get_positional() &&
        option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw && option->count() > 1) {
      throw CLI::ArgumentMismatch::AtMost(option->get_name(), 1, option->count());
    }
  }
}

std::string Wants(const std::string& name, const std::string& what, const std::string& text) {
  return name + " wants " + what + ", not \"" + text + "\"";
}

// Declares options on `app`, each with the group it is declared in, the text of its value and
// its words for the help (cli/HelpLayout), and its value read once where `take` keeps it.
class Declarations {
 public:
  explicit Declarations(CLI::App& app) : app_(app) {}

  // An option that takes one value, read by `read` and kept by `take`; a text that `read` does
  // not take is named: "NAME wants WHAT, not "TEXT"". `type` names the value in CLI11's message
  // for a missing one.
  template <typename T>
  CLI::Option* Value(const std::string& name, const std::string& value,
                     const std::string& description, const std::string& what, Reader<T> read,
                     std::function<void(T&&)> take,
                     const std::string& type = CLI::detail::type_name<T>()) {
    return Value<T>(
        name, value, description, what, read,
        [take](T&& read_, const std::string&) { take(std::move(read_)); }, type);
  }

  // The same, `take` given the text as well.
  template <typename T>
  CLI::Option* Value(const std::string& name, const std::string& value,
                     const std::string& description, const std::string& what, Reader<T> read,
                     std::function<void(T&&, const std::string&)> take,
                     const std::string& type = CLI::detail::type_name<T>()) {
    return Add(name, value, description, type, [=](const std::string& text) {
      std::optional<T> read_ = read(text);
      if (!read_) throw CLI::ValidationError(Wants(name, what, text));
      take(std::move(*read_), text);
    });
  }

  // An option whose values `take` reads itself, throwing CLI::ValidationError for a bad one.
  CLI::Option* Add(const std::string& name, const std::string& value,
                   const std::string& description, const std::string& type,
                   std::function<void(const std::string&)> take) {
    CLI::Option* option = app_.add_option(
        name,
        [&app = app_, take](const CLI::results_t& texts) {
          NoneRepeated(app);
          for (const std::string& text : texts) take(text);
          return true;
        },
        description);
    return option->type_name(type)->option_text(value)->group(group_);
  }

  CLI::Option* Flag(const std::string& name, bool& flag, const std::string& description) {
    return app_.add_flag(name, flag, description)->group(group_);
  }

  // A value taken as written, and checked where it is used ("[ADDRESS:]PORT" as a feed opens).
  CLI::Option* Text(const std::string& name, const std::string& value,
                    const std::string& description, std::optional<std::string>& text) {
    return Add(name, value, description, "TEXT", [&text](const std::string& t) { text = t; });
  }

  // A feed option takes exactly one value, never the track file after it; each may be repeated.
  CLI::Option* Feed(const std::string& name, const std::string& value,
                    const std::string& description, std::vector<std::string>& values) {
    return app_.add_option(name, values, description)
        ->expected(1)
        ->allow_extra_args(false)
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
        ->option_text(value)
        ->group(group_);
  }

  void Group(const std::string& name) { group_ = name; }

 private:
  CLI::App& app_;
  std::string group_;
};

// The other vessels' options as given, read in their order once the parse is done.
struct AisTexts {
  std::vector<std::string> files, values;
  std::optional<std::string> own;
};

// Every option, in the help's order, which is also the order their values are read in: the first
// bad one is named. --help and --version win over a bad value.
void Declare(CLI::App& app, CliOptions& options, std::vector<std::string>& files, AisTexts& ais) {
  app.description("Replays a recorded track (" + FormatWordsInHelp() +
                  ") as\n"
                  "NMEA 0183 sentences, GPRMC and GPGGA or a receiver's whole cycle, in the "
                  "moving map's form or\n"
                  "the standard one with UTC time and date: on standard output, into the moving "
                  "map, or to live\n"
                  "feeds for navigation programs.");
  app.footer(
      "Keys, when standard input is a terminal and the replay is paced:\n"
      "  space pause/resume, + and - twice/half as fast, right/left 10 s on/back, up/down a\n"
      "  minute on/back in track time, q end (as Ctrl-C)\n");
  app.formatter(std::make_shared<HelpLayout>());
  app.set_help_flag();
  // Options are "--name" only: "/data/x.plt" is a path on every system.
  app.allow_windows_style_options(false);

  // --help and --version are read before every other option, in a group CLI11 processes first:
  // they end the parse before any value is read, but not before a repeated option is named.
  CLI::Option_group* first = app.add_option_group("Other");
  first->parse_complete_callback([] {});
  auto help = [&] {
    NoneRepeated(app);
    options.help = true;
    throw CLI::Success();
  };
  first->add_flag_callback("--help", help, "this text");
  first->add_flag_callback("-h", help)->group("");
  first->add_flag_callback(
      "--version,-V",
      [&] {
        NoneRepeated(app);
        options.version = true;
        throw CLI::Success();
      },
      "the program's version");

  Declarations add(app);
  add.Group("Pacing (none by default: as fast as they can be written)");
  add.Add("--delay", "MS", "wait MS after each line, 50 ms between a point's sentences", "TEXT",
          [&](const std::string& text) {
            // The window's delay box's own message.
            try {
              options.delay = ReplayDelay(text);
            } catch (const Exception& e) {
              throw CLI::ValidationError("--delay", e.Message());
            }
          });
  add.Value<double>("--speed", "FACTOR", "pace by the track's time stamps, FACTOR times as fast",
                    "a number above 0", DecimalWhere([](double v) { return v > 0; }),
                    [&](double v) { options.speed = v; });
  add.Value<double>("--max-gap", "SECONDS",
                    "with --speed, the longest wait between points (default 10)",
                    "seconds, 0 or more", DecimalWhere([](double v) { return v >= 0; }),
                    [&](double v) { options.maxGapSeconds = v; });

  add.Group("Sentences");
  add.Value<SentencesNamed>(
      "--sentences", "map|standard\nfull|LIST",
      "map: the moving map's form (default on standard output and\n"
      "to the map); standard: UTC time and date (default on feeds)\n\n"
      "full: a receiver's whole cycle, " +
          ReceiverSentenceNames(" ") +
          ";\n"
          "LIST: the sentences of it named (GGA,RMC,GSA,GSV)",
      "map, standard, full or a list of " + ReceiverSentenceNames(", "), Sentences,
      [&](SentencesNamed&& named) {
        options.sentences = named.form;
        if (named.receiver) options.receiver.sentences = std::move(*named.receiver);
      },
      "TEXT");
  add.Value<std::string>(
      "--talker", "GP|GN", "the standard form's talker (default GP)", "GP or GN",
      [](const std::string& t) { return t == "GP" || t == "GN" ? std::optional(t) : std::nullopt; },
      [&](std::string&& t) { options.receiver.talker = t; });
  add.Value<double>("--mask", "DEG", "leave out satellites below DEG degrees, 0 to 60 (default 5)",
                    "degrees from 0 to 60",
                    DecimalWhere([](double d) { return d >= 0 && d <= 60; }),
                    [&](double v) { options.receiver.maskDegrees = v; });
  add.Value<int>("--utc-offset", "+HH:MM",
                 "the zone the track was recorded in (default: this system's)",
                 "+HH:MM or -HH:MM within 14 hours", UtcOffsetMinutes,
                 [&](int minutes) { options.utcOffsetMinutes = minutes; });
  add.Value<LocalDateTime>(
      "--now", "\"YYYY-MM-DD HH:MM:SS\"", "the clock that stands in for missing time stamps",
      "\"YYYY-MM-DD HH:MM:SS\"", [](const std::string& t) { return Now(t); },
      [&](LocalDateTime&& t) { options.now = t; }, "TEXT");

  add.Group("What to replay");
  add.Value<TrackFormat>(
      "--format", FormatNamesInHelp(),
      "the file's format (default: told from its content;\n"
      ".plt by its name too); TRACKFILE - reads standard input",
      FormatNamesInMessage(), [](const std::string& t) { return FormatNamed(t); },
      [&](TrackFormat f) { options.format = f; }, "INT");
  add.Flag("--pass-through", options.passThrough,
           "an NMEA log's sentences exactly as recorded, paced by its times");
  add.Value<int32_t>(
      "--date", "YYYY-MM-DD", "the date of an NMEA log's fixes when no RMC or ZDA gives it",
      "a date such as 2024-06-15", Date, [&](int32_t day) { options.logDate = day; });
  add.Value<int>("--track", "N", "only the N-th track of a GPX file (the N-th line of a KML file)",
                 "a whole number from 1", Count(1000000000), [&](int n) { options.track = n; });
  add.Value<int>("--route", "N", "only the N-th route of a GPX file", "a whole number from 1",
                 Count(1000000000), [&](int n) { options.route = n; });
  add.Value<int64_t>("--from", "N", "start sending at the N-th point of the file",
                     "a whole number from 1", Count(INT64_MAX),
                     [&](int64_t n) { options.fromPoint = n; });
  // "--loop" alone leaves no value: passes 0, until Ctrl-C.
  add.Value<int>(
         "--loop", "[N]", "start over at the end, N passes in all (default: until Ctrl-C)",
         "a whole number from 1",
         [](const std::string& t) { return t.empty() ? std::optional(0) : Count(1000000000)(t); },
         [&](int n) { options.passes = n; })
      ->expected(0, 1);
  add.Value<double>("--ground-speed", "SPEED",
                    "drive the path at SPEED knots (or 12kmh, 8mph, 5ms), from now",
                    "a speed above 0 in kn, kmh, mph or ms (10kn, 18.5kmh)", GroundSpeed,
                    [&](double knots) { options.groundSpeedKnots = knots; });
  add.Add("--start-time", "ISO8601", "with --ground-speed, the first point's UTC time", "FLOAT",
          [&](const std::string& text) {
            // An ISO 8601 moment; one without a zone is UTC.
            const std::optional<IsoMoment> moment = ParseIsoMoment(text);
            if (!moment) {
              throw CLI::ValidationError(
                  Wants("--start-time", "a time such as 2024-06-15T08:00:00Z", text));
            }
            // RMC's two-digit year.
            if (!(moment->time >= kStartOfNmeaYears && moment->time < kEndOfNmeaYears)) {
              throw CLI::ValidationError(Wants(
                  "--start-time", "a time from 2000 to 2099, the years NMEA 0183 writes", text));
            }
            options.startTime = moment->time;
          });
  add.Value<double>("--rate", "HZ",
                    "a fix every 1/HZ s of track time, on the great circle (0.1 to 50)",
                    "a rate from 0.1 to 50 per second",
                    DecimalWhere([](double hz) { return hz >= 0.1 && hz <= 50; }),
                    [&](double hz) { options.rateHz = hz; });

  add.Group("Outputs (standard output when none is named)");
  add.Flag("--to-map", options.toMap,
           "into the running moving map through its API library (Windows)");
  add.Feed("--tcp", "[ADDRESS:]PORT",
           "serve TCP clients (address 127.0.0.1 unless given; port 0: any)", options.tcp);
  add.Feed("--udp", "HOST:PORT", "one UDP datagram per sentence", options.udp);
  add.Feed("--serial", "DEVICE[:BAUD]", "a serial line, 8N1, 4800 baud unless given",
           options.serial);
  add.Flag("--pty", options.pty, "a new pseudo-terminal; its path goes to standard error");
  add.Text("--gpsd", "[ADDRESS:]PORT",
           "serve gpsd's JSON protocol (address 127.0.0.1 unless given;\n"
           "port 0: any): TPV, SKY, the sentences",
           options.gpsd);
  add.Flag("--stdout", options.toStdout, "standard output as well as the outputs named");

  add.Group(
      "Faults, the span sent (TIME: 2024-06-15T08:00:00Z, or into the track +S, +M:SS, "
      "+H:MM:SS)");
  const std::string markWanted = "a time such as 2024-06-15T08:00:00Z or an offset such as +1:30";
  add.Value<TrackMark>(
      "--start-at", "TIME", "pass over the points before TIME", markWanted, ParseTrackMark,
      [&](TrackMark&& mark, const std::string& text) {
        options.window.startAt = mark;
        options.startAt = text;
      },
      "TEXT");
  add.Value<TrackMark>(
      "--stop-at", "TIME", "end after the last point at or before TIME", markWanted, ParseTrackMark,
      [&](TrackMark&& mark, const std::string& text) {
        options.window.stopAt = mark;
        options.stopAt = text;
      },
      "TEXT");
  add.Value<double>("--noise", "METRES",
                    "position error of that spread per axis at HDOP 1, times\n"
                    "the sky's HDOP (VDOP up), correlated over 60 s",
                    "metres, 0 or more", DecimalWhere([](double v) { return v >= 0; }),
                    [&](double metres) { options.faults.noiseMetres = metres; });
  add.Value<OutageSpan>(
         "--outage", "TIME..TIME", "no fix from one time to the other, both included; repeatable",
         "FROM..TO, each " + markWanted, ParseOutage,
         [&](OutageSpan&& span, const std::string& text) {
           options.faults.outages.push_back(span);
           options.outages.push_back(text);
         },
         "TEXT")
      ->expected(1)
      ->allow_extra_args(false)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  add.Value<double>("--dropout", "SHARE", "that share of cycles (0 to 1) not sent at all",
                    "a share from 0 to 1", DecimalWhere([](double v) { return v >= 0 && v <= 1; }),
                    [&](double share) { options.faults.dropout = share; });
  add.Value<uint64_t>("--seed", "N", "the faults' random seed (default 1: a run repeats exactly)",
                      "a whole number from 0", Whole<uint64_t>,
                      [&](uint64_t seed) { options.faults.seed = seed; });

  add.Group("The live map page (in a browser)");
  // The page's address is read when it opens, as a feed's is.
  add.Text("--http", "[ADDRESS:]PORT",
           "serve the replay's map (address 127.0.0.1 unless given; port\n"
           "0: any); its URL goes to standard error",
           options.http);
  add.Add("--tiles", "URL|none", "the map's tiles: a URL with {z} {x} {y} (default: OSM's)", "TEXT",
          [&](const std::string& text) {
            if (const std::optional<std::string> fault = TilesFault(text)) {
              throw CLI::ValidationError(Wants("--tiles", *fault, text));
            }
            options.tiles = text;
          });

  add.Group("Other vessels, as AIS targets (the options after an --ais FILE are that vessel's)");
  // Each vessel's options are taken in the command line's order after the parse (AisWords).
  add.Feed("--ais", "FILE", "a track in any format as another vessel; repeatable", ais.files);
  add.Feed("--ais-mmsi", "N", "its MMSI, 9 digits (default 200000001 on)", ais.values);
  add.Feed("--ais-name", "TEXT", "its name, 20 characters (default: the file's name)", ais.values);
  add.Feed("--ais-class", "A|B", "its transponder's class (default A)", ais.values);
  add.Feed("--ais-type", "N", "its ship type, 0 to 99 (default 90, other)", ais.values);
  add.Feed("--ais-track", "N", "GPX, KML: its track of that number", ais.values);
  add.Feed("--ais-speed", "KN", "drive its untimed track at KN knots", ais.values);
  add.Feed("--ais-dropout", "SHARE", "that share of its reports (0 to 1) lost on the way",
           ais.values);
  add.Value<AisTime>(
      "--ais-time", "start|recorded",
      "start: every vessel's first point at the replay's first\n"
      "(default); recorded: by their UTC times",
      "start or recorded",
      [](const std::string& t) {
        return t == "start"      ? std::optional(AisTime::Start)
               : t == "recorded" ? std::optional(AisTime::Recorded)
                                 : std::nullopt;
      },
      [&](AisTime t) { options.traffic.time = t; }, "TEXT");
  add.Text("--ais-own", "MMSI", "own ship's transponder too, as !AIVDO", ais.own);

  add.Group("Other");
  add.Flag("--quiet", options.quiet, "no progress line, no connection notices");
  // Any number is taken, so that a second one is named after the parse.
  app.add_option("TRACKFILE", files);
}

// Whether a mark comes before another of the same form; nothing when their forms differ and
// only the track's first time can tell.
std::optional<bool> Later(const TrackMark& a, const TrackMark& b) {
  if (a.offset != b.offset) return std::nullopt;
  return a.value > b.value;
}

// What the faults and the window rule out among the options given.
void CheckFaults(const CliOptions& options) {
  const TimeWindowChoice& window = options.window;
  if (window.startAt && window.stopAt && Later(*window.startAt, *window.stopAt).value_or(false)) {
    Bad("--start-at " + *options.startAt + " is after --stop-at " + *options.stopAt);
  }
  for (size_t i = 0; i < options.faults.outages.size(); ++i) {
    const OutageSpan& span = options.faults.outages[i];
    if (Later(span.from, span.to).value_or(false)) {
      Bad("--outage " + options.outages[i] + " ends before it starts");
    }
  }
  const bool noise = options.faults.noiseMetres.has_value();
  if (options.passThrough && (noise || !options.outages.empty())) {
    Bad(std::string(noise ? "--noise" : "--outage") +
        ": --pass-through sends a log as it was recorded; its positions cannot be changed");
  }
}

// The other vessels' options with their values, in the command line's order: each --ais opens
// a vessel, the options after it are its own.
std::vector<std::pair<std::string, std::string>> AisWordsInOrder(const CLI::App& app) {
  std::vector<std::pair<std::string, std::string>> words;
  std::map<const CLI::Option*, size_t> taken;
  for (const CLI::Option* option : app.parse_order()) {
    const std::string name = option->get_name();
    if (name.rfind("--ais", 0) != 0 || name == "--ais-time" || name == "--ais-own") continue;
    const size_t at = taken[option]++;
    if (at < option->results().size()) words.emplace_back(name, option->results()[at]);
  }
  return words;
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

std::string HelpText() {
  CLI::App app("", "trailcast-cli");
  CliOptions options;
  std::vector<std::string> files;
  AisTexts ais;
  Declare(app, options, files, ais);
  return app.help();
}

CliOptions ParseOptions(int argc, char** argv) {
  CliOptions options;
  std::vector<std::string> files;
  CLI::App app("", "trailcast-cli");
  AisTexts ais;
  Declare(app, options, files, ais);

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
    Bad(e.what());
  }

  try {
    const AisTime time = options.traffic.time;
    options.traffic = TrafficOfWords(AisWordsInOrder(app), ais.own ? &*ais.own : nullptr);
    options.traffic.time = time;
    options.traffic.seed = options.faults.seed;
  } catch (const Exception& e) {
    Bad(e.Message());
  }
  if (options.startTime && !options.groundSpeedKnots) {
    Bad("--start-time times a path driven at --ground-speed; name a speed as well");
  }
  // The talker and the mask are the standard form's: an output must take it.
  const bool feedsNamed = options.pty || !options.tcp.empty() || !options.udp.empty() ||
                          !options.serial.empty() || options.gpsd.has_value();
  const bool standard =
      options.sentences ? *options.sentences == SentenceForm::Standard : feedsNamed;
  for (const CLI::Option* option : {app.get_option("--talker"), app.get_option("--mask")}) {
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
