/*
 * Reads a mark as seconds after the first point or as a UTC day number, and brings marks and
 * points onto one UTC scale where they can be compared. An offset stays relative after parsing,
 * because the first point's time is not in the text; MarkTime adds it later.
 */
#include "track/TrackMark.h"

#include <cmath>

#include "track/IsoTime.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

// Decimal digits, at least one, then an optional fraction; false for anything else.
bool Seconds(std::string_view text, double& value) {
  // Written before the checks, so it may hold a partial number when the answer is false.
  value = 0;
  size_t at = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = value * 10 + (text[at++] - '0');
  }
  if (at == 0) return false;
  if (at == text.size()) return true;
  if (text[at++] != '.' || at == text.size()) return false;
  double scale = 1;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    scale /= 10;
    value += (text[at] - '0') * scale;
  }
  return true;
}

// Two digits below 60.
bool Sixty(std::string_view text, double& value) {
  if (text.size() != 2 || text[0] < '0' || text[0] > '5' || text[1] < '0' || text[1] > '9') {
    return false;
  }
  value = (text[0] - '0') * 10 + (text[1] - '0');
  return true;
}

// A number without colons may be of any size: "90" is 90 seconds. With colons, `leading` gathers
// the whole minutes: "1:02:03" gives 1 * 60 + 2 = 62, then 62 * 60 + 3 = 3723 seconds.
std::optional<double> OffsetSeconds(std::string_view text) {
  const size_t colon1 = text.find(':');
  double seconds = 0;
  if (colon1 == std::string_view::npos) {
    if (!Seconds(text, seconds)) return std::nullopt;
    return seconds;
  }
  const size_t colon2 = text.find(':', colon1 + 1);
  std::string_view lead = text.substr(0, colon1);
  if (lead.empty() || lead.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  double leading = 0, minutes = 0;
  Seconds(lead, leading);
  std::string_view rest = text.substr(colon1 + 1);
  if (colon2 != std::string_view::npos) {
    if (!Sixty(text.substr(colon1 + 1, colon2 - colon1 - 1), minutes)) return std::nullopt;
    leading = leading * 60 + minutes;
    rest = text.substr(colon2 + 1);
  }
  // The seconds: two digits below 60, then an optional fraction.
  double unused = 0;
  // Sixty checks the first two characters and the test of the third refuses "075" or one more
  // colon; Seconds then reads the whole part again, with its fraction.
  if (!Sixty(rest.substr(0, 2), unused) || (rest.size() > 2 && rest[2] != '.') ||
      !Seconds(rest, seconds)) {
    return std::nullopt;
  }
  return leading * 60 + seconds;
}

}  // namespace

std::optional<TrackMark> ParseTrackMark(std::string_view text) {
  if (!text.empty() && text[0] == '+') {
    const std::optional<double> seconds = OffsetSeconds(text.substr(1));
    // Several hundred digits overflow to infinity, which is refused here.
    if (!seconds || !std::isfinite(*seconds)) return std::nullopt;
    return TrackMark{true, *seconds};
  }
  const std::optional<IsoMoment> moment = ParseIsoMoment(text);
  if (!moment) return std::nullopt;
  return TrackMark{false, moment->time};
}

DayNumberTime MarkTime(const TrackMark& mark, DayNumberTime firstUtc) {
  return mark.offset ? firstUtc + mark.value / kSecondsPerDay : mark.value;
}

DayNumberTime PointUtc(const SourcePoint& point, const TimeZoneRule* zone) {
  const DayNumberTime time = point.point.time;
  // Times that are not finite or lie beyond 1e7 days come back unconverted, which keeps the cast
  // to a 64-bit integer below within range.
  if (point.utcTime || !zone || !std::isfinite(time) || std::fabs(time) > 1e7) return time;
  // The zone conversion takes whole seconds, so the fraction is set aside and added back. Rounding
  // down keeps it from 0 to below 1 before day 0 too: -0.5 seconds split into -1 and 0.5.
  const double seconds = std::floor(time * kSecondsPerDay);
  const int64_t local = static_cast<int64_t>(seconds);
  const double within = time * kSecondsPerDay - seconds;
  return (static_cast<double>(UtcFromLocalSeconds(local, *zone)) + within) / kSecondsPerDay;
}
