// The console on standard input as a keyboard: no line input, no echo; its input handle, which
// is signalled while input events wait, is waited on together with Ctrl-C's event.
#include <windows.h>

#include <cctype>

#include "platform/Interrupt.h"
#include "platform/TerminalKeys.h"
#include "platform/win32/InterruptEvent.h"

namespace {

class ConsoleKeys : public TerminalKeys {
 public:
  ConsoleKeys(HANDLE in, DWORD mode) : in_(in), saved_(mode) {
    // Ctrl-C stays a signal (processed input).
    SetConsoleMode(in_, (mode | ENABLE_PROCESSED_INPUT) & ~(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT));
  }
  ~ConsoleKeys() override { SetConsoleMode(in_, saved_); }

  std::string Read() override {
    std::string bytes;
    DWORD waiting = 0;
    while (GetNumberOfConsoleInputEvents(in_, &waiting) && waiting > 0) {
      INPUT_RECORD records[16];
      DWORD got = 0;
      if (!ReadConsoleInputW(in_, records, 16, &got) || got == 0) break;
      for (DWORD i = 0; i < got; ++i) bytes += Spelled(records[i]);
    }
    return bytes;
  }

  void Wait(uint32_t ms) override {
    if (InterruptRequested()) return;
    HANDLE handles[2] = {in_, InterruptEvent()};
    WaitForMultipleObjects(handles[1] ? 2 : 1, handles, FALSE, ms);
  }

 private:
  // A key press as a terminal spells it. The console's own escape key is left out, so the
  // only escape sequences are the arrows' spelled here, each whole.
  static std::string Spelled(const INPUT_RECORD& record) {
    if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) return {};
    const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    switch (key.wVirtualKeyCode) {
      case VK_UP:
        return "\x1b[A";
      case VK_DOWN:
        return "\x1b[B";
      case VK_RIGHT:
        return "\x1b[C";
      case VK_LEFT:
        return "\x1b[D";
      case VK_ADD:
        return "+";
      case VK_SUBTRACT:
        return "-";
      default:
        break;
    }
    const WCHAR c = key.uChar.UnicodeChar;
    if (c > 0 && c < 0x7f && c != 0x1b) return std::string(1, static_cast<char>(c));
    return {};
  }

  HANDLE in_;
  DWORD saved_;
};

bool IsConsoleName(const std::string& name) {
  std::string upper;
  for (char c : name) upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "CONIN$" || upper == "CON";
}

}  // namespace

std::unique_ptr<TerminalKeys> OpenTerminalKeys(const std::string& trackFile) {
  HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (in == nullptr || in == INVALID_HANDLE_VALUE || !GetConsoleMode(in, &mode)) return nullptr;
  if (IsConsoleName(trackFile)) return nullptr;
  return std::make_unique<ConsoleKeys>(in, mode);
}
