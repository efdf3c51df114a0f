#pragma once
// The keys that steer a paced replay from a terminal, and what they do to it: space pauses and
// resumes, + and - make it twice as fast or half as fast, the arrows jump in track time (right
// and left 10 s, up and down a minute), q ends it as Ctrl-C does.
#include <cstdint>
#include <optional>
#include <string>

#include "run/RunSteering.h"

enum class Key { Pause, Faster, Slower, Forward, Back, ForwardMore, BackMore, Quit };

// The key a terminal's bytes spell, byte by byte: arrows come as ESC [ A..D (or ESC O A..D); any
// other escape sequence, and any other byte, is no key of ours.
class KeyDecoder {
 public:
  std::optional<Key> Take(char byte);

 private:
  enum class State { Plain, Escape, Sequence } state_ = State::Plain;
};

// A key's jump in track time, in seconds; 0 for the keys that jump nowhere.
double JumpSeconds(Key key);

// What the keys asked of the run so far. The pace the replay was chosen with is either the
// recorded one with its factor or the fixed delay; `canGoBack`: the track can be read again
// from its start (a regular file), without which the keys that jump back do nothing.
class KeySteering : public RunSteering {
 public:
  KeySteering(std::optional<double> recordedFactor, int32_t delayMs, bool canGoBack)
      : factor_(recordedFactor), delayMs_(delayMs), canGoBack_(canGoBack) {}

  // Every key but Quit, which the caller turns into the stop Ctrl-C asks for.
  void Press(Key key);
  bool Paused() const { return paused_; }
  // What the progress line says of it: "speed 2x" or "delay 250 ms", then ", paused".
  std::string StateText() const;

  double SpeedScale() override { return scale_; }
  double JumpAsked() override { return jump_; }
  void JumpMade() override { jump_ = 0; }

 private:
  std::optional<double> factor_;
  int32_t delayMs_;
  bool canGoBack_;
  bool paused_ = false;
  double scale_ = 1;
  double jump_ = 0;
};
