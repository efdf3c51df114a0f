#include "run/Pacing.h"

#include "platform/Convert.h"
#include "trackfile/Blanks.h"

namespace {
constexpr int32_t kBlankDelay = 500;
}  // namespace

int32_t ReplayDelay(const std::string& delayText) {
  return IsBlank(delayText) ? kBlankDelay : StrToInt(delayText);
}

void FixedDelayPacing::BetweenSentences(uint32_t rmcAt, RunTimer& timer) {
  timer.WaitSince(rmcAt, kBetweenSentences);
}

void FixedDelayPacing::AfterLine(std::optional<uint32_t> lastSentAt, RunTimer& timer) {
  const int32_t ms = delayMs_();
  if (lastSentAt) {
    timer.WaitSince(*lastSentAt, ms);
  } else {
    timer.Wait(ms);
  }
}
