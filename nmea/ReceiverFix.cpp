#include "nmea/ReceiverFix.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr long kMostDopHundredths = 9999;

}  // namespace

void AppendPaddedNumber(std::string& text, int value, int digits) {
  if (value >= 0 && value < 100 && digits <= 2) {
    // Most of a cycle's numbers: a PRN, an elevation, a count.
    const char pair[2] = {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
    const bool one = digits < 2 && value < 10;
    text.append(pair + (one ? 1 : 0), one ? 1 : 2);
    return;
  }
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

int DopHundredths(double dop) {
  long hundredths = std::isfinite(dop) ? std::lround(std::fmin(dop, 100.0) * 100) : 0;
  if (!std::isfinite(dop) || hundredths > kMostDopHundredths) hundredths = kMostDopHundredths;
  if (hundredths < 0) hundredths = 0;
  return static_cast<int>(hundredths);
}

void AppendDopText(std::string& text, double dop) {
  const int hundredths = DopHundredths(dop);
  AppendPaddedNumber(text, hundredths / 100, 1);
  text += '.';
  AppendPaddedNumber(text, hundredths % 100, 2);
}

void AppendAddress(std::string& text, std::string_view talker, std::string_view name) {
  char address[8] = {'$'};
  const size_t talkerSize = std::min<size_t>(talker.size(), 2);
  const size_t nameSize = std::min<size_t>(name.size(), 3);
  talker.copy(address + 1, talkerSize);
  name.copy(address + 1 + talkerSize, nameSize);
  address[1 + talkerSize + nameSize] = ',';
  text.append(address, 2 + talkerSize + nameSize);
}
