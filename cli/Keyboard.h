#pragma once
// The keys of the terminal on standard input, read while a paced replay waits: the terminal's
// bytes as each system gives them (platform/TerminalKeys.h), made keys by one decoder.
#include <functional>
#include <memory>
#include <string>

#include "cli/Keys.h"
#include "run/ReplayHost.h"

// A message pump whose messages are keys: the waits of the run wake on a key as on Ctrl-C.
class Keyboard : public MessagePump {
 public:
  // Tells `onKey` of every key read, from within ProcessMessages.
  explicit Keyboard(std::function<void(Key)> onKey) : onKey_(std::move(onKey)) {}

 protected:
  void Tell(Key key) { onKey_(key); }

 private:
  std::function<void(Key)> onKey_;
};

// The keyboard, when standard input is a terminal (a console on Windows) that this process may
// read now (in the foreground) and the track is not read from it; else none.
std::unique_ptr<Keyboard> OpenKeyboard(const std::string& trackFile,
                                       std::function<void(Key)> onKey);
