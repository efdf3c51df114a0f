#include "web/EventHub.h"

#include <algorithm>

namespace {

// A page followed live is woken for a newer fix at most this often, as a frame of its
// drawing: sooner, it would make a text per fix.
constexpr std::chrono::milliseconds kLiveFixGap{16};

}  // namespace

void EventHub::StartRun(std::string runEvent, bool live) {
  StartRun([text = std::move(runEvent)] { return text; }, live);
}

void EventHub::StartRun(std::function<std::string()> makeRunEvent, bool live) {
  std::lock_guard lock(mutex_);
  ++run_;
  live_ = live;
  points_.clear();
  points_.shrink_to_fit();
  broadcast_ = 0;
  lastFix_.clear();
  makeLastFix_ = nullptr;
  fixSource_ = nullptr;
  lastFixOf_ = fixes_;
  hasFix_ = false;
  endEvent_.clear();
  vessels_.clear();
  runEvent_.clear();
  makeRunEvent_ = std::move(makeRunEvent);
  hasRun_ = true;
  if (!clients_.empty()) Broadcast(RunEvent());
  if (!live_) return;
  for (const auto& client : clients_) Push(*client, {{}, true, true, 0, run_});
}

void EventHub::AddPoint(MicroDegrees point) {
  std::vector<MicroDegrees> points{point};
  AddPoints(points);
}

void EventHub::AddPointsLocked(std::vector<MicroDegrees>& points) {
  if (points.empty()) return;
  points_.insert(points_.end(), points.begin(), points.end());
  points.clear();
  if (live_) {
    WakeLive(false);
  } else if (points_.size() - broadcast_ >= kPointsPerEvent) {
    FlushPoints();
  }
}

void EventHub::Fix(std::string fixEvent) {
  Fix([text = std::move(fixEvent)] { return text; });
}

void EventHub::Fix(std::function<std::string()> makeFixEvent) {
  std::lock_guard lock(mutex_);
  if (!live_) FlushPoints();
  ++fixes_;
  hasFix_ = true;
  fixSource_ = nullptr;
  makeLastFix_ = std::move(makeFixEvent);
  if (live_) {
    WakeLive(true);
  } else if (!clients_.empty()) {
    Broadcast(LatestFix());
  }
}

void EventHub::FixFrom(FixSource& source) {
  if (!live_) FlushPoints();
  ++fixes_;
  hasFix_ = true;
  makeLastFix_ = nullptr;
  fixSource_ = &source;
  if (live_) {
    WakeLive(true);
  } else if (!clients_.empty()) {
    Broadcast(LatestFix());
  }
}

const std::string& EventHub::RunEvent() {
  if (makeRunEvent_) {
    runEvent_ = makeRunEvent_();
    makeRunEvent_ = nullptr;
  }
  return runEvent_;
}

const std::string& EventHub::LatestFix() {
  if (hasFix_ && lastFixOf_ != fixes_) {
    lastFix_ = fixSource_ ? fixSource_->FixText() : makeLastFix_();
    lastFixOf_ = fixes_;
  }
  return lastFix_;
}

void EventHub::Vessel(int vessel, MicroDegrees at, std::string vesselEvent) {
  if (vessel < 1) return;
  std::lock_guard lock(mutex_);
  const size_t index = static_cast<size_t>(vessel) - 1;
  if (index >= vessels_.size()) vessels_.resize(index + 1);
  VesselHeld& held = vessels_[index];
  held.at = ++vesselReports_;
  ++held.reports;
  held.trail.push_back(at);
  if (held.trail.size() > kTrailPoints) held.trail.pop_front();
  held.text = std::move(vesselEvent);
  if (live_) {
    WakeLive(true);
  } else {
    Broadcast(held.text);
  }
}

