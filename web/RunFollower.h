#pragma once
// What a page needs of one run, in the run's own thread, as an output of the run: the track's
// points as they are read, and each epoch sent (its fix and its standard-form sentences), made
// into events for the hub.
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "nmea/ReceiverChoice.h"
#include "run/Epoch.h"
#include "web/EventHub.h"

// How long in all an unpaced run waits for its pages.
inline constexpr std::chrono::milliseconds kPageWaitBudget{10000};

class RunFollower : public EpochOutput {
 public:
  // `gaveUp` is called once in a run, when the run has waited `budget` in all for pages that
  // fell behind: they are dropped, and the run waits for none again.
  explicit RunFollower(EventHub& hub, std::function<void()> gaveUp = {},
                       std::chrono::milliseconds budget = kPageWaitBudget)
      : hub_(hub), gaveUp_(std::move(gaveUp)), budget_(budget) {}

  // A new run: its points of the track (0: not known), its pace's words, the receiver's
  // sentences it sends, and its run event, told to the pages once the run reads or sends
  // anything (a run refused before it began, as the window refuses a Start with no map, is
  // never told). An unpaced run waits for the pages that fall behind (see
  // EventHub::WaitForRoom), at most the budget in all.
  void Start(int64_t total, std::string pace, const ReceiverChoice& receiver, bool unpaced,
             std::string runEvent);
  // The run ended; `finished`: it went to its end, even if it sent nothing. A run that was never
  // told and did not finish leaves the pages as they were.
  void End(bool finished, std::string endEvent);

  bool Wants(SentenceForm form) const override { return form == SentenceForm::Standard; }
  bool WantsFix() const override { return true; }
  bool WantsTrack() const override { return true; }
  void Send(const Epoch& epoch, CyclePart part) override;
  void Done(const Epoch& epoch) override;
  void PointRead(int vessel, const TrackPoint& point) override;

 private:
  EventHub& hub_;
  const std::function<void()> gaveUp_;
  const std::chrono::milliseconds budget_;
  std::chrono::steady_clock::duration waitLeft_{};
  int64_t total_ = 0;
  std::string pace_;
  ReceiverChoice receiver_;
  bool unpaced_ = false;
  std::string runEvent_;  // not yet told
  bool told_ = false;

  void Tell();
  void WaitForPages();
};
