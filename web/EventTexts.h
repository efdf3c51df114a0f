#pragma once
// The texts of the page's events, each a Server-Sent Event whose data is one line of JSON: the
// run that starts, a batch of the track's points, a fix sent, the end. Text that is no UTF-8 (a
// file's name, a log's sentence) goes with U+FFFD in place of the bytes, as a browser would read
// them.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "web/PageFix.h"

// "event: NAME\ndata: JSON\n\n".
std::string EventText(std::string_view name, std::string_view json);

// Another vessel of the run as the page names it: its number (1 and on, as its reports' epochs
// have it), its MMSI, its name and its AIS class ('A' or 'B').
struct PageVessel {
  int vessel = 0;
  uint32_t mmsi = 0;
  std::string name;
  char aisClass = 'A';
};

struct RunInfo {
  std::string file;   // the track file's name, without its folder
  int64_t total = 0;  // its points; 0: not known
  std::string pace;   // as the panel shows it: "20x", "1000 ms"
  std::string tiles;  // a tile URL template; "": no tiles
  std::string attribution;
  // The other vessels; none: the run event has no "vessels" at all, as before there were any.
  std::vector<PageVessel> vessels = {};
};
std::string RunEventText(const RunInfo& run);

// A point of the track in millionths of a degree: the six decimals the page is sent.
struct MicroDegrees {
  int32_t lat = 0, lon = 0;
};
MicroDegrees ToMicroDegrees(double latitude, double longitude);
std::string TrackEventText(const MicroDegrees* points, size_t count);
// Places of another vessel's reports, in their order, that its trail takes before its next report.
std::string TrailEventText(int vessel, const MicroDegrees* points, size_t count);

// A fix: `n` the points sent so far of `total`, with the standard-form `sentences` it was sent
// as.
std::string FixEventText(int64_t n, int64_t total, std::string_view pace, const PageFix& fix,
                         const std::vector<std::string>& sentences);

// Another vessel's report: its number, and its moment, place, speed and course as its fix's
// (the precision the panel shows: six decimals of a degree, one of a knot and a degree).
std::string VesselEventText(int vessel, const PageFix& report);

std::string EndEventText(bool finished);
