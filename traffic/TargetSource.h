#pragma once
// A vessel's track file opened as the replayed one is: its format told from its content, its
// track chosen, an untimed one driven at the vessel's speed.
#include <functional>
#include <memory>

#include "platform/Clock.h"
#include "track/PointSource.h"
#include "traffic/TargetChoice.h"

// Raises EInOutError when the file cannot be opened and Exception for one its format's reader
// refuses. `startUtc`: where a track driven at a speed starts (a UTC day number).
std::unique_ptr<PointSource> OpenTargetPoints(const TargetChoice& target, LocalClock& clock,
                                              DayNumberTime startUtc,
                                              std::function<bool()> stopRequested);
