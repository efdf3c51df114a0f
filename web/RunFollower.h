#pragma once
// What a page needs of one run, in the run's own thread: the points read (a tap), the
// standard-form sentences sent (a sink), and the end of each point's cycle (an observer), made
// into events for the hub. An observer the host had already is told everything as before.
#include <cstdint>
#include <string>
#include <vector>

#include "run/PointTap.h"
#include "run/ReplayEngine.h"
#include "run/SentenceSink.h"
#include "web/EventHub.h"

class RunFollower : public SentenceSink, public ReplayObserver, public PointTap {
 public:
  explicit RunFollower(EventHub& hub) : hub_(hub) {}

  // A new run: its points of the track (0: not known), its pace's words, the observer to
  // hand on to, and its run event, told to the pages once the run reads or sends anything (a
  // run refused before it began, as the window refuses a Start with no map, is never told).
  // An unpaced run waits for the pages that fall behind (see EventHub::WaitForRoom).
  void Start(int64_t total, std::string pace, ReplayObserver* next, bool unpaced,
             std::string runEvent);
  // The run ended; `finished`: it went to its end, even if it sent nothing. A run that was never
  // told and did not finish leaves the pages as they were.
  void End(bool finished, std::string endEvent);

  bool Wants(SentenceForm form) const override { return form == SentenceForm::Standard; }
  void Send(const SentenceTexts& sentence, SentenceKind kind) override;
  void PointDone(int64_t pointInPass) override;
  void Jumped() override;
  void PointRead(const TrackPoint& point) override;

 private:
  EventHub& hub_;
  int64_t total_ = 0;
  std::string pace_;
  ReplayObserver* next_ = nullptr;
  bool unpaced_ = false;
  std::vector<std::string> cycle_;  // the sentences of the point not yet done
  std::string runEvent_;            // not yet told
  bool told_ = false;

  void Tell();
};
