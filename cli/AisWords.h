#pragma once
// The other vessels as the command line names them: each --ais FILE a vessel, the options after
// it (--ais-mmsi, --ais-name, --ais-class, --ais-type, --ais-track, --ais-speed) its own, up to
// the next --ais. Paths are never split: a Windows path's colon is part of it.
#include <string>
#include <utility>
#include <vector>

#include "traffic/TargetChoice.h"

// The vessels' options as given, each with its value, in the command line's order; the rest of
// the command line left out. `ownMmsi` is --ais-own's text, if given. Raises Exception naming the
// option (and the vessel's file) for a value that cannot be taken: an MMSI that is not 9 digits or
// is given twice, a name AIS cannot carry, an option before any --ais.
TrafficChoice TrafficOfWords(const std::vector<std::pair<std::string, std::string>>& words,
                             const std::string* ownMmsi);
