#pragma once
// The moving map as an output: every sentence of its form through its API library. The library's
// answers are not read: the map shows what it can.
#include "outputs/MovingMapApi.h"
#include "outputs/SentenceOutput.h"

class MapOutput : public SentenceOutput {
 public:
  explicit MapOutput(MovingMapApi& map, SentenceForm form = SentenceForm::Map)
      : SentenceOutput(form), map_(map) {}

 protected:
  void Sentence(const std::string& text, SentenceKind) override { map_.SendMMstring(text.c_str()); }

 private:
  MovingMapApi& map_;
};
