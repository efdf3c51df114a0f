// The console on standard input as a keyboard: no line input, no echo; its input handle, which
// is signalled while input events wait, is waited on together with Ctrl-C's event.
#include <windows.h>

#include <cctype>

#include "cli/Interrupt.h"
#include "cli/Keyboard.h"
#include "cli/win32/InterruptEvent.h"

namespace {

// Turns console input events into keys. WaitForMessage only sleeps until something is there;
// ProcessMessages then reads it. The constructor changes the console's mode and the destructor
// puts the old one back.
class ConsoleKeyboard : public Keyboard {
 public:
  ConsoleKeyboard(HANDLE in, DWORD mode, std::function<void(Key)> onKey)
      : Keyboard(std::move(onKey)), in_(in), saved_(mode) {
    // Ctrl-C stays a signal (processed input).
    SetConsoleMode(in_, (mode | ENABLE_PROCESSED_INPUT) & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  }
  ~ConsoleKeyboard() override { SetConsoleMode(in_, saved_); }

  void ProcessMessages() override {
    DWORD waiting = 0;
    // Counting first keeps ReadConsoleInputW from blocking on an empty queue. With 20 events
    // waiting, the loop reads 16, then 4. Events that are no keys must be removed too, or the
    // handle stays signalled and the next wait returns at once.
    while (GetNumberOfConsoleInputEvents(in_, &waiting) && waiting > 0) {
      INPUT_RECORD records[16];
      DWORD got = 0;
      if (!ReadConsoleInputW(in_, records, 16, &got) || got == 0) return;
      for (DWORD i = 0; i < got; ++i) Take(records[i]);
    }
  }

  void WaitForMessage(uint32_t ms) override {
    if (InterruptRequested()) return;
    HANDLE handles[2] = {in_, InterruptEvent()};
    // Without the interrupt event only the console is waited on, the first handle.
    WaitForMultipleObjects(handles[1] ? 2 : 1, handles, FALSE, ms);
  }

 private:
  void Take(const INPUT_RECORD& record) {
    // Releases are skipped, so a press counts once; a key held down repeats as further presses.
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return;
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    switch (key.wVirtualKeyCode) {
      case VK_RIGHT:
        return Tell(Key::Forward);
      case VK_LEFT:
        return Tell(Key::Back);
      case VK_UP:
        return Tell(Key::ForwardMore);
      case VK_DOWN:
        return Tell(Key::BackMore);
      // These two are the numeric keypad's; plus and minus elsewhere reach the decoder as
      // characters.
      case VK_ADD:
        return Tell(Key::Faster);
      case VK_SUBTRACT:
        return Tell(Key::Slower);
      default:
        break;
    }
    const WCHAR c = key.uChar.UnicodeChar;
    // Keys such as Shift carry character 0. Only ASCII passes, so the narrowing cast loses
    // nothing.
    if (c > 0 && c < 0x7f && c != 0x1b) {
      if (const std::optional<Key> k = decoder_.Take(static_cast<char>(c))) Tell(*k);
    }
  }

  HANDLE in_;
  DWORD saved_;
  KeyDecoder decoder_;
};

bool IsConsoleName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "CONIN$" || upper == "CON";
}

}  // namespace

std::unique_ptr<Keyboard> OpenKeyboard(const std::string& trackFile,
                                       std::function<void(Key)> onKey) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails for a pipe or a file, so redirected input gives no keyboard.
  if (in == nullptr || in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) return nullptr;
  // The track itself comes from the console, and reading keys would take its input.
  if (IsConsoleName(trackFile)) return nullptr;
  return std::make_unique<ConsoleKeyboard>(in, mode, std::move(onKey));
}
