#pragma once
// How many points a track file holds, read quickly without converting any number: for a
// progress line that says how much is left.
#include <cstdint>
#include <string>

// Raises EInOutError as a replay of the file would.
int64_t CountTrackPoints(const std::string& path);
