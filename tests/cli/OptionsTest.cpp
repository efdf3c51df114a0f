#include "cli/Options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"

namespace {

using Arguments = std::vector<std::string>;

// What ParseOptions made of the arguments: the fields that differ from the defaults, in a line, or
// its message.
std::string Parsed(const Arguments& arguments) {
  std::vector<std::string> texts{"trailcast-cli"};
  texts.insert(texts.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& text : texts) argv.push_back(text.data());
  try {
    const CliOptions o = ParseOptions(static_cast<int>(argv.size()), argv.data());
    std::string line;
    auto add = [&line](const std::string& field) { line += (line.empty() ? "" : " ") + field; };
    if (o.help) return "help";  // the program shows the help, whatever else was given
    if (o.version) return "version";
    if (!o.trackFile.empty()) add("track=" + o.trackFile);
    if (o.delay) add("delay=" + std::to_string(*o.delay));
    if (o.now) {
      char now[32];
      std::snprintf(now, sizeof now, "%04d-%02d-%02d_%02d:%02d:%02d", o.now->year, o.now->month,
                    o.now->day, o.now->hour, o.now->minute, o.now->second);
      add(std::string("now=") + now);
    }
    if (o.toMap) add("to-map");
    if (o.speed) add("speed=" + std::to_string(*o.speed));
    if (o.maxGapSeconds != 10) add("max-gap=" + std::to_string(o.maxGapSeconds));
    if (o.sentences) add(*o.sentences == SentenceForm::Map ? "map" : "standard");
    if (o.utcOffsetMinutes) add("utc-offset=" + std::to_string(*o.utcOffsetMinutes));
    if (o.passes != 1) add("passes=" + std::to_string(o.passes));
    if (o.fromPoint != 1) add("from=" + std::to_string(o.fromPoint));
    if (o.groundSpeedKnots) add("ground-speed=" + std::to_string(*o.groundSpeedKnots));
    if (o.startTime) add("start-time=" + std::to_string(*o.startTime));
    if (o.rateHz) add("rate=" + std::to_string(*o.rateHz));
    if (o.format) add("format=" + std::to_string(static_cast<int>(*o.format)));
    if (o.passThrough) add("pass-through");
    if (o.logDate) add("date=" + std::to_string(*o.logDate));
    if (o.track) add("track-number=" + std::to_string(o.track));
    if (o.route) add("route=" + std::to_string(o.route));
    if (o.quiet) add("quiet");
    if (o.toStdout) add("stdout");
    for (const std::string& t : o.tcp) add("tcp=" + t);
    for (const std::string& u : o.udp) add("udp=" + u);
    for (const std::string& s : o.serial) add("serial=" + s);
    if (o.pty) add("pty");
    if (o.gpsd) add("gpsd=" + *o.gpsd);
    if (o.receiver.sentences != ReceiverChoice().sentences) {
      static const char* const kNames[] = {"GGA", "GSA", "GSV", "RMC", "VTG", "GLL", "ZDA"};
      std::string names;
      for (const ReceiverSentence r : o.receiver.sentences) {
        names += (names.empty() ? "" : ",") + std::string(kNames[static_cast<int>(r)]);
      }
      add("receiver=" + names);
    }
    if (o.receiver.talker != "GP") add("talker=" + o.receiver.talker);
    if (o.receiver.maskDegrees != kDefaultMaskDegrees) {
      add("mask=" + std::to_string(o.receiver.maskDegrees));
    }
    return line;
  } catch (const Exception& e) {
    const std::string usage = std::string("\n") + kUsage;
    const std::string message = e.Message();
    EXPECT_EQ(message.substr(message.size() - usage.size()), usage) << message;
    return "error: " + message.substr(0, message.size() - usage.size());
  }
}

struct Case {
  Arguments arguments;
  std::string parsed;
};

void Check(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // EXPECT lets the remaining rows run after a failure, and the printed arguments tell which row
    // it was.
    EXPECT_EQ(Parsed(c.arguments), c.parsed) << testing::PrintToString(c.arguments);
  }
}

