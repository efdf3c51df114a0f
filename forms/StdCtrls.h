#pragma once
// Labels and single-line edit boxes.
#include <string>

#include "forms/Controls.h"

// A label sizes itself to its caption in the form's font, so that a font wider than the
// layout's never cuts its text short.
class TLabel : public TControl {
 public:
  TLabel(TForm* parent, int left, int top, int width, int height, const std::string& caption);

  std::string Caption() const { return ControlText(); }
  void SetCaption(const std::string& caption);

 protected:
  void HandleCreated() override { AdjustSize(); }

 private:
  void AdjustSize();
};

class TEdit : public TControl {
 public:
  TEdit(TForm* parent, int left, int top, int width, int height, const std::string& text = "");

  std::string Text() const { return ControlText(); }
  void SetText(const std::string& text) { SetControlText(text); }
  // Read-only: the text can be selected and copied but not typed into.
  void SetReadOnly(bool readOnly);

 protected:
  int BackgroundColour() const override { return COLOR_WINDOW; }
};
