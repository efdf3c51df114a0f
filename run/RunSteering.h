#pragma once
// What a user may ask of a running replay besides pause and stop: a faster or slower pace, and
// jumps in track time. The command line's keys ask it; the window has none, and a run without
// steering goes exactly as chosen.

class RunSteering {
 public:
  virtual ~RunSteering() = default;
  // How many times as fast as chosen the replay goes now: 1, 2, 0.5... At the recorded pace the
  // factor is multiplied by it, at the fixed delay the delay divided by it.
  virtual double SpeedScale() = 0;
  // The jump in track time asked for and not made yet, in seconds (back when negative); 0: none.
  virtual double JumpAsked() = 0;
  // The jump asked for is made: JumpAsked answers 0 until the next one.
  virtual void JumpMade() = 0;
};
