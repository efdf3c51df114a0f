// A serial line, 8N1. The line sets the pace it can carry: rather than let sentences wait ever
// longer behind each other, whole sentences are dropped once half a second of line time is
// queued, and counted.
#include <algorithm>

#include "feeds/FeedBase.h"
#include "feeds/FeedAddress.h"
#include "feeds/OutputQueue.h"
#include "platform/Exceptions.h"

namespace {

constexpr std::size_t kLongestSentence = 164;  // twice NMEA 0183's 82 characters

class SerialFeed final : public FeedBase {
 public:
  SerialFeed(const SerialLine& where, FeedReport report)
      : FeedBase(std::move(report)),
        device_(where.device),
        port_(io_.Context()),
        // 8N1 takes ten bit times a byte; half a second's worth.
        limit_(std::max<std::size_t>(where.baud / 20, kLongestSentence)),
        writer_(
            port_, limit_, [this](const asio::error_code& error) { Failed(error); },
            [this] { CheckDrained(); }) {
    asio::error_code error;
    port_.open(device_, error);
    if (error) throw Exception("--serial: cannot open " + device_ + ": " + error.message());
    using asio::serial_port_base;
    port_.set_option(serial_port_base::baud_rate(where.baud), error);
    if (error) {
      throw Exception("--serial: " + device_ + " does not take " + std::to_string(where.baud) +
                      " baud: " + error.message());
    }
    port_.set_option(serial_port_base::character_size(8), error);
    if (!error) port_.set_option(serial_port_base::parity(serial_port_base::parity::none), error);
    if (!error) {
      port_.set_option(serial_port_base::stop_bits(serial_port_base::stop_bits::one), error);
    }
    if (!error) {
      port_.set_option(serial_port_base::flow_control(serial_port_base::flow_control::none), error);
    }
    if (error) throw Exception("--serial: cannot set " + device_ + " to 8N1: " + error.message());
  }
  ~SerialFeed() override { Close(); }

  std::string Endpoint() const override { return device_; }

 private:
  void Deliver(const SharedSentence& sentence) override {
    if (failed_) {
      ++dropped_;
      return;
    }
    const std::size_t waiting = SerialOutputQueued(port_) + writer_.QueuedBytes();
    if (waiting + sentence->size() > limit_ || !writer_.Push(sentence)) ++dropped_;
  }

  void Failed(const asio::error_code& error) {
    failed_ = true;
    Say("--serial: writing to " + device_ + " failed (" + error.message() +
        "); no more sentences go to it");
    CheckDrained();
  }

  bool Drained() const override { return writer_.Idle(); }

  void EndClose() override {
    asio::error_code ignored;
    port_.close(ignored);
    if (dropped_ > 0) {
      Say("--serial: " + std::to_string(dropped_) + " sentences dropped on " + device_);
    }
  }

  std::string device_;
  asio::serial_port port_;
  std::size_t limit_;
  SentenceWriter<asio::serial_port> writer_;
  bool failed_ = false;
};

}  // namespace

std::unique_ptr<Feed> OpenSerialFeed(const std::string& where, FeedReport report) {
  return std::make_unique<SerialFeed>(ParseSerialLine(where, "--serial"), std::move(report));
}
