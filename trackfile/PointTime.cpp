#include "trackfile/PointTime.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/Convert.h"
#include "platform/Exceptions.h"
#include "track/DayNumber.h"
#include "trackfile/ParseDecimal.h"
#include "trackfile/TrackFields.h"

namespace {

// The decoded pieces are unsigned 16-bit values: "-1" is 65535, and 65535 + 1 is 0.
using Piece = uint16_t;

// Characters [start, start + length) of the text, as many of them as there are.
std::string_view Part(std::string_view text, size_t start, size_t length) {
  return start < text.size() ? text.substr(start, length) : std::string_view();
}

Piece IntegerPiece(std::string_view text, size_t start) {
  return static_cast<Piece>(StrToInt(Part(text, start, 2)));
}

// Rounded half to even, as the stored 16-bit value.
Piece WholeSeconds(double seconds) {
  // The default rounding mode goes to the nearest, ties to even.
  double whole = std::nearbyint(seconds);
  constexpr double kInt64Bound = 9223372036854775808.0;  // 2^63
  if (!(whole >= -kInt64Bound && whole < kInt64Bound)) throw EInvalidOp();
  return static_cast<Piece>(static_cast<int64_t>(whole));
}

double Today(LocalClock& clock) {
  LocalDateTime now = clock.Now();
  return EncodeDate(now.year, now.month, now.day);
}

}  // namespace

DayNumberTime PointTime(std::string_view line, LocalClock& clock) {
  bool fromClock;
  return PointTime(line, clock, fromClock);
}

DayNumberTime PointTime(std::string_view line, LocalClock& clock, bool& fromClock) {
  return PointTime(TrackLineFields(line), clock, fromClock);
}

DayNumberTime PointTime(const TrackLineFields& fields, LocalClock& clock, bool& fromClock) {
  fromClock = true;
  // NumberField never yields NaN itself, so NaN marks "use now"; the clock is read only then.
  const double kNoStamp = std::numeric_limits<double>::quiet_NaN();
  double stamp = NumberFieldOf(fields[5], kNoStamp);
  if (std::isnan(stamp)) return DayNumber(clock.Now());
  fromClock = false;
  if (stamp != 0) return stamp;

  std::string date = TextFieldOf(fields[6], "01");
  fromClock = date.size() != 6;
  if (fromClock) return DayNumber(clock.Now());
  Piece day = IntegerPiece(date, 0);
  Piece month = IntegerPiece(date, 2);
  Piece year = IntegerPiece(date, 4);
  if (year < 50) {
    year += 2000;
  } else if (year < 100) {
    year += 1900;
  }
  double dayNumber = IsValidDate(year, month, day) ? EncodeDate(year, month, day) : Today(clock);

  std::string time = TextFieldOf(fields[7], "010000");
  Piece hours = IntegerPiece(time, 0);
  Piece minutes = IntegerPiece(time, 2);
  Piece seconds = WholeSeconds(ParseDecimal(Part(time, 4, 250)));
  // Each carry runs once and in this order, setting the value to 0 rather than taking 60 off.
  if (seconds >= 60) {
    ++minutes;
    seconds = 0;
  }
  if (minutes >= 60) {
    ++hours;
    minutes = 0;
  }
  if (hours >= 24) {
    hours = 0;
    ++dayNumber;
  }
  return dayNumber + EncodeTime(hours, minutes, seconds, 0);
}
