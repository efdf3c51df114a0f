#include "forms/Application.h"

#include <algorithm>
#include <exception>

#include "forms/Forms.h"
#include "forms/MessageBoxes.h"
#include "platform/Exceptions.h"
#include "platform/ProgramPath.h"

namespace {

constexpr char kWindowClass[] = "TrailcastApplication";

void RegisterWindowClass(WNDPROC proc) {
  WNDCLASSA cls = {};
  cls.lpfnWndProc = proc;
  cls.hInstance = GetModuleHandleA(nullptr);
  cls.lpszClassName = kWindowClass;
  // Registering twice (a second application object in tests) fails harmlessly.
  RegisterClassA(&cls);
}

// The part of a path after its last backslash or colon.
std::string FileNamePart(const std::string& path) {
  size_t cut = path.find_last_of("\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

TApplication gDefaultApplication;

}  // namespace

TApplication* Application = &gDefaultApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // The forms go first: their windows and components may still talk to this object.
  DestroyComponents();
  if (handle_) DestroyWindow(handle_);
}

void TApplication::Initialize() { Handle(); }

void TApplication::AdoptForm(TForm* form) {
  if (mainForm_) return;
  form->Handle();
  mainForm_ = form;
}

void TApplication::FormGone(TForm* form) {
  if (mainForm_ == form) mainForm_ = nullptr;
}

void TApplication::Run() {
  if (mainForm_) mainForm_->Show();
  while (!terminated_) {
    if (!ProcessMessage()) WaitMessage();
  }
}

bool TApplication::ProcessMessage() {
  MSG msg;
  if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  if (mainForm_ && mainForm_->FormStyle() == TFormStyle::fsMDIForm &&
      TranslateMDISysAccel(mainForm_->ClientHandle(), &msg)) {
    return true;
  }
  // Tab and the arrow keys move the focus between a form's controls.
  HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
  if (root && TForm::FromHandle(root) && IsDialogMessageA(root, &msg)) return true;
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

void TApplication::WaitForMessage(uint32_t ms) {
  MsgWaitForMultipleObjectsEx(0, nullptr, ms, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException() {
  try {
    try {
      throw;
    } catch (const Exception& e) {
      ShowException(e.Message());
    } catch (const std::exception& e) {
      ShowException(e.what());
    } catch (...) {
      ShowException("Unknown exception");
    }
  } catch (...) {
    // Showing the error failed as well (no memory for the text): nothing more can be told.
  }
}

void TApplication::ShowException(const std::string& message) {
  ShowMessageBox({ModalOwner(), ErrorBoxText(message), Title(), MB_ICONSTOP | MB_OK, false});
}

HWND TApplication::Handle() {
  if (!handle_) {
    RegisterWindowClass(&WindowProc);
    // A hidden top-level window rather than a message-only one: the hooks see the system's
    // broadcasts too, which reach top-level windows only.
    handle_ = CreateWindowExA(0, kWindowClass, Title().c_str(), WS_POPUP, 0, 0, 0, 0, nullptr,
                              nullptr, GetModuleHandleA(nullptr), this);
  }
  return handle_;
}

void TApplication::HookMainWindow(TApplicationHook* hook) {
  if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) hooks_.push_back(hook);
}

void TApplication::UnhookMainWindow(TApplicationHook* hook) {
  hooks_.erase(std::remove(hooks_.begin(), hooks_.end(), hook), hooks_.end());
}

LRESULT CALLBACK TApplication::WindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TApplication*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (!self) return DefWindowProcA(window, msg, wParam, lParam);
  if (msg == WM_NCDESTROY) self->handle_ = nullptr;
  return GuardedWindowMessage(
      [&] { return self->HandleWindowMessage(window, msg, wParam, lParam); });
}

LRESULT TApplication::HandleWindowMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  TMessage message{msg, wParam, lParam, 0};
  // A hook may take itself or another off the list while it runs.
  const std::vector<TApplicationHook*> hooks = hooks_;
  for (TApplicationHook* hook : hooks) {
    if (std::find(hooks_.begin(), hooks_.end(), hook) == hooks_.end()) continue;
    if (hook->ApplicationHook(message)) return message.Result;
  }
  return DefWindowProcA(window, msg, wParam, lParam);
}

TForm* TApplication::MainForm() const { return mainForm_; }

HWND TApplication::ModalOwner() const {
  if (HWND active = GetActiveWindow()) return active;
  if (mainForm_ && mainForm_->HandleAllocated()) return mainForm_->Handle();
  return nullptr;
}

std::string TApplication::ExeName() const { return ProgramPath(); }

std::string TApplication::Title() const { return ApplicationTitle(ExeName()); }

std::string ApplicationTitle(const std::string& exePath) {
  std::string title = FileNamePart(exePath);
  title = title.substr(0, title.find('.'));
  if (title.size() > 1) CharLowerBuffA(title.data() + 1, static_cast<DWORD>(title.size() - 1));
  return title;
}
