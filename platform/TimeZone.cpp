#include "platform/TimeZone.h"

namespace {

constexpr int64_t kSecondsPerDay = 86400;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int64_t UtcFromLocalSeconds(int64_t localSeconds, const TimeZoneRule& zone) {
  // Offsets stay well within a day, so these two lie on either side of any change that matters.
  const int32_t before = zone.OffsetAtUtc(localSeconds - kSecondsPerDay);
  const int32_t after = zone.OffsetAtUtc(localSeconds + kSecondsPerDay);
  if (before == after) return localSeconds - before;
  const bool beforeFits = zone.OffsetAtUtc(localSeconds - before) == before;
  const bool afterFits = zone.OffsetAtUtc(localSeconds - after) == after;
  // Neither fits in a gap, both in an overlap: the offset of before the change in both cases.
  return afterFits && !beforeFits ? localSeconds - after : localSeconds - before;
}

std::optional<int32_t> ParseUtcOffset(std::string_view text) {
  if (text.size() != 6 || (text[0] != '+' && text[0] != '-') || text[3] != ':') return {};
  if (!IsDigit(text[1]) || !IsDigit(text[2]) || !IsDigit(text[4]) || !IsDigit(text[5])) return {};
  const int hours = (text[1] - '0') * 10 + (text[2] - '0');
  const int minutes = (text[4] - '0') * 10 + (text[5] - '0');
  if (hours > 23 || minutes > 59) return {};
  const int32_t seconds = hours * 3600 + minutes * 60;
  return text[0] == '-' ? -seconds : seconds;
}
