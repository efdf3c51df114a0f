/*
 * Keeps a control's state in its creation parameters and mirrors it to a child window while there
 * is one. The form drives that window's life: it calls CreateHandle once its own window exists and
 * ParentHandleGoing just before that window goes, so text, bounds and the enabled state reach the
 * next window.
 */
#include "forms/Controls.h"

#include "forms/Forms.h"
#include "platform/Exceptions.h"

TControl::TControl(TForm* parent, TControlParams params)
    : TComponent(parent), parent_(parent), params_(std::move(params)) {
  if (parent_->HandleAllocated()) CreateHandle();
}

TControl::~TControl() {
  if (handle_) DestroyWindow(handle_);
}

void TControl::CreateHandle() {
  handle_ = CreateWindowExA(params_.exStyle, params_.className, params_.text.c_str(),
                            params_.style | WS_CHILD | (enabled_ ? 0 : WS_DISABLED), params_.left,
                            params_.top, params_.width, params_.height, parent_->Handle(), nullptr,
                            GetModuleHandleA(nullptr), nullptr);
  if (!handle_) throw Exception("Error creating window");
  SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(parent_->Font().Get()), FALSE);
  HandleCreated();
}

void TControl::ParentHandleGoing() {
  if (!handle_) return;
  // Read while the window can still answer, since the user may have edited the text. The window
  // itself is destroyed with its parent.
  params_.text = ControlText();
  handle_ = nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
  params_.left = left;
  params_.top = top;
  params_.width = width;
  params_.height = height;
  if (handle_) MoveWindow(handle_, left, top, width, height, TRUE);
}

void TControl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (handle_) EnableWindow(handle_, enabled);
}

std::string TControl::ControlText() const {
  if (!handle_) return params_.text;
  // One byte more for the terminator; the resize then trims to the count really copied, as the
  // reported length may be too large.
  std::string text(static_cast<size_t>(GetWindowTextLengthA(handle_)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(handle_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void TControl::SetControlText(const std::string& text) {
  params_.text = text;
  if (handle_) SetWindowTextA(handle_, text.c_str());
}

void TControl::SetStyleBit(DWORD bit, bool on) {
  params_.style = on ? params_.style | bit : params_.style & ~bit;
}

void TControl::Command(WORD) {}
