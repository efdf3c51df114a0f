#pragma once
// What the run refuses of the faults and the window of time, in the options' words.
#include <string>

#include "assembly/OutageCheck.h"
#include "assembly/TimeWindow.h"
#include "cli/Options.h"
#include "platform/Exceptions.h"

// "--outage FROM..TO: outside the track, whose points run from ... to ...".
std::string OutageOutsideWords(const CliOptions& options, const OutageOutside& outside);
// "--start-at ... is after --stop-at ... in this track".
std::string WindowReversedWords(const CliOptions& options);

// Runs `replay`, its refusals reworded.
template <class Replay>
auto WordingFaults(const CliOptions& options, Replay replay) {
  try {
    return replay();
  } catch (const OutageOutside& e) {
    throw Exception(OutageOutsideWords(options, e));
  } catch (const WindowReversed&) {
    throw Exception(WindowReversedWords(options));
  }
}