TEST(ParseOptions, TakesEveryOptionsValue) {
  Check({
      {{"t.plt"}, "track=t.plt"},
      {{"--delay", "250", "t.plt"}, "track=t.plt delay=250"},
      {{"--delay", "", "t.plt"}, "track=t.plt delay=500"},  // the box's blank: its default
      {{"--delay", "0x10", "t.plt"}, "track=t.plt delay=16"},
      {{"--now", "2024-02-29 23:59:59", "t.plt"}, "track=t.plt now=2024-02-29_23:59:59"},
      {{"--speed", "+2", "--max-gap", "0.5", "t.plt"},
       "track=t.plt speed=2.000000 max-gap=0.500000"},
      {{"--speed", ".25", "--max-gap", "-0", "t.plt"},
       "track=t.plt speed=0.250000 max-gap=-0.000000"},
      {{"--sentences", "standard", "--utc-offset", "-03:30", "t.plt"},
       "track=t.plt standard utc-offset=-210"},
      {{"--sentences", "map", "--utc-offset", "+14:00", "t.plt"}, "track=t.plt map utc-offset=840"},
      {{"--from", "010", "t.plt"}, "track=t.plt from=10"},  // decimal, never octal
      {{"--from", "9223372036854775807", "t.plt"}, "track=t.plt from=9223372036854775807"},
      {{"--to-map", "--quiet", "--stdout", "--pty", "t.plt"},
       "track=t.plt to-map quiet stdout pty"},
      {{"--tcp", "0", "--tcp=[::1]:5", "--udp", "h:1", "--serial", "/dev/ttyS0:9600", "t.plt"},
       "track=t.plt tcp=0 tcp=[::1]:5 udp=h:1 serial=/dev/ttyS0:9600"},
      {{"/data/t.plt"}, "track=/data/t.plt"},  // a path, on Windows too
      {{"--", "--t.plt"}, "track=--t.plt"},
      {{"-"}, "track=-"},
  });
}

// A path driven at a speed, from a time, and fixes between the points: speeds in knots.
TEST(ParseOptions, MovesThePointsAsAsked) {
  Check({
      {{"--ground-speed", "10", "t.plt"}, "track=t.plt ground-speed=10.000000"},
      {{"--ground-speed", "10kn", "t.plt"}, "track=t.plt ground-speed=10.000000"},
      {{"--ground-speed", "18.52kmh", "t.plt"}, "track=t.plt ground-speed=10.000000"},
      {{"--ground-speed", "12mph", "t.plt"}, "track=t.plt ground-speed=10.427715"},
      {{"--ground-speed", "5ms", "t.plt"}, "track=t.plt ground-speed=9.719222"},
      {{"--ground-speed", "10", "--start-time", "2000-01-01T06:00:00Z", "t.plt"},
       "track=t.plt ground-speed=10.000000 start-time=36526.250000"},
      {{"--ground-speed", "10", "--start-time", "2000-01-01T08:00:00+02:00", "t.plt"},
       "track=t.plt ground-speed=10.000000 start-time=36526.250000"},
      {{"--rate", "0.1", "t.plt"}, "track=t.plt rate=0.100000"},
      {{"--format", "GeoJSON", "t.plt"}, "track=t.plt format=3"},
      {{"--format", "nmea", "--pass-through", "t.plt"}, "track=t.plt format=5 pass-through"},
      {{"--track", "2", "--route", "1", "t.plt"}, "track=t.plt track-number=2 route=1"},
      {{"--track", "0", "t.plt"}, "error: --track wants a whole number from 1, not \"0\""},
      {{"--format", "gpx10", "t.plt"},
       "error: --format wants plt, gpx, kml, geojson, csv or nmea, not \"gpx10\""},
      {{"--rate", "50", "t.plt"}, "track=t.plt rate=50.000000"},
      {{"--ground-speed", "0", "t.plt"},
       "error: --ground-speed wants a speed above 0 in kn, kmh, mph or ms (10kn, 18.5kmh), not "
       "\"0\""},
      {{"--ground-speed", "10knots", "t.plt"},
       "error: --ground-speed wants a speed above 0 in kn, kmh, mph or ms (10kn, 18.5kmh), not "
       "\"10knots\""},
      {{"--ground-speed", "kn", "t.plt"},
       "error: --ground-speed wants a speed above 0 in kn, kmh, mph or ms (10kn, 18.5kmh), not "
       "\"kn\""},
      {{"--ground-speed", "10", "--start-time", "2000-01-01", "t.plt"},
       "error: --start-time wants a time such as 2024-06-15T08:00:00Z, not \"2000-01-01\""},
      {{"--ground-speed", "10", "--start-time", "2100-01-01T00:00:00Z", "t.plt"},
       "error: --start-time wants a time from 2000 to 2099, the years NMEA 0183 writes, not "
       "\"2100-01-01T00:00:00Z\""},
      {{"--ground-speed", "10", "--start-time", "2000-01-01T00:30:00+01:00", "t.plt"},
       "error: --start-time wants a time from 2000 to 2099, the years NMEA 0183 writes, not "
       "\"2000-01-01T00:30:00+01:00\""},
      {{"--start-time", "2000-01-01T06:00:00Z", "t.plt"},
       "error: --start-time times a path driven at --ground-speed; name a speed as well"},
      {{"--rate", "0.09", "t.plt"},
       "error: --rate wants a rate from 0.1 to 50 per second, not \"0.09\""},
      {{"--rate", "51", "t.plt"},
       "error: --rate wants a rate from 0.1 to 50 per second, not \"51\""},
      {{"--date", "2024-06-15", "t.nmea"}, "track=t.nmea date=45458"},
      {{"--date", "1899-12-30", "t.nmea"}, "track=t.nmea date=0"},
      {{"--date", "2024-02-30", "t.nmea"},
       "error: --date wants a date such as 2024-06-15, not \"2024-02-30\""},
      {{"--date", "2024-06-15T00:00:00Z", "t.nmea"},
       "error: --date wants a date such as 2024-06-15, not \"2024-06-15T00:00:00Z\""},
      {{"--date", "150624", "t.nmea"},
       "error: --date wants a date such as 2024-06-15, not \"150624\""},
  });
}

