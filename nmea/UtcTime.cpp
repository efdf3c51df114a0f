#include "nmea/UtcTime.h"

#include <cmath>
#include <cstdint>

namespace {

constexpr int64_t kSecondsPerDay = 86400;
constexpr double kHundredthsPerDay = 8640000.0;
// 1 January 0001 and 1 January 10000 as day numbers.
constexpr double kFirstDay = -693593;
constexpr double kEndDay = 2958466;
// 1 March 0000 as a day number, the start of the 400-year cycles counted below.
constexpr int64_t kCycleStartDay = -693899;

int64_t FloorDiv(int64_t a, int64_t b) { return a / b - (a % b != 0 && (a < 0) != (b < 0)); }

// The sign of x * kHundredthsPerDay - product, worked out exactly: Dekker's product splits x into
// two halves of 26 bits, whose products with the constant (15 significant bits) are exact.
int SignOfProductError(double x, double product) {
  constexpr double kSplitter = 134217729.0;  // 2^27 + 1
  const double scaled = kSplitter * x;
  const double high = scaled - (scaled - x);
  const double low = x - high;
  const double error = (high * kHundredthsPerDay - product) + low * kHundredthsPerDay;
  return (error > 0) - (error < 0);
}

// The stamp in hundredths of a second, rounded from its exact value to the nearest (a half to
// even). The double product can land on a half where the exact one lies just beside it: only
// then does the exact product decide.
int64_t RoundedHundredths(double local) {
  const double product = local * kHundredthsPerDay;
  // The default rounding mode goes to the nearest, ties to even.
  double rounded = std::nearbyint(product);
  if (std::fabs(product - rounded) == 0.5) {
    const int side = SignOfProductError(local, product);
    if (side != 0) rounded = std::floor(product) + (side > 0 ? 1 : 0);
  }
  return static_cast<int64_t>(rounded);
}

// Years counted from March, so the leap day comes last in each year.
void CivilFromDayNumber(int64_t dayNumber, UtcTime& utc) {
  const int64_t days = dayNumber - kCycleStartDay;
  const int64_t era = FloorDiv(days, 146097);
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra =
      (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
  utc.day = static_cast<int>(dayOfYear - (153 * shiftedMonth + 2) / 5 + 1);
  utc.month = static_cast<int>(shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9);
  utc.year = static_cast<int>(yearOfEra + era * 400 + (utc.month <= 2));
}

UtcTime FromUtcHundredths(int64_t seconds, int hundredths) {
  UtcTime utc;
  const int64_t day = FloorDiv(seconds, kSecondsPerDay);
  if (day < kFirstDay || day >= kEndDay) return utc;
  const int64_t secondOfDay = seconds - day * kSecondsPerDay;
  CivilFromDayNumber(day, utc);
  utc.hour = static_cast<int>(secondOfDay / 3600);
  utc.minute = static_cast<int>(secondOfDay / 60 % 60);
  utc.second = static_cast<int>(secondOfDay % 60);
  utc.hundredths = hundredths;
  utc.known = true;
  return utc;
}

char* TwoDigits(char* out, int value) {
  out[0] = static_cast<char>('0' + value / 10);
  out[1] = static_cast<char>('0' + value % 10);
  return out + 2;
}

}  // namespace

UtcTime UtcFromLocal(DayNumberTime local, const TimeZoneRule& zone) {
  // Also false for NaN; a day on either side leaves room for the offset.
  if (!(local >= kFirstDay - 1 && local < kEndDay + 1)) return {};
  const int64_t total = RoundedHundredths(local);
  const int64_t localSeconds = FloorDiv(total, 100);
  const int hundredths = static_cast<int>(total - localSeconds * 100);
  return FromUtcHundredths(UtcFromLocalSeconds(localSeconds, zone), hundredths);
}

UtcTime UtcFromClock(UtcClock& clock) {
  const UtcDateTime now = clock.Now();
  return {true,     now.year,   now.month,  now.day,
          now.hour, now.minute, now.second, now.millisecond / 10};
}

char* WriteUtcTimeText(char* out, const UtcTime& utc) {
  if (!utc.known) return out;
  out = TwoDigits(out, utc.hour);
  out = TwoDigits(out, utc.minute);
  out = TwoDigits(out, utc.second);
  *out++ = '.';
  return TwoDigits(out, utc.hundredths);
}

char* WriteUtcDateText(char* out, const UtcTime& utc) {
  if (!utc.known) return out;
  return TwoDigits(TwoDigits(TwoDigits(out, utc.day), utc.month), utc.year % 100);
}

void AppendUtcTimeText(std::string& text, const UtcTime& utc) {
  // Built apart and appended once: character by character costs a capacity check each.
  char buffer[9];
  text.append(buffer, WriteUtcTimeText(buffer, utc));
}

void AppendUtcDateText(std::string& text, const UtcTime& utc) {
  char buffer[6];
  text.append(buffer, WriteUtcDateText(buffer, utc));
}
