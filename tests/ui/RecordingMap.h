#pragma once
// A moving map that records the calls it gets and can act when a sentence arrives, so that a
// test schedules clicks at points of a replay.
#include <functional>
#include <string>
#include <vector>

#include "run/MovingMapApi.h"

class RecordingMap : public MovingMapApi {
 public:
  int32_t APIsetTimeout(int32_t timeout) override {
    calls.push_back("APIsetTimeout(" + std::to_string(timeout) + ")");
    return 0;
  }
  int32_t FindAqm() override {
    calls.push_back("FindAqm");
    return findResult;
  }
  int32_t StopMM() override {
    calls.push_back("StopMM");
    return 0;
  }
  int32_t StartMMapi() override {
    calls.push_back("StartMMapi");
    return 0;
  }
  int32_t SendMMstring(const char* sentence) override {
    calls.push_back(sentence);
    sentences.push_back(sentence);
    if (onSentence) onSentence(sentences.size(), sentence);
    return 0;
  }

  int32_t findResult = 0;  // what FindAqm answers: 0 when the map is running
  std::vector<std::string> calls;
  std::vector<std::string> sentences;
  // Called with the sentence's number (from 1) and its text.
  std::function<void(size_t, const std::string&)> onSentence;
};