// "--loop" takes a count when one follows; else it loops until Ctrl-C (passes 0).
TEST(ParseOptions, LoopTakesACountOnlyWhenOneFollows) {
  // The word after --loop is the hard case. "2" is a count even when that leaves no track, "t.plt"
  // is the track when no other word could be it, and "x.plt" with "y.plt" behind it is refused as
  // a count. With the track already named, "NaN" is a second track instead. Since 0 passes stands
  // for endless looping, a typed 0 is refused and only a bare --loop gives it. The largest count
  // is 1000000000.
  Check({
      {{"--loop", "t.plt"}, "track=t.plt passes=0"},
      {{"t.plt", "--loop"}, "track=t.plt passes=0"},
      {{"--loop", "--quiet", "t.plt"}, "track=t.plt passes=0 quiet"},
      {{"--loop", "t.plt", "--quiet"}, "track=t.plt passes=0 quiet"},
      {{"--loop", "--", "t.plt"}, "error: --loop wants a whole number from 1, not \"--\""},
      {{"--loop", "3", "t.plt"}, "track=t.plt passes=3"},
      {{"--loop=2", "t.plt"}, "track=t.plt passes=2"},
      {{"--loop=+2", "t.plt"}, "error: --loop wants a whole number from 1, not \"+2\""},
      {{"--loop", "010", "t.plt"}, "track=t.plt passes=10"},
      {{"--loop", "1000000000", "t.plt"}, "track=t.plt passes=1000000000"},
      {{"--loop", "2"}, "error: no track file named"},
      {{"--loop", "NaN", "t.plt"}, "error: --loop wants a whole number from 1, not \"NaN\""},
      {{"--loop", "x.plt", "y.plt"}, "error: --loop wants a whole number from 1, not \"x.plt\""},
      {{"--loop", "-1", "t.plt"}, "error: --loop wants a whole number from 1, not \"-1\""},
      {{"--loop", "0", "t.plt"}, "error: --loop wants a whole number from 1, not \"0\""},
      {{"--loop", "1000000001", "t.plt"},
       "error: --loop wants a whole number from 1, not \"1000000001\""},
      {{"t.plt", "--loop", "NaN"}, "error: only one track file, please (\"NaN\" is a second)"},
      {{"--loop", "--loop", "t.plt"}, "error: --loop: At Most 1 required but received 2"},
      {{"--loop", "2", "--loop", "3", "t.plt"}, "error: --loop: At Most 1 required but received 2"},
  });
}

