/*
 * Each API method hands Record its name, a way to forward the call and an answer of its own;
 * Record picks between the two, then appends the call to the shared list. SendMMstring also counts
 * sentences and tells the test's callback. The query methods filter that same list, so clearing it
 * empties their results too.
 */
#include "tests/support/RecordingMap.h"

#include <algorithm>

int32_t RecordingMap::Record(std::string what, const std::function<int32_t(MovingMapApi&)>& forward,
                             int32_t answer) {
  // Taken before the call is forwarded, so the stamp is the moment of arrival even if the clock
  // moves while the other map answers. The duration uses the real clock instead.
  const uint32_t at = options_.clock ? options_.clock() : 0;
  const auto start = std::chrono::steady_clock::now();
  // The given answer counts only without a map behind this one; findResult, too, is ignored when
  // forwarding.
  const int32_t result = options_.forwardTo ? forward(*options_.forwardTo) : answer;
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  calls.push_back({std::move(what), result, at, took});
  return result;
}

int32_t RecordingMap::APIsetTimeout(int32_t timeout) {
  return Record(
      "APIsetTimeout(" + std::to_string(timeout) + ")",
      [&](MovingMapApi& map) { return map.APIsetTimeout(timeout); }, 0);
}

int32_t RecordingMap::FindAqm() {
  return Record(
      "FindAqm", [](MovingMapApi& map) { return map.FindAqm(); }, findResult);
}

int32_t RecordingMap::StopMM() {
  return Record(
      "StopMM", [](MovingMapApi& map) { return map.StopMM(); }, 0);
}

int32_t RecordingMap::StartMMapi() {
  return Record(
      "StartMMapi", [](MovingMapApi& map) { return map.StartMMapi(); }, 0);
}

int32_t RecordingMap::SendMMstring(const char* sentence) {
  const int32_t result = Record(
      sentence, [&](MovingMapApi& map) { return map.SendMMstring(sentence); }, 0);
  // Counted on from where the last call left off (a test may have cleared the calls meanwhile),
  // so a replay of many points stays linear.
  if (calls.size() < counted_) counted_ = sentences_ = 0;
  // Looks only at calls added since the last sentence: after FindAqm, StartMMapi and one sentence
  // counted_ is 3 and sentences_ is 1, so the next sentence examines one call. A sentence is
  // recognised by its leading '$'.
  for (; counted_ < calls.size(); ++counted_) {
    if (calls[counted_].what.starts_with('$')) ++sentences_;
  }
  // Runs after the call is recorded and counted, so the callback finds this sentence in calls and
  // may clear them.
  if (onSentence) onSentence(sentences_, sentence);
  return result;
}

std::vector<std::string> RecordingMap::Names() const {
  std::vector<std::string> names;
  for (const Call& call : calls) names.push_back(call.what);
  return names;
}

std::vector<RecordingMap::Call> RecordingMap::Sentences() const {
  std::vector<Call> sent;
  std::copy_if(calls.begin(), calls.end(), std::back_inserter(sent),
               [](const Call& call) { return call.what.starts_with('$'); });
  return sent;
}

std::vector<std::string> RecordingMap::SentenceTexts() const {
  std::vector<std::string> texts;
  for (const Call& call : Sentences()) texts.push_back(call.what);
  return texts;
}
