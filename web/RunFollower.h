#pragma once
// What a page needs of one run, in the run's own thread, as an output of the run: the track's
// points as they are read, and each epoch sent (its fix, or a log's sentences sent as recorded),
// made into events for the hub. The run never waits for its pages: a paced one drops a page that
// falls behind, one without a pace is followed live (see EventHub). The fix's text, its sky and
// its sentences are made only when a page takes it; until then the follower keeps the latest
// fix as numbers, in storage it reuses. A run followed live with no page open hands the hub
// nothing but the points: it keeps the latest fix to itself, without the hub's lock, and tells
// it once a page is there (or at the end, for the pages that join later).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nmea/ReceiverChoice.h"
#include "run/Epoch.h"
#include "sky/Sky.h"
#include "web/EventHub.h"
#include "web/EventTexts.h"

class RunFollower : public EpochOutput, private FixSource {
 public:
  explicit RunFollower(EventHub& hub) : hub_(hub) {}

  // A new run: its points of the track (0: not known), its pace's words, the receiver's
  // sentences it sends, whether it has no pace of its own, and its run event, told to the pages
  // once the run reads or sends anything (a run refused before it began, as the window refuses
  // a Start with no map, is never told).
  void Start(int64_t total, std::string pace, const ReceiverChoice& receiver, bool unpaced,
             std::string runEvent);
  // The same, with the track's points counted meanwhile: `total` is asked once, under the
  // hub's lock when a page first needs the run or a fix (it may wait there for the count), or
  // at the end.
  void Start(std::function<int64_t()> total, const ReceiverChoice& receiver, bool unpaced,
             RunInfo run);
  // The run ended; `finished`: it went to its end, even if it sent nothing. A run that was never
  // told and did not finish leaves the pages as they were.
  void End(bool finished, std::string endEvent);

  // The fix alone: its sky and sentences are worked out when a page takes it, by the writers
  // of the standard form, even when another output has that form built (a copy of its texts
  // at every fix would cost more than writing them for the few fixes a page takes).
  bool WantsFix() const override { return true; }
  bool WantsTrack() const override { return true; }
  void Send(const Epoch& epoch, CyclePart part) override;
  void Done(const Epoch& epoch) override;
  void PointRead(int vessel, const TrackPoint& point) override;

 private:
  // What the fix event needs of an epoch.
  struct Latest {
    int64_t n = 0;
    bool hasFix = false;  // false: a log's point sent as recorded
    ReceiverFix fix;      // without its position's text or its sky: written when a page takes it
    SourcePoint read;
    std::vector<std::string> sentences;  // a log's point: the sentences sent
    size_t sentenceCount = 0;
  };

  EventHub& hub_;
  std::function<int64_t()> countTotal_;  // until asked
  int64_t total_ = 0;
  std::optional<RunInfo> run_;  // the run event's, made when a page needs it
  std::string pace_;
  ReceiverChoice receiver_;
  bool unpaced_ = false;
  std::string runEvent_;  // not yet told
  bool told_ = false;
  std::vector<MicroDegrees> points_;  // read, not yet handed to the hub
  Latest latest_;                     // the hub's latest fix; written only under the hub's lock
  // A run followed live while no page is open: its latest epoch, not yet the hub's.
  Latest held_;
  bool heldNewer_ = false;

  void Tell();
  // Whether the epoch has a fix to tell; then Keep writes it into `into`.
  static bool Tells(const Epoch& epoch);
  static void Keep(const Epoch& epoch, Latest& into);
  // `held_` becomes the hub's latest fix.
  void TellHeld();
  int64_t Total();
  std::string FixText() override;
};