TEST(ParseOptions, NamesTheBadArgument) {
  // An option that needs a value takes the next word, even a file name: "--tcp t.plt" leaves no
  // track, and in "--speed 2 --speed t.plt" the name is the second speed, so the repeat is what
  // gets reported. Option names must be written in full, as "--spe" shows. The number rows mark
  // what is not read: an exponent in "1e3", a fraction in --from, an offset hour of one digit. A
  // date must exist, so 30 February is refused although its form is right. "MAP" fails because
  // case counts in --sentences, unlike in --format.
  Check({
      {{}, "error: no track file named"},
      {{"a", "b", "c"}, "error: only one track file, please (\"b\" is a second)"},
      {{"--delay"}, "error: --delay: 1 required TEXT missing"},
      {{"--tcp"}, "error: --tcp: 1 required TEXT missing"},
      {{"--tcp", "t.plt"}, "error: no track file named"},
      {{"--bogus", "t.plt"}, "error: The following argument was not expected: --bogus"},
      {{"-x", "t.plt"}, "error: The following argument was not expected: -x"},
      {{"--spe", "2", "t.plt"}, "error: The following argument was not expected: --spe"},
      {{"--delay", "1x", "t.plt"}, "error: --delay: '1x' is not a valid integer value"},
      {{"--delay", "99999999999", "t.plt"},
       "error: --delay: '99999999999' is not a valid integer value"},
      {{"--now", "2026-02-30 12:00:00", "t.plt"},
       "error: --now wants \"YYYY-MM-DD HH:MM:SS\", not \"2026-02-30 12:00:00\""},
      {{"--now", "2026-12-14", "t.plt"},
       "error: --now wants \"YYYY-MM-DD HH:MM:SS\", not \"2026-12-14\""},
      {{"--speed", "0", "t.plt"}, "error: --speed wants a number above 0, not \"0\""},
      {{"--speed", "nan", "t.plt"}, "error: --speed wants a number above 0, not \"nan\""},
      {{"--speed", "1e3", "t.plt"}, "error: --speed wants a number above 0, not \"1e3\""},
      {{"--speed", "", "t.plt"}, "error: --speed wants a number above 0, not \"\""},
      {{"--max-gap", "-1", "t.plt"}, "error: --max-gap wants seconds, 0 or more, not \"-1\""},
      {{"--sentences", "MAP", "t.plt"},
       "error: --sentences wants map, standard, full or a list of GGA, GSA, GSV, RMC, VTG, GLL, "
       "ZDA, not \"MAP\""},
      {{"--utc-offset", "+14:01", "t.plt"},
       "error: --utc-offset wants +HH:MM or -HH:MM within 14 hours, not \"+14:01\""},
      {{"--utc-offset", "+5:00", "t.plt"},
       "error: --utc-offset wants +HH:MM or -HH:MM within 14 hours, not \"+5:00\""},
      {{"--utc-offset", "t.plt"},
       "error: --utc-offset wants +HH:MM or -HH:MM within 14 hours, not \"t.plt\""},
      {{"--from", "0", "t.plt"}, "error: --from wants a whole number from 1, not \"0\""},
      {{"--from", "1.5", "t.plt"}, "error: --from wants a whole number from 1, not \"1.5\""},
      {{"--from", "9223372036854775808", "t.plt"},
       "error: --from wants a whole number from 1, not \"9223372036854775808\""},
      // The first bad value in the order of the help text, whatever the order given.
      {{"--from", "0", "--speed", "0", "t.plt"},
       "error: --speed wants a number above 0, not \"0\""},
      // An option given twice is named before any bad value.
      {{"--delay", "1x", "--speed", "2", "--speed", "3", "t.plt"},
       "error: --speed: At Most 1 required but received 2"},
      {{"--speed", "2", "--speed", "t.plt"}, "error: --speed: At Most 1 required but received 2"},
  });
}

