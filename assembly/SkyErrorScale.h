#pragma once
// A receiver's position error grows and shrinks with the geometry of the satellites it uses: the
// noise asked for is its spread at a dilution of 1, scaled at every fix by the HDOP (north and
// east) and the VDOP (up) of the sky the receiver sees there, the same sky its GGA and GSA
// report. Where the sky gives no dilution (fewer than four satellites above the mask) the error
// is that of the worst geometry a receiver still reports, kMostErrorScale.
#include "platform/TimeZone.h"
#include "track/NoisySource.h"

inline constexpr double kMostErrorScale = 20;

// `zone`: the zone the track's local times were recorded in; none: the times are UTC.
ErrorScaleAt SkyErrorScale(const TimeZoneRule* zone, double maskDegrees);
