#include "controller/MapSession.h"

namespace {
constexpr int32_t kMapTimeout = 200;
constexpr int32_t kRestartPause = 1000;
}  // namespace

bool MapSession::Find() {
  map_.APIsetTimeout(kMapTimeout);
  return map_.FindAqm() == 0;
}

bool MapSession::Restart(RunTimer& timer) {
  map_.StopMM();
  timer.Wait(kRestartPause);
  if (timer.Superseded()) return false;
  map_.StartMMapi();
  return true;
}
