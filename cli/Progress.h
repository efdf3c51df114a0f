#pragma once
// One status line on a terminal while a paced replay runs: points sent of the total, percent,
// time elapsed and time left at the pace so far, redrawn at most four times a second; with keys
// that steer the run, their state (the speed, paused) as well, redrawn at once when it changes.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "run/Epoch.h"

// The line's text; `total` 0 when the number of points is not known; `state` what the keys set,
// if anything; `runningMs` the part of the time elapsed that the run was not paused (all of it
// when not given), from which the time left is reckoned.
std::string ProgressText(int64_t done, int64_t total, int pass, uint32_t elapsedMs,
                         const std::string& state = {},
                         std::optional<uint32_t> runningMs = std::nullopt);

class ProgressLine : public EpochOutput {
 public:
  ProgressLine(std::FILE* terminal, int64_t total, TickCounter& ticks)
      : out_(terminal), total_(total), ticks_(ticks), start_(ticks.Now()) {}
  void Done(const Epoch& epoch) override;
  void Jumped() override { jumped_ = true; }
  // Where the keys' state comes from.
  void ShowState(std::function<std::string()> state) { state_ = std::move(state); }
  // The run is paused, or goes on again: a pause is no part of the pace the time left is
  // reckoned at.
  void SetPaused(bool paused);
  // Draws the line now: the keys' state changed.
  void Redraw() { Draw(last_); }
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
  bool jumped_ = false;
  bool paused_ = false;
  uint32_t pausedAt_ = 0;
  uint32_t pausedMs_ =
      0;  // in the pauses that ended  // a point counted lower than the last is no new pass
  size_t width_ = 0;
  std::function<std::string()> state_;
};
