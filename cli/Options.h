#pragma once
// The command line of trailcast-cli.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assembly/RunChoice.h"
#include "formats/FormatDetect.h"
#include "nmea/ReceiverChoice.h"
#include "nmea/SentenceTexts.h"
#include "platform/Clock.h"
#include "track/TrackPoint.h"
#include "traffic/TargetChoice.h"

struct CliOptions {
  std::string trackFile;
  std::optional<int32_t> delay;      // ms after each line, read as the delay box reads its text
  std::optional<LocalDateTime> now;  // pins the local clock
  bool toMap = false;

  std::optional<double> speed;  // pace by the recorded time, this many times as fast
  double maxGapSeconds = kDefaultMaxGapSeconds;  // with speed: the longest wait between points
  std::optional<SentenceForm> sentences;         // unset: each output's own form
  std::optional<int> utcOffsetMinutes;           // the fixed zone the track was recorded in
  int passes = 1;                                // 0: until Ctrl-C
  int64_t fromPoint = 1;
  std::optional<double> groundSpeedKnots;  // drive the path at this speed
  std::optional<DayNumberTime> startTime;  // with it: the first point's UTC time
  std::optional<double> rateHz;            // a fix every 1/HZ seconds of track time
  std::optional<TrackFormat> format;       // none: told from the file
  bool passThrough = false;                // a log's sentences as recorded
  std::optional<int32_t> logDate;          // the day number of a log's undated fixes
  int track = 0, route = 0;                // GPX, KML: only this track; GPX: only this route
  bool quiet = false;

  bool toStdout = false;  // standard output besides other outputs
  std::vector<std::string> tcp, udp, serial;
  bool pty = false;
  // A server of gpsd's JSON protocol: where it listens ("[ADDRESS:]PORT", read when it opens).
  std::optional<std::string> gpsd;

  // A receiver's faults, and the span of the track's time sent; the outages' and the span's
  // texts as written, for messages.
  FaultsChoice faults;
  TimeWindowChoice window;
  std::vector<std::string> outages;  // "FROM..TO"
  std::optional<std::string> startAt, stopAt;

  bool help = false;
  bool version = false;

  // The standard form's cycle (--sentences full or a list), its talker and its elevation mask.
  ReceiverChoice receiver;

  // The live map page: where it is served ("[ADDRESS:]PORT", read when it opens) and its tiles
  // (a URL template; "none": no tiles); none: no page.
  std::optional<std::string> http;
  std::optional<std::string> tiles;

  // Other vessels' tracks, sent as AIS targets; none by default.
  TrafficChoice traffic;

  // Whether any output besides standard output was named.
  bool OtherOutputs() const {
    return toMap || pty || !tcp.empty() || !udp.empty() || !serial.empty() || gpsd;
  }
};

extern const char kUsage[];
// The full usage, every option with its words, as --help shows it.
std::string HelpText();

// Parses argv[1..]; raises Exception with a message naming the bad argument.
CliOptions ParseOptions(int argc, char** argv);

// An outage's "FROM..TO", each end read by ParseTrackMark; nothing for any other text.
std::optional<OutageSpan> ParseOutage(std::string_view text);
