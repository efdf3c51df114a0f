#pragma once
// A moment of a track as a user names it: a UTC time, or an offset into the track from its first
// point's time. How a replay's start, end and outages are given.
#include <optional>
#include <string_view>

#include "platform/TimeZone.h"
#include "track/PointSource.h"

struct TrackMark {
  bool offset = false;  // seconds after the first point; else a UTC day number
  double value = 0;
};

// "2024-06-15T08:00:00Z" (any ISO 8601 moment; one without a zone is UTC), or an offset after a
// "+": seconds ("+90", "+90.5"), minutes and seconds ("+1:30"), or hours, minutes and seconds
// ("+1:02:03"); minutes and seconds after a colon have two digits below 60, the last part may
// have a fraction. Nothing for any other text.
std::optional<TrackMark> ParseTrackMark(std::string_view text);

// Moments closer than this (half a millisecond, in days) are the same moment: a day number holds
// a time only to a microsecond or so, and a mark's end is to take the point stamped at it.
inline constexpr double kSameMomentDays = 0.5e-3 / 86400;

// The UTC day number a mark names in a track whose first point is at `firstUtc`.
DayNumberTime MarkTime(const TrackMark& mark, DayNumberTime firstUtc);

// A point's time as a UTC day number: as it is when the source says it is UTC, else the track's
// local time moved by `zone` (none: taken as UTC).
DayNumberTime PointUtc(const SourcePoint& point, const TimeZoneRule* zone);
