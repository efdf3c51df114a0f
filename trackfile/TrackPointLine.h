#pragma once
// A line of the track file as a point: its position, altitude and time stamp.
#include <string_view>

#include "platform/Clock.h"
#include "track/PointSource.h"

// The track file's header: lines read past without looking at them.
inline constexpr int kTrackHeaderLines = 6;

// Reads the line's point. A line without latitude or longitude (a blank line after the last
// point, say) holds none: the answer is false and `point` is left as it was. A missing altitude
// is kMissingField; the clock stands in for a missing time stamp, as PointTime says. Raises what
// PointTime raises for a broken stamp.
bool ReadTrackPoint(std::string_view line, LocalClock& clock, SourcePoint& point);

// Whether a track line holds a point (latitude and longitude present), as ReadTrackPoint decides
// it, without reading any number.
bool HoldsPoint(std::string_view line);
