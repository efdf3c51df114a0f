#pragma once
// The terminal on standard input (the console on Windows) read key by key. While it is open the
// terminal neither echoes nor edits lines (Ctrl-C and Ctrl-Z still act as signals); it gets its
// settings back when it closes, and on the way out of the program by a signal. Keys come as the
// bytes a terminal sends for them: an arrow as ESC [ A..D, the keypad's + and - as those
// characters, so one decoder reads both systems' keys.
#include <cstdint>
#include <memory>
#include <string>

class TerminalKeys {
 public:
  virtual ~TerminalKeys() = default;
  // The bytes of the keys that wait, read without blocking; none when nothing waits.
  virtual std::string Read() = 0;
  // Blocks until a key may wait, Ctrl-C came (platform/Interrupt.h) or `ms` milliseconds have
  // passed, whichever is first.
  virtual void Wait(uint32_t ms) = 0;
};

// The keys, when standard input is a terminal (a console on Windows) that this process may read
// now (in the foreground) and the track is not read from it; else none.
std::unique_ptr<TerminalKeys> OpenTerminalKeys(const std::string& trackFile);
