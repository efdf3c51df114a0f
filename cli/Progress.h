#pragma once
// One status line on a terminal while a paced replay runs: points sent of the total, percent,
// time elapsed and time left at the pace so far, redrawn at most four times a second.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/Clock.h"
#include "run/ReplayEngine.h"

// The line's text; `total` 0 when the number of points is not known.
std::string ProgressText(int64_t done, int64_t total, int pass, uint32_t elapsedMs);

class ProgressLine : public ReplayObserver {
 public:
  ProgressLine(std::FILE* terminal, int64_t total, TickCounter& ticks)
      : out_(terminal), total_(total), ticks_(ticks), start_(ticks.Now()) {}
  void PointDone(int64_t pointInPass) override;
  // Leaves the last state on its line and moves below it.
  void Finish();

 private:
  void Draw(int64_t done);

  std::FILE* out_;
  int64_t total_;
  TickCounter& ticks_;
  uint32_t start_;
  uint32_t drawnAt_ = 0;
  bool drawn_ = false;
  int pass_ = 1;
  int64_t last_ = 0;
  size_t width_ = 0;
};
