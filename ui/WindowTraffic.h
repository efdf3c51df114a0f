#pragma once
// The other vessels of a window's run, made as trailcast-cli makes them from `--ais FILE` alone:
// each chosen file one class A vessel of ship type 'other', MMSIs from kFirstDefaultMmsi on in
// the order the files were chosen, named after its file (its name without folder and extension,
// in AIS's alphabet), its first point at the replay's first (AisTime::Start).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "traffic/TargetChoice.h"
#include "traffic/Traffic.h"

TrafficChoice WindowTrafficChoice(const std::vector<std::string>& files);

// The vessels of `files`, each file read to its first timed point first: nothing when there are
// none. A file that cannot be used raises Exception naming it (Traffic::Check), before anything
// is sent. `stopRequested` is asked while a file is read, at the check and in the run.
std::unique_ptr<Traffic> CheckedWindowTraffic(const std::vector<std::string>& files,
                                              LocalClock& clock, const TimeZoneRule* zone,
                                              std::function<bool()> stopRequested);
