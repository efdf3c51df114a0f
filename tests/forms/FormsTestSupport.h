#pragma once
// What the window tests share: an application object of their own, message boxes answered and
// recorded instead of shown, and the text of a window.
#include <windows.h>

#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/MessageBoxes.h"

// A fresh application object for one test, put in the global's place and taken out again.
// Messages a test left behind (timers, a quit message) are drained so the next test starts clean.
class ApplicationScope {
 public:
  ApplicationScope() : previous_(Application) { Application = &application_; }
  ~ApplicationScope() {
    application_.DestroyComponents();
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    Application = previous_;
  }
  ApplicationScope(const ApplicationScope&) = delete;
  ApplicationScope& operator=(const ApplicationScope&) = delete;

  TApplication& operator*() { return application_; }
  TApplication* operator->() { return &application_; }

 private:
  TApplication* previous_;
  TApplication application_;
};

// Records every message box and answers it with OK.
class MessageBoxRecorder {
 public:
  MessageBoxRecorder() {
    previous_ = SetMessageBoxHandler([this](const MessageBoxRequest& request) {
      boxes.push_back(request);
      return IDOK;
    });
  }
  ~MessageBoxRecorder() { SetMessageBoxHandler(std::move(previous_)); }
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& box : boxes) texts.push_back(box.text);
    return texts;
  }

  std::vector<MessageBoxRequest> boxes;

 private:
  MessageBoxHandler previous_;
};

inline std::string WindowTextOf(HWND window) {
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}
