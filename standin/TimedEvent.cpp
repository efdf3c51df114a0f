#include "standin/TimedEvent.h"

std::string TimedEvent(int64_t counts, int64_t countsPerSecond, std::string_view event) {
  // Whole seconds and the rest apart: counts * 1000000 would overflow after a few days of uptime.
  const int64_t seconds = counts / countsPerSecond;
  const int64_t micros = counts % countsPerSecond * 1000000 / countsPerSecond;
  const int64_t fraction = micros % 1000;
  std::string text = std::to_string(seconds * 1000 + micros / 1000);
  text += '.';
  text += static_cast<char>('0' + fraction / 100);
  text += static_cast<char>('0' + fraction / 10 % 10);
  text += static_cast<char>('0' + fraction % 10);
  text += ' ';
  text += event;
  return text;
}
