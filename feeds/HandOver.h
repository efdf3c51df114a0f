#pragma once
// The sentences on their way from the replay's thread to a feed's I/O thread: at most a fixed
// number of bytes wait; what does not fit is refused whole, so an output that cannot keep up
// costs dropped sentences, never memory.
#include <cstddef>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

using SharedSentence = std::shared_ptr<const std::string>;

class HandOver {
 public:
  explicit HandOver(std::size_t limit) : limit_(limit) {}

  enum class Pushed { Refused, First, Queued };
  // First: the queue was empty, so the taker must be woken; Queued: a wake-up is on its way.
  Pushed Push(std::string_view sentence);
  // Several sentences as one entry, those that fit joined in their order (as many Push calls
  // would have kept them); `refused` counts the others. Refused when none fits.
  Pushed PushJoined(std::span<const std::string_view> sentences, std::size_t& refused);
  // Every entry waiting, in order; the queue is empty afterwards.
  std::vector<SharedSentence> TakeAll();
  // How many sentences wait: at the end, those that will never go.
  std::size_t Count() const;

 private:
  Pushed Queue(SharedSentence entry, std::size_t sentences);

  const std::size_t limit_;
  mutable std::mutex mutex_;
  std::vector<SharedSentence> waiting_;
  std::size_t bytes_ = 0;
  std::size_t sentences_ = 0;
};