std::string EventHub::VesselsFor(EventClient& client) {
  if (client.vesselsRun != run_) {
    client.vesselsRun = run_;
    client.vesselReportsSent.clear();
  }
  client.vesselReportsSent.resize(vessels_.size());
  std::string texts;
  std::vector<MicroDegrees> missed;
  const size_t share = std::max<size_t>(1, kTrailCatchUp / std::max<size_t>(1, vessels_.size()));
  for (size_t i = 0; i < vessels_.size(); ++i) {
    const VesselHeld& held = vessels_[i];
    uint64_t& sent = client.vesselReportsSent[i];
    if (held.reports == sent) continue;
    // The places before the latest the page was not sent, the newest of those kept.
    const size_t count = static_cast<size_t>(std::min<uint64_t>(
        {held.reports - sent - 1, held.trail.size() - 1, static_cast<uint64_t>(share)}));
    if (count > 0) {
      missed.assign(held.trail.end() - 1 - static_cast<ptrdiff_t>(count), held.trail.end() - 1);
      texts += TrailEventText(static_cast<int>(i) + 1, missed.data(), missed.size());
    }
    texts += held.text;
    sent = held.reports;
  }
  return texts;
}

void EventHub::WakeLive(bool newFix) {
  bool fixDue = false, fixLooked = false;
  for (const auto& client : clients_) {
    if (!client->waiting || client->queue.empty() || !client->queue.front().live) continue;
    bool wake = points_.size() - client->cursor >= kPointsPerEvent;
    if (!wake && newFix && (client->fixSent != fixes_ || client->vesselsSent != vesselReports_)) {
      if (!fixLooked) {
        fixLooked = true;
        const auto now = std::chrono::steady_clock::now();
        fixDue = now - lastLiveWake_ >= kLiveFixGap;
        if (fixDue) lastLiveWake_ = now;
      }
      wake = fixDue;
    }
    if (!wake) continue;
    client->waiting = false;
    client->wake();
  }
}

void EventHub::End(std::string endEvent) {
  std::lock_guard lock(mutex_);
  if (!live_) FlushPoints();
  // What makes the texts may go with its run: a page that joins later still gets them.
  RunEvent();
  LatestFix();
  fixSource_ = nullptr;
  makeLastFix_ = nullptr;
  endEvent_ = std::move(endEvent);
  Broadcast(endEvent_);
}

void EventHub::StopWaitingWhen(std::function<bool()> stop) {
  std::lock_guard lock(mutex_);
  stop_ = std::move(stop);
}

std::shared_ptr<EventClient> EventHub::Join(std::function<void()> wake) {
  auto client = std::make_shared<EventClient>();
  client->wake = std::move(wake);
  std::lock_guard lock(mutex_);
  if (clients_.size() >= maxPages_) return nullptr;
  if (closed_) {
    client->dropped = true;
    return client;
  }
  if (hasRun_) {
    client->queue.push_back({RunEvent()});
    client->bytes += runEvent_.size();
    // Live, the points and the latest fix are taken as the page reads.
    const std::string none;
    const std::string* fixText = &none;
    if (live_) {
      client->queue.push_back({{}, true, true, 0, run_});
    } else {
      if (broadcast_ > 0) client->queue.push_back({{}, true, false, broadcast_, run_});
      fixText = &LatestFix();
    }
    const std::string vessels = live_ ? std::string() : VesselsFor(*client);
    for (const std::string* text :
         {fixText, &vessels, static_cast<const std::string*>(&endEvent_)}) {
      if (text->empty()) continue;
      client->queue.push_back({*text});
      client->bytes += text->size();
    }
  }
  clients_.push_back(client);
  watched_.store(true, std::memory_order_relaxed);
  return client;
}

void EventHub::Leave(const std::shared_ptr<EventClient>& client) {
  std::lock_guard lock(mutex_);
  clients_.erase(std::remove(clients_.begin(), clients_.end(), client), clients_.end());
  watched_.store(!clients_.empty(), std::memory_order_relaxed);
  changed_.notify_all();
}

