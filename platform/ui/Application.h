#pragma once
// The application object: creates the main form, runs the message loop, shows errors that
// leave a handler, and keeps a hidden window of its own whose messages a hook list sees first.
#include <windows.h>

#include <string>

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

class TApplication {
 public:
  // The application's own hidden window.
  HWND Handle();
  void HookMainWindow(TApplicationHook* hook);
  void UnhookMainWindow(TApplicationHook* hook);

  TForm* MainForm() const;
  // The executable's full path, and the default title made from its file name.
  std::string ExeName() const;
  std::string Title() const;
};

// The one application object of the process.
extern TApplication* Application;
