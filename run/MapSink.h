#pragma once
// The moving map as an output: every sentence of its form through its API library. The library's
// answers are not read: the map shows what it can.
#include "run/MovingMapApi.h"
#include "run/SentenceSink.h"

class MapSink : public SentenceSink {
 public:
  explicit MapSink(MovingMapApi& map, SentenceForm form = SentenceForm::Map)
      : map_(map), form_(form) {}
  void Send(const SentenceTexts& sentence, SentenceKind) override {
    const std::string& text = sentence.In(form_);
    if (!text.empty()) map_.SendMMstring(text.c_str());
  }
  bool Wants(SentenceForm form) const override { return form == form_; }

 private:
  MovingMapApi& map_;
  SentenceForm form_;
};
