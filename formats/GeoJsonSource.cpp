#include "formats/GeoJsonSource.h"

#include <condition_variable>
#include <deque>
#include <mutex>

#include "formats/JsonReader.h"
#include "platform/Exceptions.h"
#include "platform/TextInput.h"

namespace {

constexpr size_t kBatch = 1024;
// At most 8 batches of 1024, or 8192 points, wait in the queue, which bounds memory when the
// caller is slower than the parse.
constexpr size_t kMaxBatches = 8;
// How far PointAhead looks for a point past positions out of range.
constexpr size_t kMaxItemsAhead = 64 * 1024;

}  // namespace

// What the parsing thread and the source share.
struct GeoJsonSource::Shared {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::vector<GeoJsonPoint>> batches;
  std::vector<std::vector<GeoJsonPoint>> spent;  // batches taken, for their buffers
  bool done = false;
  bool cancelled = false;
  std::string fault;

  // The parse's side: false when the source was closed.
  bool Hand(std::vector<GeoJsonPoint>& batch) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return cancelled || batches.size() < kMaxBatches; });
    if (cancelled) return false;
    batches.push_back(std::move(batch));
    // A moved-from vector has no promised contents, so it is cleared before it is filled again. A
    // spent buffer, if there is one, replaces it and saves an allocation.
    batch.clear();
    if (!spent.empty()) {
      batch = std::move(spent.back());
      spent.pop_back();
      batch.clear();
    }
    changed.notify_all();
    return true;
  }
};

namespace {

void Parse(const std::string& path, std::shared_ptr<GeoJsonSource::Shared> shared,
           std::unique_ptr<TextInput> text) {
  std::vector<GeoJsonPoint> batch;
  batch.reserve(kBatch);
  bool open = true;
  int64_t valid = 0, invalid = 0;
  GeoJsonHandler handler([&](const GeoJsonPoint& point) {
    ++(point.valid ? valid : invalid);
    batch.push_back(point);
    if (batch.size() >= kBatch) open = shared->Hand(batch);
    return open;
  });
  JsonReader reader(std::move(*text), handler);
  std::string fault;
  try {
    reader.Read();
  } catch (const std::exception& error) {
    fault = reader.Where() + error.what();
  }
  if (!reader.ReadFault().empty()) {
    fault = path + ": " + reader.ReadFault();
  } else if (!reader.BoundsFault().empty()) {
    fault = path + ":" + reader.BoundsFault();
  } else if (!reader.SyntaxFault().empty()) {
    fault = path + ":" + reader.SyntaxFault();
  } else if (!handler.Problem().empty()) {
    fault = path + ":" + reader.Where() + handler.Problem();
  } else if (!fault.empty()) {
    fault = path + ":" + fault;
  }
  if (fault.empty() && valid == 0) {
    // Nothing to replay is said in what the file held.
    fault = path + ": no line to replay; " +
            (invalid > 0 ? std::to_string(invalid) + (invalid > 1 ? " positions" : " position") +
                               " out of range or not numbers"
                         : handler.Found());
  }
  if (open && !batch.empty()) open = shared->Hand(batch);
  try {
    reader.Close();
  } catch (const Exception& error) {
    if (fault.empty()) fault = path + ": " + error.Message();
  }
  std::lock_guard lock(shared->mutex);
  shared->fault = fault;
  shared->done = true;
  shared->changed.notify_all();
}

}  // namespace

GeoJsonSource::GeoJsonSource(const std::string& path) : shared_(std::make_shared<Shared>()) {
  auto text = std::make_unique<TextInput>(path);
  thread_ = std::thread(Parse, path, shared_, std::move(text));
}

GeoJsonSource::~GeoJsonSource() {
  // Destroying a std::thread that is still joinable ends the program, as does an exception leaving
  // a destructor.
  try {
    Close();
  } catch (...) {
  }
}

void GeoJsonSource::Close() {
  if (!thread_.joinable()) return;
  {
    // The lock is released before the join, because the parse needs it to leave Hand and to set
    // done. A second call finds nothing to join and returns.
    std::lock_guard lock(shared_->mutex);
    shared_->cancelled = true;
    shared_->changed.notify_all();
  }
  thread_.join();
}

bool GeoJsonSource::TakeBatch() {
  std::unique_lock lock(shared_->mutex);
  shared_->changed.wait(lock, [&] { return !shared_->batches.empty() || shared_->done; });
  if (shared_->batches.empty()) {
    // Copied once only: Next empties fault_ when it raises it, and a second copy would raise it
    // again.
    if (!ended_) fault_ = shared_->fault;
    ended_ = true;
    return false;
  }
  std::vector<GeoJsonPoint>& batch = shared_->batches.front();
  // With nothing left unread the buffers are swapped and the old one goes back for reuse.
  // Otherwise PointAhead is looking past unread items, and the batch is added behind them so that
  // next_ stays right.
  if (next_ == items_.size()) {
    // The items taken give their buffer back to the parse.
    items_.clear();
    next_ = 0;
    items_.swap(batch);
    shared_->spent.push_back(std::move(batch));
  } else {
    items_.insert(items_.end(), batch.begin(), batch.end());
  }
  shared_->batches.pop_front();
  shared_->changed.notify_all();
  return true;
}

bool GeoJsonSource::Ready() {
  while (next_ == items_.size()) {
    if (ended_ || !TakeBatch()) return false;
  }
  return true;
}

// Ready must run first, as it is what brings in the fault. A fault still waiting means not at the
// end, so that the caller goes on to Next and gets it.
bool GeoJsonSource::AtEnd() { return !Ready() && fault_.empty(); }

SourceRead GeoJsonSource::Next(SourcePoint& point) {
  if (!Ready()) {
    if (fault_.empty()) return SourceRead::End;
    const std::string fault = std::move(fault_);
    fault_.clear();
    throw Exception(fault);
  }
  const GeoJsonPoint& item = items_[next_++];
  point.Renew();
  point.point = item.point;
  point.timeFromClock = false;
  point.wholeTimeFromClock = false;
  point.utcTime = true;
  point.speedKnots.reset();
  point.courseDegrees.reset();
  point.recordedSentences.clear();
  if (!item.valid) {
    ++skippedPoints_;
    return SourceRead::NoPoint;
  }
  if (item.point.time == kMissingField) hasTimes_ = false;
  return SourceRead::Point;
}

std::optional<TrackPoint> GeoJsonSource::PointAhead() {
  for (size_t ahead = 0; ahead < kMaxItemsAhead; ++ahead) {
    // next_ is read anew each time round, since TakeBatch may set it back to 0. A fault met here
    // is not raised but left for Next.
    while (next_ + ahead >= items_.size()) {
      if (ended_ || !TakeBatch()) return std::nullopt;
    }
    if (items_[next_ + ahead].valid) return items_[next_ + ahead].point;
  }
  return std::nullopt;
}

bool LooksLikeGeoJson(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  const size_t start = head.find_first_not_of(" \t\r\n");
  // An opening brace is enough; the members are not looked at.
  return start != std::string_view::npos && head[start] == '{';
}
