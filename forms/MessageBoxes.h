#pragma once
// The system message box as the rest of the program uses it: the simple message box, the error
// box, and a seam through which tests answer boxes instead of blocking on them.
#include <windows.h>

#include <functional>
#include <string>

struct MessageBoxRequest {
  HWND owner = nullptr;
  std::string text;
  std::string caption;
  UINT flags = MB_OK;
  bool centreOnScreen = false;  // rather than wherever the system would put the box
};

// Answers a box with the button's id (IDOK, ...).
using MessageBoxHandler = std::function<int(const MessageBoxRequest&)>;

// Puts a handler in the system's place; an empty one restores the system's. Answers the
// handler that was in place.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

int ShowMessageBox(const MessageBoxRequest& request);

// The simple message box: the text, one "OK" button, no icon, centred on the screen, captioned
// with the application's title.
void ShowMessage(const std::string& text);

// The error box's text: the message, with a full stop added when its last byte sorts after ".".
std::string ErrorBoxText(const std::string& message);
