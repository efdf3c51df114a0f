#pragma once
// The moving map for the length of a run: find it, restart its API mode, and leave it in its
// normal mode again.
#include <cstdint>

#include "outputs/MovingMapApi.h"
#include "run/RunTimer.h"

// What a host says when a run to the map is refused.
inline constexpr char kMapNotRunning[] = "Aquilmap must be running";
inline constexpr char kNoTrackFile[] = "Select an Aquilmap Track file first";

class MapSession {
 public:
  explicit MapSession(MovingMapApi& map) : map_(map) {}

  // Whether the map answers, within the API's short time-out.
  bool Find();
  // Ends the map's API mode, gives it the pause it needs, and starts the mode afresh. False when
  // a newer run took over in the pause: the mode is then that run's.
  bool Restart(RunTimer& timer);
  // Leaves the map in its normal mode.
  void Stop() { map_.StopMM(); }

 private:
  MovingMapApi& map_;
};
