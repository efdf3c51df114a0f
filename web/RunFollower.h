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

  // A new run: its points of the track (0: not known), its pace's words and the observer to
  // hand on to. An unpaced run waits for the pages that fall behind (see EventHub::WaitForRoom).
  void Start(int64_t total, std::string pace, ReplayObserver* next, bool unpaced);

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
};
