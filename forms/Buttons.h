/*
 * The caption goes through the base control's text storage, so it outlives a re-creation of the
 * form's window; OnClick may stay unset.
 */
#pragma once
// Push buttons with a click event.
#include <functional>
#include <string>

#include "forms/Controls.h"

class TBitBtn : public TControl {
 public:
  TBitBtn(TForm* parent, int left, int top, int width, int height, const std::string& caption);

  std::string Caption() const { return ControlText(); }
  void SetCaption(const std::string& caption) { SetControlText(caption); }

  std::function<void(TObject*)> OnClick;

 protected:
  void Command(WORD notification) override;
};
