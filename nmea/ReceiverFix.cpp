#include "nmea/ReceiverFix.h"

#include <cmath>

namespace {

constexpr long kMostDopHundredths = 9999;

}  // namespace

void AppendPaddedNumber(std::string& text, int value, int digits) {
  char buffer[12];
  int length = 0;
  do {
    buffer[length++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  for (int i = length; i < digits; ++i) text += '0';
  while (length > 0) text += buffer[--length];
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
