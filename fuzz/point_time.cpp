// The time stamp of a track line on a clock pinned to one moment. Only the conversion error
// (with its message), the overflow and the invalid-operation error may leave. A result is
// finite: field 5 itself when that holds a number other than 0, the clock's moment when field 5
// is missing or out of range, and otherwise a date of years 1 to 9999 (or the day after) plus
// whole seconds.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "track/DayNumber.h"
#include "trackfile/PointTime.h"
#include "trackfile/TrackFields.h"

namespace {

// The last millisecond of a leap day, so that the clock's time of day is no whole second.
const LocalDateTime kNow{2024, 2, 29, 23, 59, 59, 999};
constexpr double kFirstDay = -693593;      // 1 January of year 1
constexpr double kDayAfterLast = 2958466;  // 1 January 10000

bool IsIntegerMessage(const std::string& message) {
  const std::string_view suffix = "' is not a valid integer value";
  if (message.size() < suffix.size() + 1 || message[0] != '\'') return false;
  if (!std::string_view(message).ends_with(suffix)) return false;
  return message.size() - suffix.size() - 1 <= 2;  // the pieces have two characters at most
}

void CheckStamp(std::string_view line, double stamp) {
  FUZZ_CHECK(std::isfinite(stamp), Printable(line));
  const double field5 = NumberField(line, 5, std::numeric_limits<double>::quiet_NaN());
  if (std::isnan(field5)) {
    FUZZ_CHECK(stamp == DayNumber(kNow), Printable(line) + " gives " + std::to_string(stamp));
    return;
  }
  if (field5 != 0) {
    FUZZ_CHECK(stamp == field5, Printable(line) + " gives " + std::to_string(stamp));
    return;
  }
  if (TextField(line, 6, "01").size() != 6) {
    FUZZ_CHECK(stamp == DayNumber(kNow), Printable(line) + " gives " + std::to_string(stamp));
    return;
  }
  FUZZ_CHECK(stamp >= kFirstDay && stamp < kDayAfterLast + 1,
             Printable(line) + " gives " + std::to_string(stamp));
  const double seconds = (stamp - std::floor(stamp)) * 86400;
  FUZZ_CHECK(std::fabs(seconds - std::round(seconds)) < 1e-3,
             Printable(line) + " gives " + std::to_string(seconds) + " s into the day");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  FixedLocalClock clock(kNow);
  try {
    CheckStamp(line, PointTime(line, clock));
  } catch (const EConvertError& error) {
    FUZZ_CHECK(IsIntegerMessage(error.Message()), Printable(error.Message()));
  } catch (const EOverflow&) {
  } catch (const EInvalidOp&) {
  }
  return 0;
}
