#include "nmea/ReceiverFix.h"

#include <cmath>

namespace {

constexpr long kMostDopHundredths = 9999;

}  // namespace

void AppendPaddedNumber(std::string& text, int value, int digits) {
  // Built from the end in a buffer of its own and appended at once: a cycle writes a hundred of
  // these small numbers.
  char buffer[24];
  char* const end = buffer + sizeof buffer;
  char* start = end;
  unsigned rest = static_cast<unsigned>(value);
  do {
    *--start = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest > 0);
  while (end - start < digits && start > buffer) *--start = '0';
  text.append(start, end);
}

void AppendDopText(std::string& text, double dop) {
  long hundredths = std::isfinite(dop) ? std::lround(std::fmin(dop, 100.0) * 100) : 0;
  if (!std::isfinite(dop) || hundredths > kMostDopHundredths) hundredths = kMostDopHundredths;
  if (hundredths < 0) hundredths = 0;
  AppendPaddedNumber(text, static_cast<int>(hundredths / 100), 1);
  text += '.';
  AppendPaddedNumber(text, static_cast<int>(hundredths % 100), 2);
}

void AppendAddress(std::string& text, std::string_view talker, std::string_view name) {
  text += '$';
  text += talker;
  text += name;
  text += ',';
}
