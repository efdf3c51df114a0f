#pragma once
// What a client of the gpsd server asks, line by line, and the answers gpsd 3.22 gives: ?VERSION;
// ?DEVICES; ?WATCH; ?WATCH={...}; ?POLL; ?DEVICE; ?DEVICE={...}; several on one line, and an
// ERROR for anything else in gpsd's words. No I/O here: the server hands in the lines and sends
// the answers.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "gpsdserver/GpsdReports.h"

// gpsd keeps this much of a request line; the rest of a longer line is thrown away and what was
// kept is answered as if the line ended there.
inline constexpr std::size_t kRequestLineKept = 8191;

// What the server knows when it answers.
struct GpsdState {
  const GpsdDevice& device;
  const std::string& version;    // the VERSION object's text
  const std::string& latestTpv;  // the latest TPV and SKY texts; empty: none yet
  const std::string& latestSky;
  std::string now;  // ISO 8601 UTC with milliseconds, for POLL
};

// One client's requests and its watch policy.
class GpsdRequests {
 public:
  // Answers one request line (its newline included, as gpsd quotes it in an ERROR), appending
  // each answer's text to `answers`.
  void Answer(std::string_view line, const GpsdState& state, std::vector<std::string>& answers);
  const WatchPolicy& Policy() const { return policy_; }

 private:
  // Reads ?WATCH='s object at the start of `text`; answers how much of it was the object, or
  // nothing with `error` set.
  void Watch(std::string_view object, const GpsdState& state, std::vector<std::string>& answers);

  WatchPolicy policy_;
};

// Splits what a client sends into request lines, each at most kRequestLineKept bytes before its
// newline; a longer line is cut there. Memory: one line at most.
class RequestLines {
 public:
  // Calls `line(text)` for each line completed by `bytes`, its newline included.
  void Take(std::string_view bytes, const std::function<void(std::string_view)>& line);

 private:
  std::string pending_;
  bool discarding_ = false;  // in the rest of a line that was too long
};
