#include "cli/Progress.h"

namespace {

constexpr uint32_t kRedrawMs = 250;

std::string Clock(uint64_t ms) {
  const uint64_t seconds = ms / 1000;
  char text[32];
  std::snprintf(text, sizeof text, "%02llu:%02llu:%02llu",
                static_cast<unsigned long long>(seconds / 3600),
                static_cast<unsigned long long>(seconds / 60 % 60),
                static_cast<unsigned long long>(seconds % 60));
  return text;
}

}  // namespace

std::string ProgressText(int64_t done, int64_t total, int pass, uint32_t elapsedMs,
                         const std::string& state, std::optional<uint32_t> runningMs) {
  std::string text = std::to_string(done);
  if (total > 0) {
    text += "/" + std::to_string(total) + " points " + std::to_string(done * 100 / total) + "%";
  } else {
    text += " points";
  }
  if (pass > 1) text += ", pass " + std::to_string(pass);
  text += ", " + Clock(elapsedMs) + " elapsed";
  if (total > 0 && done > 0 && done <= total) {
    const double msPerPoint =
        static_cast<double>(runningMs.value_or(elapsedMs)) / static_cast<double>(done);
    text += ", " + Clock(static_cast<uint64_t>(msPerPoint * static_cast<double>(total - done))) +
            " left";
  }
  if (!state.empty()) text += ", " + state;
  return text;
}

void ProgressLine::Done(const Epoch& epoch) {
  const int64_t pointInPass = epoch.pointInPass;
  if (pointInPass == 0) return;  // a log's epoch without a fix: no point of the track
  if (pointInPass < last_ && !jumped_) ++pass_;
  jumped_ = false;
  last_ = pointInPass;
  const uint32_t now = ticks_.Now();
  if (drawn_ && now - drawnAt_ < kRedrawMs) return;
  drawnAt_ = now;
  Draw(pointInPass);
}

void ProgressLine::SetPaused(bool paused) {
  if (paused == paused_) return;
  const uint32_t now = ticks_.Now();
  if (paused) {
    pausedAt_ = now;
  } else {
    pausedMs_ += now - pausedAt_;
  }
  paused_ = paused;
}

void ProgressLine::Draw(int64_t done) {
  const uint32_t now = ticks_.Now();
  const uint32_t elapsed = now - start_;
  const uint32_t running = elapsed - pausedMs_ - (paused_ ? now - pausedAt_ : 0);
  std::string text =
      ProgressText(done, total_, pass_, elapsed, state_ ? state_() : std::string(), running);
  // Blanks over the rest of a longer line drawn before.
  const size_t length = text.size();
  if (text.size() < width_) text.append(width_ - text.size(), ' ');
  width_ = length;
  std::fprintf(out_, "\r%s", text.c_str());
  std::fflush(out_);
  drawn_ = true;
}

void ProgressLine::Finish() {
  if (!drawn_) return;
  Draw(last_);
  std::fputc('\n', out_);
  std::fflush(out_);
}
