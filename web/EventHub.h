#pragma once
// The run's events as every page gets them: each page has a queue of its own, bounded, filled by
// the run's thread under one mutex and emptied by the server's thread. A page that joins late
// gets the run, the track's points so far, the last fix and the end, if there was one; the points
// are kept once for all pages, in millionths of a degree (8 bytes a point), and a late page's
// share of them is written from there in batches, never copied into its queue.
// A run without a pace is followed live: its pages are never sent each fix, as no browser keeps
// up with a run that goes as fast as it can; each takes the line from the points held, in
// batches as it reads, and the fix that is latest at that moment once it has caught up with the
// line or a frame's time after the last it was sent. So the run never waits
// for its pages, and a page behind is only later to show the marker, never dropped for it.
// Other vessels' reports are sent as the fixes are: a paced run's every one; live, the latest of
// each vessel whose report is newer than the page was sent, with the fix, after the places of
// its reports the page missed (a trail event). The hub keeps each vessel's latest report and the
// places of its last kTrailPoints reports (a late page gets those), so its memory stays bounded.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "web/EventTexts.h"

// A page's queue may hold this many bytes of events not yet written; one further behind is
// dropped (its browser connects again and catches up).
inline constexpr size_t kPageBacklog = size_t(1) << 20;
// The most pages that follow at once: with their bounds, at most 128 MiB of queued events.
inline constexpr size_t kMaxPages = 128;
// How often a wait of the run's looks whether it is to stop.
inline constexpr std::chrono::milliseconds kStopLook{50};
// After a stop the way out waits this long at most for the pages to be sent the end: on this
// computer they take it in far less.
inline constexpr std::chrono::milliseconds kDrainAfterStop{250};
// The most points in one track event.
inline constexpr size_t kPointsPerEvent = 256;
// The places of each other vessel's last reports that are kept for its trail (as the page keeps).
inline constexpr size_t kTrailPoints = 2000;
// The most places of the vessels' trails a page is sent at once (a late page, a live one behind),
// shared among the vessels, the newest of each: some 200 kB, well within a page's backlog.
inline constexpr size_t kTrailCatchUp = 8192;

struct EventClient {
  struct Item {
    std::string text;
    bool catchUp = false;  // the points of run `run` from the client's cursor up to `upTo`
    bool live = false;     // a catch-up up to the last point held, then the latest fix
    size_t upTo = 0;
    uint64_t run = 0;
  };
  std::deque<Item> queue;
  size_t bytes = 0;   // of the texts queued
  size_t cursor = 0;  // the next point of a catch-up
  bool inFlight = false;
  bool waiting = false;  // told there was nothing: `wake` once there is
  bool dropped = false;
  uint64_t fixSent = 0;      // of a live run, the fix last sent (EventHub's count of fixes)
  uint64_t vesselsSent = 0;  // of a live run, the vessels' reports sent up to (EventHub's count)
  std::chrono::steady_clock::time_point vesselsSentAt{};
  // Of each vessel, its reports sent, of run `vesselsRun`: the trail goes on from there.
  std::vector<uint64_t> vesselReportsSent;
  uint64_t vesselsRun = 0;
  std::chrono::steady_clock::time_point fixSentAt{};
  std::function<void()> wake;
};

// The latest fix of a run followed live, as its text: asked for only under the hub's lock, and
// only when a page takes it.
class FixSource {
 public:
  virtual std::string FixText() = 0;

 protected:
  ~FixSource() = default;
};

enum class NextEvent { Text, Idle, Gone };

class EventHub {
 public:
  explicit EventHub(size_t backlog = kPageBacklog, size_t maxPages = kMaxPages)
      : backlog_(backlog), maxPages_(maxPages) {}

  // Asked during every wait below, under the hub's lock (so it only reads a flag): once it
  // answers true (Ctrl-C), the wait ends.
  void StopWaitingWhen(std::function<bool()> stop);

