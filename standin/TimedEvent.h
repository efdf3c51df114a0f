#pragma once
// A line of the stand-in map's times file: when a call arrived, on the high-resolution counter,
// so that the pace of a replay can be measured from the map's side.
#include <cstdint>
#include <string>
#include <string_view>

// "<milliseconds> <event>": the counter reading in milliseconds with three decimals (cut, not
// rounded), a blank, the event as the log has it. countsPerSecond is the counter's rate, above 0.
std::string TimedEvent(int64_t counts, int64_t countsPerSecond, std::string_view event);
