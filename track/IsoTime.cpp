/*
 * Reads a moment from left to right with a Cursor and returns it as a day number. The Cursor moves
 * forward as each part is taken and never goes back, so the parts are tried in the order they are
 * written: date, time, fraction, zone. The ranges are checked before EncodeDate runs, and text
 * left over at the end rejects the whole.
 */
#include "track/IsoTime.h"

#include "track/DayNumber.h"

namespace {

constexpr double kSecondsPerDay = 86400.0;

class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  bool AtEnd() const { return at_ == text_.size(); }
  // The NUL given at the end matches no digit, sign or letter asked for, so callers need no length
  // check.
  char Peek() const { return AtEnd() ? '\0' : text_[at_]; }
  bool Take(char c) {
    if (Peek() != c) return false;
    ++at_;
    return true;
  }
  // Exactly `digits` decimal digits.
  bool Number(int digits, int& value) {
    value = 0;
    for (int i = 0; i < digits; ++i) {
      const char c = Peek();
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
      ++at_;
    }
    return true;
  }
  // The digits of a fraction, as a fraction.
  double Fraction() {
    double value = 0, scale = 1;
    while (Peek() >= '0' && Peek() <= '9') {
      scale /= 10;
      value += (text_[at_++] - '0') * scale;
    }
    return value;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
};

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::optional<IsoMoment> ParseIsoMoment(std::string_view text) {
  Cursor c(Trimmed(text));
  int year, month, day, hour, minute, second;
  if (!c.Number(4, year) || !c.Take('-') || !c.Number(2, month) || !c.Take('-') ||
      !c.Number(2, day) || !(c.Take('T') || c.Take('t') || c.Take(' ')) || !c.Number(2, hour) ||
      !c.Take(':') || !c.Number(2, minute) || !c.Take(':') || !c.Number(2, second)) {
    return std::nullopt;
  }
  double fraction = 0;
  if (c.Take('.') || c.Take(',')) {
    if (c.Peek() < '0' || c.Peek() > '9') return std::nullopt;
    fraction = c.Fraction();
  }
  // Number takes digits only, so no value is negative and upper limits are enough for the time of
  // day.
  if (!IsValidDate(year, month, day) || hour > 23 || minute > 59 || second > 59) {
    return std::nullopt;
  }
  IsoMoment moment;
  moment.time = EncodeDate(year, month, day) +
                (hour * 3600 + minute * 60 + second + fraction) / kSecondsPerDay;
  if (c.Take('Z') || c.Take('z')) {
    moment.zoned = true;
  } else if (c.Peek() == '+' || c.Peek() == '-') {
    // The comma steps over the minus before giving -1.
    const int sign = c.Take('+') ? 1 : (c.Take('-'), -1);
    int offsetHours = 0, offsetMinutes = 0;
    if (!c.Number(2, offsetHours)) return std::nullopt;
    if (c.Take(':')) {
      if (!c.Number(2, offsetMinutes)) return std::nullopt;
    } else if (!c.AtEnd() && !c.Number(2, offsetMinutes)) {
      return std::nullopt;
    }
    if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
    moment.zoned = true;
    // 12:00 at +02:00 loses 7200 s and becomes 10:00 UTC; at -05:00 it gains 18000 s and becomes
    // 17:00.
    moment.time -= sign * (offsetHours * 3600 + offsetMinutes * 60) / kSecondsPerDay;
  }
  if (!c.AtEnd()) return std::nullopt;
  return moment;
}