  // The run's side.
  // `live`: the run has no pace of its own (see above).
  void StartRun(std::string runEvent, bool live = false);
  // The same, the run event's text made only when a page is there to take it (or joins later),
  // under the hub's lock.
  void StartRun(std::function<std::string()> makeRunEvent, bool live);
  void AddPoint(MicroDegrees point);
  // The points, then a fix whose text `source` makes; `update` fills `source` under the hub's
  // lock, where no page asks it for the text meanwhile. `points` is emptied.
  template <class Update>
  void Fix(FixSource& source, std::vector<MicroDegrees>& points, Update update) {
    std::lock_guard lock(mutex_);
    AddPointsLocked(points);
    update();
    FixFrom(source);
  }
  void AddPoints(std::vector<MicroDegrees>& points) {
    std::lock_guard lock(mutex_);
    AddPointsLocked(points);
  }
  void Fix(std::string fixEvent);
  // The same, its text made only when a page is there to take it (or joins later).
  void Fix(std::function<std::string()> makeFixEvent);
  // Another vessel's report (vessel 1 and on): its place, and its event's text.
  void Vessel(int vessel, MicroDegrees at, std::string vesselEvent);
  void End(std::string endEvent);

  // The server's side. `wake` is called (under the hub's lock: it must only hand the work on)
  // when a client told Idle has something again, or is to go. None when the most pages follow
  // (the server lets one go and asks again).
  std::shared_ptr<EventClient> Join(std::function<void()> wake);
  void Leave(const std::shared_ptr<EventClient>& client);
  // The client's next event into `text`; the one taken before counts as written.
  NextEvent Take(EventClient& client, std::string& text);
  // Every client is to go, now and from now on.
  void Close();
  // Waits until every client's events are written (or it was dropped), at most `bound`; after a
  // stop, at most kDrainAfterStop.
  bool Drain(std::chrono::milliseconds bound);

  size_t PointsHeld() const;
  // Whether any page follows now, read without the lock: a run followed live tells the hub no
  // fix while none does (it keeps the latest itself and tells it once one joins).
  bool Watched() const { return watched_.load(std::memory_order_relaxed); }

 private:
  void AddPointsLocked(std::vector<MicroDegrees>& points);
  void FixFrom(FixSource& source);
  const std::string& RunEvent();
  // The latest fix's text, made now if it was not yet; "" before the run's first.
  const std::string& LatestFix();
  void WakeLive(bool newFix);
  // The vessels' reports newer than the client was sent, each after the trail it missed, as one
  // text of their events; "" if none.
  std::string VesselsFor(EventClient& client);
  void Broadcast(const std::string& text);
  void FlushPoints();
  void Push(EventClient& client, EventClient::Item item);
  void Drop(EventClient& client);
  bool Written(const EventClient& client) const;

  const size_t backlog_, maxPages_;
  std::function<bool()> stop_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::shared_ptr<EventClient>> clients_;
  std::atomic<bool> watched_{false};  // !clients_.empty()
  bool closed_ = false;
  uint64_t run_ = 0;
  std::string runEvent_, lastFix_, endEvent_;
  std::function<std::string()> makeRunEvent_;  // the run event's text, not made yet
  bool hasRun_ = false;
  std::function<std::string()> makeLastFix_;  // the last fix's text, not made yet
  FixSource* fixSource_ = nullptr;            // or this makes it
  uint64_t fixes_ = 0, lastFixOf_ = 0;        // the fixes told, and the one lastFix_ is of
  bool hasFix_ = false;                       // of this run
  bool live_ = false;
  std::chrono::steady_clock::time_point lastLiveWake_{};
  // Of each vessel (index: its number - 1) this run: its latest report's text ("": none), the
  // count of all vessels' reports when it came, its own reports and their last places.
  struct VesselHeld {
    std::string text;
    uint64_t at = 0;
    uint64_t reports = 0;
    std::deque<MicroDegrees> trail;
  };
  std::vector<VesselHeld> vessels_;
  uint64_t vesselReports_ = 0;
  std::deque<MicroDegrees> points_;
  size_t broadcast_ = 0;  // the points every client was sent or will be
};
