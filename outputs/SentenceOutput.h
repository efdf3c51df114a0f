#pragma once
// An output of one sentence form, a sentence at a time: the moving map, the status line,
// standard output, the feeds. What each does with a sentence is its own; which sentences of an
// epoch it gets, in what order, is settled here once.
#include <string>

#include "run/Epoch.h"

class SentenceOutput : public EpochOutput {
 public:
  explicit SentenceOutput(SentenceForm form) : form_(form) {}

  bool Wants(SentenceForm form) const override { return Open() && form == form_; }
  void Send(const Epoch& epoch, CyclePart part) override {
    if (!Open()) return;
    epoch.ForEach(form_, part,
                  [this](const std::string& text, SentenceKind kind) { Sentence(text, kind); });
  }
  // Another vessel's report: its sentences, both parts at once, where the output carries them.
  void Traffic(const Epoch& epoch) override {
    if (!Open() || !CarriesTraffic()) return;
    const auto take = [this](const std::string& text, SentenceKind kind) { Sentence(text, kind); };
    epoch.ForEach(form_, CyclePart::BeforePause, take);
    epoch.ForEach(form_, CyclePart::AfterPause, take);
  }

 protected:
  // One whole sentence, "$" + body + "*" + checksum, without a line end.
  virtual void Sentence(const std::string& text, SentenceKind kind) = 0;
  // Whether it takes anything at all now (a server switched off takes nothing).
  virtual bool Open() const { return true; }
  // Whether other vessels' reports go out here too: on the feeds and standard output, not to the
  // moving map nor the status line.
  virtual bool CarriesTraffic() const { return false; }

  SentenceForm form_;
};
