/*
 * Feeds raw terminal bytes to KeyDecoder and key presses to KeySteering, and checks the keys,
 * speeds, jumps and progress text that come out. The two are tested apart: Decoded covers bytes to
 * keys, and the steering test presses keys directly.
 */
#include "cli/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/Progress.h"

namespace {

std::vector<Key> Decoded(const std::string& bytes) {
  // One decoder takes all the bytes because an arrow spans several Take calls; a fresh one for
  // each row keeps a half-read sequence from leaking into the next.
  KeyDecoder decoder;
  std::vector<Key> keys;
  for (char byte : bytes) {
    if (const std::optional<Key> key = decoder.Take(byte)) keys.push_back(*key);
  }
  return keys;
}

TEST(KeyDecoder, TellsTheKeysATerminalSends) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<Key> keys;
  };
  const Case cases[] = {
      {"plain keys",
       " +-q=_Q",
       {Key::Pause, Key::Faster, Key::Slower, Key::Quit, Key::Faster, Key::Slower, Key::Quit}},
      {"arrows",
       "\x1b[C\x1b[D\x1b[A\x1b[B",
       {Key::Forward, Key::Back, Key::ForwardMore, Key::BackMore}},
      {"arrows in the application mode", "\x1bOC\x1bOD", {Key::Forward, Key::Back}},
      // A modifier's parameters do not end the sequence; other sequences are no keys.
      {"a shifted arrow", "\x1b[1;2C", {Key::Forward}},
      {"function keys and the like", "\x1b[15~\x1b[H\x1bOP", {}},
      {"Escape twice, then an arrow", "\x1b\x1b[C", {Key::Forward}},
      {"other bytes", "abc\r\n\x01 ", {Key::Pause}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Decoded(c.bytes), c.keys) << c.what;
  }
}

TEST(KeySteering, SpeedJumpsAndWhatTheProgressLineSays) {
  KeySteering recorded(2.0, 1000, true);
  EXPECT_EQ(recorded.StateText(), "speed 2x");
  recorded.Press(Key::Faster);
  recorded.Press(Key::Faster);
  recorded.Press(Key::Pause);
  // Each Faster doubles the scale, so two give 4, and the text shows 2 x 4 = 8x, also while
  // paused.
  EXPECT_EQ(recorded.SpeedScale(), 4);
  EXPECT_EQ(recorded.StateText(), "speed 8x, paused");
  recorded.Press(Key::Pause);
  // Twelve presses bring 4 down to 1/1024; the other eight must change nothing.
  for (int i = 0; i < 20; ++i) recorded.Press(Key::Slower);
  EXPECT_EQ(recorded.SpeedScale(), 1.0 / 1024);  // no slower than that
  recorded.Press(Key::Forward);
  recorded.Press(Key::ForwardMore);
  recorded.Press(Key::Back);
  // Jumps add up until JumpMade: Forward and Back cancel, which leaves the 60 of ForwardMore.
  EXPECT_EQ(recorded.JumpAsked(), 60);
  recorded.JumpMade();
  EXPECT_EQ(recorded.JumpAsked(), 0);

  KeySteering delayed(std::nullopt, 500, false);
  delayed.Press(Key::Faster);
  EXPECT_EQ(delayed.StateText(), "delay 250 ms");
  delayed.Press(Key::BackMore);  // the track cannot be read again
  delayed.Press(Key::Back);
  EXPECT_EQ(delayed.JumpAsked(), 0);
  for (int i = 0; i < 20; ++i) delayed.Press(Key::Faster);
  EXPECT_EQ(delayed.SpeedScale(), 1024);
  // The delay is divided by the scale: 500 / 1024 is below 1 ms and shows as 0.
  EXPECT_EQ(delayed.StateText(), "delay 0 ms");

  EXPECT_EQ(ProgressText(5, 10, 1, 5000, "speed 2x, paused"),
            "5/10 points 50%, 00:00:05 elapsed, 00:00:05 left, speed 2x, paused");
}

}  // namespace
