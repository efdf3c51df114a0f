#pragma once
// A moving map that records every call it gets: what, when, with what answer and how long it
// took. On its own it answers like a running map (FindAqm as told); put in front of another map
// (the real library) it forwards each call and records that map's answers. Calls are stamped
// with the test's clock, virtual time for the run tests.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "outputs/MovingMapApi.h"

struct RecordingMapOptions {
  MovingMapApi* forwardTo = nullptr;  // the map that answers; none: the recording map answers
  std::function<uint32_t()> clock{};  // stamps each call; none: every call at 0
};

class RecordingMap : public MovingMapApi {
 public:
  struct Call {
    std::string what;  // "APIsetTimeout(200)", "FindAqm", "StopMM", "StartMMapi", or the sentence
    int32_t result;
    uint32_t at;                     // the clock when the call came
    std::chrono::milliseconds took;  // real time the answer took
  };

  RecordingMap() = default;
  explicit RecordingMap(RecordingMapOptions options) : options_(std::move(options)) {}

  int32_t APIsetTimeout(int32_t timeout) override;
  int32_t FindAqm() override;
  int32_t StopMM() override;
  int32_t StartMMapi() override;
  int32_t SendMMstring(const char* sentence) override;

  std::vector<std::string> Names() const;
  std::vector<Call> Sentences() const;  // the calls of SendMMstring
  std::vector<std::string> SentenceTexts() const;

  int32_t findResult = 0;  // what FindAqm answers, without a map to forward to: 0 when running
  std::vector<Call> calls;
  // Called after each sentence with its number among the recorded calls (from 1) and its text;
  // a test acts at points of a replay here (clicks, a map that goes away, time passing).
  std::function<void(size_t, const std::string&)> onSentence;

 private:
  int32_t Record(std::string what, const std::function<int32_t(MovingMapApi&)>& forward,
                 int32_t answer);

  RecordingMapOptions options_;
  size_t counted_ = 0;    // calls looked at for sentences
  size_t sentences_ = 0;  // sentences among them
};
