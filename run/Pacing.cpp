#include "run/Pacing.h"

#include <cmath>
#include <cstdint>

#include "platform/Blanks.h"
#include "platform/Convert.h"

namespace {
constexpr int32_t kBlankDelay = 500;
}  // namespace

int32_t ReplayDelay(const std::string& delayText) {
  return IsBlank(delayText) ? kBlankDelay : StrToInt(delayText);
}

void FixedDelayPacing::BetweenSentences(uint32_t rmcAt, RunTimer& timer) {
  timer.WaitSince(rmcAt, kBetweenSentences);
}

int32_t ScaledDelay(int32_t ms, double scale) {
  if (ms <= 0) return 0;
  const double scaled = std::round(ms / scale);
  // Clamped before the cast, which is undefined beyond int32_t; 500 ms at scale 2 gives 250.
  return scaled >= INT32_MAX ? INT32_MAX : static_cast<int32_t>(scaled);
}

void FixedDelayPacing::AfterLine(std::optional<uint32_t> lastSentAt, RunTimer& timer) {
  if (steering_ && control_) {
    SteeredWait(lastSentAt.value_or(timer.Now()), timer);
    return;
  }
  const int32_t ms = delayMs_();
  if (lastSentAt) {
    timer.WaitSince(*lastSentAt, ms);
  } else {
    timer.Wait(ms);
  }
}

void FixedDelayPacing::SteeredWait(uint32_t start, RunTimer& timer) {
  for (;;) {
    const double scale = steering_->SpeedScale();
    const auto asked = [this, scale] {
      return control_->StopRequested() || control_->Paused() || steering_->JumpAsked() != 0 ||
             steering_->SpeedScale() != scale;
    };
    timer.WaitSinceUnless(start, ScaledDelay(delayMs_(), scale), asked);
    if (control_->StopRequested() || timer.Superseded() || steering_->JumpAsked() != 0) return;
    if (control_->Paused()) {
      // Moving the start by the time held keeps the pause out of the delay.
      start += timer.HoldWhilePaused(*control_, steering_);
      continue;
    }
    // A new speed keeps the same start: 200 ms into a 500 ms delay, doubling the scale from 1
    // leaves 50 ms.
    if (steering_->SpeedScale() == scale) return;  // waited out
  }
}
