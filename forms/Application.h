#pragma once
// The application object: creates the main form, runs the message loop, shows errors that
// leave a handler, and keeps a hidden window of its own whose messages a hook list sees first.
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "forms/Component.h"

struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

// Something that sees every message of the application's own window before the application
// handles it; answering true means it was handled.
class TApplicationHook {
 public:
  virtual ~TApplicationHook() = default;
  virtual bool ApplicationHook(TMessage& message) = 0;
};

class TForm;

// Owns the forms created through CreateForm and frees them when it goes.
class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Creates the application's own window.
  void Initialize();

  // Creates a form owned by the application, passing `args` after the owner. The first form
  // created this way becomes the main form.
  template <class T, class... Args>
  void CreateForm(T*& reference, Args&&... args) {
    T* form = new T(this, std::forward<Args>(args)...);
    reference = form;
    AdoptForm(form);
  }

  // Shows the main form, then dispatches messages until termination is requested.
  void Run();
  // Dispatches every pending message of the thread. A quit message is not dispatched: it is
  // recorded as the request to terminate.
  void ProcessMessages();
  // Blocks until input may be waiting or `ms` milliseconds have passed.
  void WaitForMessage(uint32_t ms);
  // Asks the message loop to end (posts the quit message).
  void Terminate();
  bool Terminated() const { return terminated_; }

  // Shows the exception being handled in the error box; call it only inside a catch block.
  void HandleException();
  // The error box: the message (see ErrorBoxText) with a stop icon and one "OK" button.
  void ShowException(const std::string& message);

  // The application's own hidden window.
  HWND Handle();
  void HookMainWindow(TApplicationHook* hook);
  void UnhookMainWindow(TApplicationHook* hook);

  TForm* MainForm() const;
  // The window a modal box should belong to: the active window, else the main form's.
  HWND ModalOwner() const;
  // The executable's full path, and the default title made from its file name.
  std::string ExeName() const;
  std::string Title() const;

 private:
  friend class TForm;
  static LRESULT CALLBACK WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
  void AdoptForm(TForm* form);
  void FormGone(TForm* form);
  // Takes one message off the queue and handles it; false when there was none.
  bool ProcessMessage();

  HWND handle_ = nullptr;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  std::vector<TApplicationHook*> hooks_;
};

// The default title for an executable: its file name without the directory, cut at the first
// ".", every letter after the first in lower case ("C:\\Bin\\TRAILCAST.EXE" gives "Trailcast").
std::string ApplicationTitle(const std::string& exePath);

// The one application object of the process (tests may point it at one of their own).
extern TApplication* Application;

// The boundary of a window procedure: no exception may unwind into the system's code that
// called it. One that leaves `handle` is shown in the error box and the message answered with 0.
template <class F>
LRESULT GuardedWindowMessage(F&& handle) noexcept {
  try {
    return handle();
  } catch (...) {
    Application->HandleException();
    return 0;
  }
}

// Runs `action`; an exception that leaves it is shown in the error box and goes no further.
template <class F>
void RunGuarded(F&& action) noexcept {
  try {
    action();
  } catch (...) {
    Application->HandleException();
  }
}
