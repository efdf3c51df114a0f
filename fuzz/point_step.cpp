// A track line read as a point and its cycle built, on arbitrary lines, one cycle maker for the
// whole input as in a replay.
// Every point after the first sends GPRMC, the pause, GPGGA, in that order and complete; each
// sentence is "$" + body + "*" + two upper-case hex digits of the exclusive-or of the body, with
// its fixed fields in place and its field texts in their forms. A line that raises (a time piece
// that is no integer, a coordinate out of range) ends the replay, as it ends the run.
//
// Bytes: lines separated by LF; a CR before the LF is dropped, so track files serve as seeds.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "nmea/PointCycle.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "trackfile/TrackPointLine.h"

namespace {

const LocalDateTime kNow{2024, 6, 1, 12, 0, 0, 0};

// The line's point and its cycle as the replay sends it: "<pause>" between the two parts.
bool Step(std::string_view line, LocalClock& clock, PointCycles& cycles,
          std::vector<std::string>& events) {
  SourcePoint point;
  if (!ReadTrackPoint(line, clock, point)) return false;
  cycles.Take(point);
  const Cycle& cycle = cycles.Build();
  for (int i = 0; i < cycle.count; ++i) {
    if (i == cycle.beforePause) events.push_back("<pause>");
    events.push_back(cycle.sentences[i].texts->map);
  }
  return true;
}

bool IsDigits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whole degrees, then minutes "mm.mmmm" below 60.
bool IsCoordinate(std::string_view text) {
  const size_t point = text.find('.');
  if (point == std::string_view::npos || point < 3 || text.size() - point != 5) return false;
  return IsDigits(text.substr(0, point)) && text[point - 2] <= '5' &&
         IsDigits(text.substr(point + 1));
}

bool IsNumberText(std::string_view text) {
  if (text == "INF" || text == "-INF" || text == "NAN") return true;
  return !text.empty() && text.find_first_not_of("0123456789-.E") == std::string_view::npos;
}

std::vector<std::string_view> Split(std::string_view body) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t comma; (comma = body.find(',', start)) != std::string_view::npos; start = comma + 1) {
    fields.push_back(body.substr(start, comma - start));
  }
  fields.push_back(body.substr(start));
  return fields;
}

// The body of a well-framed sentence with the right checksum.
std::string_view Body(const std::string& sentence) {
  FUZZ_CHECK(sentence.size() >= 4 && sentence[0] == '$' && sentence[sentence.size() - 3] == '*',
             Printable(sentence));
  const std::string_view body = std::string_view(sentence).substr(1, sentence.size() - 4);
  unsigned sum = 0;
  for (unsigned char c : body) {
    FUZZ_CHECK(c >= 32 && c < 127 && c != '$' && c != '*', Printable(sentence));
    sum ^= c;
  }
  static const char kHex[] = "0123456789ABCDEF";
  FUZZ_CHECK(sentence[sentence.size() - 2] == kHex[sum >> 4] &&
                 sentence[sentence.size() - 1] == kHex[sum & 15],
             Printable(sentence));
  return body;
}

void CheckPosition(const std::string& sentence, const std::vector<std::string_view>& f,
                   size_t latitude) {
  FUZZ_CHECK(IsCoordinate(f[latitude]) && IsCoordinate(f[latitude + 2]), Printable(sentence));
  FUZZ_CHECK(f[latitude + 1] == "N" || f[latitude + 1] == "S", Printable(sentence));
  FUZZ_CHECK(f[latitude + 3] == "E" || f[latitude + 3] == "W", Printable(sentence));
}

void CheckRmc(const std::string& sentence) {
  const std::vector<std::string_view> f = Split(Body(sentence));
  FUZZ_CHECK(f.size() == 12 && f[0] == "GPRMC" && f[1] == "000000" && f[2] == "A" &&
                 f[9] == "000000" && f[10].empty() && f[11].empty(),
             Printable(sentence));
  CheckPosition(sentence, f, 3);
  // Speed is never negative; course lies from 0 to 360.
  FUZZ_CHECK(IsNumberText(f[7]) && f[7][0] != '-', Printable(sentence));
  FUZZ_CHECK(IsNumberText(f[8]) && f[8][0] != '-', Printable(sentence));
  const double course = std::strtod(std::string(f[8]).c_str(), nullptr);
  FUZZ_CHECK(course >= 0 && course <= 360, Printable(sentence));
}

void CheckGga(const std::string& sentence) {
  const std::vector<std::string_view> f = Split(Body(sentence));
  FUZZ_CHECK(f.size() == 15 && f[0] == "GPGGA" && f[1] == "000000" && f[6] == "1" && f[7] == "0" &&
                 f[8] == "0",
             Printable(sentence));
  CheckPosition(sentence, f, 2);
  // The altitude may be empty (no altitude in the line).
  FUZZ_CHECK(f[9].empty() || IsNumberText(f[9]), Printable(sentence));
  for (size_t k = 10; k < 15; ++k) FUZZ_CHECK(f[k].empty(), Printable(sentence));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view rest(reinterpret_cast<const char*>(data), size);
  FixedLocalClock clock(kNow);
  PointCycles cycles;
  std::vector<std::string> events;
  bool hadPoint = false;
  while (!rest.empty()) {
    const size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    events.clear();
    bool point = false;
    try {
      point = Step(line, clock, cycles, events);
    } catch (const EConvertError&) {
      FUZZ_CHECK(events.empty(), Printable(line));
      return 0;
    } catch (const EMathError&) {
      FUZZ_CHECK(events.empty(), Printable(line));
      return 0;
    }
    if (!point || !hadPoint) {
      FUZZ_CHECK(events.empty(), Printable(line));
    } else {
      FUZZ_CHECK(events.size() == 3 && events[1] == "<pause>", Printable(line));
      CheckRmc(events[0]);
      CheckGga(events[2]);
    }
    hadPoint = hadPoint || point;
  }
  return 0;
}