NextEvent EventHub::Take(EventClient& client, std::string& text) {
  std::unique_lock lock(mutex_);
  if (client.inFlight) {
    client.inFlight = false;
    changed_.notify_all();
  }
  for (;;) {
    if (closed_ || client.dropped) return NextEvent::Gone;
    if (client.queue.empty()) {
      client.waiting = true;
      return NextEvent::Idle;
    }
    EventClient::Item& item = client.queue.front();
    if (!item.catchUp) {
      text = std::move(item.text);
      client.bytes -= text.size();
      client.queue.pop_front();
      break;
    }
    if (item.run != run_) {  // a newer run cleared the points: its own events follow
      client.cursor = 0;
      client.queue.pop_front();
      continue;
    }
    if (item.live && hasFix_ && client.fixSent != fixes_) {
      // The marker at the latest fix once the line has caught up with it, or else now and
      // then while the line catches up.
      const auto now = std::chrono::steady_clock::now();
      if (client.cursor == points_.size() || now - client.fixSentAt >= kLiveFixGap) {
        text = LatestFix();
        client.fixSent = fixes_;
        client.fixSentAt = now;
        break;
      }
    }
    if (item.live && client.vesselsSent != vesselReports_) {
      // The vessels' latest reports, as the fix: once caught up, or now and then.
      const auto now = std::chrono::steady_clock::now();
      if (client.cursor == points_.size() || now - client.vesselsSentAt >= kLiveFixGap) {
        text = VesselsFor(client);
        client.vesselsSent = vesselReports_;
        client.vesselsSentAt = now;
        if (!text.empty()) break;
      }
    }
    if (item.live && client.cursor == points_.size()) {
      // Caught up: what follows the run.
      if (client.queue.size() == 1) {
        client.waiting = true;
        return NextEvent::Idle;
      }
      client.cursor = 0;
      client.queue.pop_front();
      continue;
    }
    const size_t upTo = item.live ? points_.size() : item.upTo;
    const size_t from = client.cursor, to = std::min(upTo, from + kPointsPerEvent);
    const std::vector<MicroDegrees> batch(points_.begin() + static_cast<ptrdiff_t>(from),
                                          points_.begin() + static_cast<ptrdiff_t>(to));
    client.cursor = to;
    if (!item.live && to == item.upTo) {
      client.cursor = 0;
      client.queue.pop_front();
    }
    lock.unlock();
    text = TrackEventText(batch.data(), batch.size());
    lock.lock();
    break;
  }
  client.inFlight = true;
  return NextEvent::Text;
}

void EventHub::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (const auto& client : clients_) {
    if (client->waiting) {
      client->waiting = false;
      client->wake();
    }
  }
  changed_.notify_all();
}

bool EventHub::Drain(std::chrono::milliseconds bound) {
  const auto start = std::chrono::steady_clock::now();
  std::unique_lock lock(mutex_);
  const auto written = [this] {
    return std::all_of(clients_.begin(), clients_.end(),
                       [this](const auto& client) { return Written(*client); });
  };
  if (!stop_) return changed_.wait_until(lock, start + bound, written);
  while (!written()) {
    const auto deadline =
        start + (stop_() ? std::min<std::chrono::milliseconds>(bound, kDrainAfterStop) : bound);
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return false;
    changed_.wait_until(lock, std::min(deadline, now + kStopLook));
  }
  return true;
}

size_t EventHub::PointsHeld() const {
  std::lock_guard lock(mutex_);
  return points_.size();
}

bool EventHub::Written(const EventClient& client) const {
  // Once closed_ is set everything counts as written, so a Drain meant to wait has to come before
  // Close.
  return closed_ || client.dropped || (client.queue.empty() && !client.inFlight);
}

void EventHub::Broadcast(const std::string& text) {
  for (const auto& client : clients_) Push(*client, {text});
}

void EventHub::FlushPoints() {
  while (broadcast_ < points_.size()) {
    const size_t to = std::min(points_.size(), broadcast_ + kPointsPerEvent);
    const std::vector<MicroDegrees> batch(points_.begin() + static_cast<ptrdiff_t>(broadcast_),
                                          points_.begin() + static_cast<ptrdiff_t>(to));
    broadcast_ = to;
    if (!clients_.empty()) Broadcast(TrackEventText(batch.data(), batch.size()));
  }
}

void EventHub::Push(EventClient& client, EventClient::Item item) {
  if (client.dropped) return;
  // With the default bound of 1048576 bytes, a page holding 1048000 is dropped by a 600-byte text.
  if (client.bytes + item.text.size() > backlog_) {
    // Too far behind: let go, so that neither the run nor memory waits on it.
    Drop(client);
    return;
  }
  client.bytes += item.text.size();
  client.queue.push_back(std::move(item));
  if (client.waiting) {
    client.waiting = false;
    client.wake();
  }
}

void EventHub::Drop(EventClient& client) {
  client.dropped = true;
  client.queue.clear();
  client.bytes = 0;
  changed_.notify_all();
  if (client.waiting) {
    client.waiting = false;
    client.wake();
  }
}
