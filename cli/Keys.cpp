/*
 * Turns terminal bytes into keys, and keys into a pause, a pace scale and a pending jump.
 * KeyDecoder remembers its place in an escape sequence between calls, so it needs the bytes in
 * order. KeySteering::Press() changes the state that StateText() and the RunSteering overrides
 * report.
 */
#include "cli/Keys.h"

#include <cstdio>

#include "run/Pacing.h"

namespace {
constexpr char kEscape = 0x1b;
// The scale stays within 1/1024 and 1024 times the pace chosen.
constexpr double kLeastScale = 1.0 / 1024, kMostScale = 1024;
}  // namespace

std::optional<Key> KeyDecoder::Take(char byte) {
  switch (state_) {
    case State::Escape:
      // The byte after ESC is used up whatever it is: ESC q does not quit.
      state_ = byte == '[' || byte == 'O' ? State::Sequence : State::Plain;
      if (byte == kEscape) state_ = State::Escape;
      return std::nullopt;
    case State::Sequence:
      // Parameters and intermediates (digits, ';') go on; a final byte ends the sequence.
      if (byte >= 0x20 && byte < 0x40) return std::nullopt;
      // Reset first, since every case below returns. ESC [ 1 ; 5 C skips "1;5" and gives Forward.
      state_ = State::Plain;
      switch (byte) {
        case 'A':
          return Key::ForwardMore;
        case 'B':
          return Key::BackMore;
        case 'C':
          return Key::Forward;
        case 'D':
          return Key::Back;
        default:
          return std::nullopt;
      }
    case State::Plain:
      break;
  }
  switch (byte) {
    case kEscape:
      state_ = State::Escape;
      return std::nullopt;
    case ' ':
      return Key::Pause;
    case '+':
    case '=':
      return Key::Faster;
    case '-':
    case '_':
      return Key::Slower;
    case 'q':
    case 'Q':
      return Key::Quit;
    default:
      return std::nullopt;
  }
}

double JumpSeconds(Key key) {
  switch (key) {
    case Key::Forward:
      return 10;
    case Key::Back:
      return -10;
    case Key::ForwardMore:
      return 60;
    case Key::BackMore:
      return -60;
    default:
      return 0;
  }
}

void KeySteering::Press(Key key) {
  switch (key) {
    case Key::Pause:
      paused_ = !paused_;
      return;
    case Key::Faster:
      // Doubling and halving are exact: ten presses take 1 to 1024, and an eleventh changes
      // nothing.
      if (scale_ < kMostScale) scale_ *= 2;
      return;
    case Key::Slower:
      if (scale_ > kLeastScale) scale_ /= 2;
      return;
    default: {
      const double seconds = JumpSeconds(key);
      if (seconds < 0 && !canGoBack_) return;
      // Jumps add up until JumpMade() clears them: right, right, down asks for 10 + 10 - 60 = -40
      // s.
      jump_ += seconds;
      return;
    }
  }
}

std::string KeySteering::StateText() const {
  char text[64];
  if (factor_) {
    std::snprintf(text, sizeof text, "speed %gx", *factor_ * scale_);
  } else {
    std::snprintf(text, sizeof text, "delay %d ms", ScaledDelay(delayMs_, scale_));
  }
  std::string state = text;
  if (paused_) state += ", paused";
  return state;
}