// A receiver's cycle: its sentences kept in the receiver's order, its talker and mask, which only
// an output of the standard form takes.
TEST(ParseOptions, TakesTheReceiversCycle) {
  Check({
      {{"--sentences", "full", "t.plt"},
       "track=t.plt standard receiver=GGA,GSA,GSV,RMC,VTG,GLL,ZDA"},
      {{"--sentences", "RMC,GSV,GGA,GSV", "--talker", "GN", "--mask", "10", "t.plt"},
       "track=t.plt standard receiver=GGA,GSV,RMC talker=GN mask=10.000000"},
      {{"--sentences", "standard", "--mask", "0", "t.plt"}, "track=t.plt standard mask=0.000000"},
      {{"--sentences", "ZDA", "--mask", "60", "t.plt"},
       "track=t.plt standard receiver=ZDA mask=60.000000"},
      // Feeds take the standard form unless told.
      {{"--talker", "GN", "--tcp", "2000", "t.plt"}, "track=t.plt tcp=2000 talker=GN"},
      // So does the gpsd server, whose sky the mask cuts.
      {{"--mask", "10", "--gpsd", "0", "t.plt"}, "track=t.plt gpsd=0 mask=10.000000"},
      {{"--sentences", "full", "--mask", "60.5", "t.plt"},
       "error: --mask wants degrees from 0 to 60, not \"60.5\""},
      {{"--sentences", "full", "--mask", "-1", "t.plt"},
       "error: --mask wants degrees from 0 to 60, not \"-1\""},
      {{"--sentences", "full", "--mask", "nan", "t.plt"},
       "error: --mask wants degrees from 0 to 60, not \"nan\""},
      {{"--sentences", "GGA,XYZ", "t.plt"},
       "error: --sentences wants map, standard, full or a list of GGA, GSA, GSV, RMC, VTG, GLL, "
       "ZDA, not \"GGA,XYZ\""},
      {{"--sentences", "full", "--talker", "gp", "t.plt"},
       "error: --talker wants GP or GN, not \"gp\""},
      {{"--talker", "GN", "t.plt"},
       "error: --talker: only the standard form has it, and no output takes that form; name "
       "--sentences standard, full or a list"},
      {{"--mask", "10", "--sentences", "map", "--tcp", "2000", "t.plt"},
       "error: --mask: only the standard form has it, and no output takes that form; name "
       "--sentences standard, full or a list"},
  });
}

// Help and version win over a bad value, not over an unknown or incomplete option.
TEST(ParseOptions, HelpAndVersionWinOverBadValues) {
  Check({
      {{"--help"}, "help"},
      {{"-h", "a", "b"}, "help"},
      {{"--help", "--speed", "0"}, "help"},
      {{"--speed", "0", "--version"}, "version"},
      {{"--version", "--help"}, "help"},
      {{"-V"}, "version"},
      {{"--speed", "0", "-V", "a"}, "version"},
      {{"--help", "--bogus"}, "error: The following argument was not expected: --bogus"},
      {{"--help", "--delay"}, "error: --delay: 1 required TEXT missing"},
      {{"--help", "--speed", "1", "--speed", "2"},
       "error: --speed: At Most 1 required but received 2"},
  });
}

// A value left out is named with the kind of value the option reads; a flag's value must be one.
TEST(ParseOptions, NamesAMissingOrMisplacedValue) {
  Check({
      {{"--speed"}, "error: --speed: 1 required FLOAT missing"},
      {{"--max-gap"}, "error: --max-gap: 1 required FLOAT missing"},
      {{"--sentences"}, "error: --sentences: 1 required TEXT missing"},
      {{"--utc-offset"}, "error: --utc-offset: 1 required INT missing"},
      {{"--now"}, "error: --now: 1 required TEXT missing"},
      {{"--format"}, "error: --format: 1 required INT missing"},
      {{"--date"}, "error: --date: 1 required INT missing"},
      {{"--from"}, "error: --from: 1 required INT missing"},
      {{"--start-time"}, "error: --start-time: 1 required FLOAT missing"},
      {{"--start-at"}, "error: --start-at: 1 required TEXT missing"},
      {{"--outage"}, "error: --outage: 1 required TEXT missing"},
      {{"--seed"}, "error: --seed: 1 required UINT missing"},
      {{"--tiles"}, "error: --tiles: 1 required TEXT missing"},
      {{"--mask", "--quiet", "t.plt"}, "error: --mask wants degrees from 0 to 60, not \"--quiet\""},
      {{"--speed=", "t.plt"}, "error: --speed wants a number above 0, not \"t.plt\""},
      {{"--quiet=x", "t.plt"}, "error: Could not convert: --quiet = x"},
      {{"-h=1"}, "error: The following argument was not expected: -=1"},
      {{"--help=1"}, "help"},
      {{"--quiet=1", "--pass-through=false", "t.plt"}, "track=t.plt quiet"},
      {{"--start-at", "+1:30", "--stop-at", "+1:00", "t.plt"},
       "error: --start-at +1:30 is after --stop-at +1:00"},
      {{"--outage", "+5..+10", "--outage", "+30..+20", "t.plt"},
       "error: --outage +30..+20 ends before it starts"},
      {{"--outage", "+5..+10", "--pass-through", "t.plt"},
       "error: --outage: --pass-through sends a log as it was recorded; its positions cannot be "
       "changed"},
      {{"--tiles", "http://x/{z}/{x}/{y}/{q}", "--http", "0", "t.plt"},
       "error: --tiles wants a URL whose only placeholders are {z} {x} {y} {-y} {s} {r}, which the "
       "map fills; {q} is none of them, not \"http://x/{z}/{x}/{y}/{q}\""},
  });
}

