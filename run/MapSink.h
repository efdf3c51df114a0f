#pragma once
// The moving map as an output: every sentence through its API library. The library's answers
// are not read: the map shows what it can.
#include "run/MovingMapApi.h"
#include "run/SentenceSink.h"

class MapSink : public SentenceSink {
 public:
  explicit MapSink(MovingMapApi& map) : map_(map) {}
  void Send(const std::string& sentence, SentenceKind) override {
    map_.SendMMstring(sentence.c_str());
  }

 private:
  MovingMapApi& map_;
};