// The spellings a number is taken in: decimal digits alone, a sign, a point; never octal, hex,
// an exponent or a blank.
TEST(ParseOptions, TakesPlainDecimalNumbersOnly) {
  Check({
      {{"--speed", "5.", "--max-gap", "+-0", "t.plt"},
       "track=t.plt speed=5.000000 max-gap=-0.000000"},
      {{"--speed", "+-2", "t.plt"}, "error: --speed wants a number above 0, not \"+-2\""},
      {{"--speed", "0x10", "t.plt"}, "error: --speed wants a number above 0, not \"0x10\""},
      {{"--speed", " 1", "t.plt"}, "error: --speed wants a number above 0, not \" 1\""},
      {{"--speed", "1,5", "t.plt"}, "error: --speed wants a number above 0, not \"1,5\""},
      {{"--from", "+1", "t.plt"}, "error: --from wants a whole number from 1, not \"+1\""},
      {{"--from", "0x10", "t.plt"}, "error: --from wants a whole number from 1, not \"0x10\""},
      {{"--loop", "1e3", "t.plt"}, "error: --loop wants a whole number from 1, not \"1e3\""},
      {{"--seed", "+1", "t.plt"}, "error: --seed wants a whole number from 0, not \"+1\""},
      {{"--seed", "18446744073709551616", "t.plt"},
       "error: --seed wants a whole number from 0, not \"18446744073709551616\""},
      {{"--utc-offset", "+0500", "t.plt"},
       "error: --utc-offset wants +HH:MM or -HH:MM within 14 hours, not \"+0500\""},
      {{"--utc-offset", "-00:30", "t.plt"}, "track=t.plt utc-offset=-30"},
  });
}

// Of two bad values the one the help lists first is named, whatever the order given.
TEST(ParseOptions, NamesTheFirstBadValueInTheHelpsOrder) {
  Check({
      {{"--now", "x", "--utc-offset", "x", "t.plt"},
       "error: --utc-offset wants +HH:MM or -HH:MM within 14 hours, not \"x\""},
      {{"--utc-offset", "x", "--talker", "x", "--sentences", "full", "t.plt"},
       "error: --talker wants GP or GN, not \"x\""},
      {{"--loop", "0", "--format", "x", "t.plt"},
       "error: --format wants plt, gpx, kml, geojson, csv or nmea, not \"x\""},
      {{"--seed", "x", "--outage", "x", "t.plt"},
       "error: --outage wants FROM..TO, each a time such as 2024-06-15T08:00:00Z or an offset such "
       "as +1:30, not \"x\""},
      {{"--from", "1", "--from", "2", "--speed", "0", "--speed", "1", "t.plt"},
       "error: --speed: At Most 1 required but received 2"},
  });
}

// The help as it is laid out from the options' declarations.
TEST(HelpText, ListsEveryOptionInItsGroup) {
  EXPECT_EQ(HelpText(), ReadFileBytes(SourcePath("tests/cli/fixtures/help.expected")));
}

}  // namespace
