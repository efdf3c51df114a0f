// A serial line, 8N1. The line sets the pace it can carry: rather than let sentences wait ever
// longer behind each other, whole sentences are dropped once half a second of line time is
// queued, and counted. A device that fails (unplugged) is said once and gets nothing more.
#include <algorithm>

#include "feeds/FeedAddress.h"
#include "feeds/FeedBase.h"
#include "feeds/SerialDevice.h"
#include "platform/SerialQueue.h"

namespace {

constexpr std::size_t kLongestSentence = 164;  // twice NMEA 0183's 82 characters

class SerialFeed final : public FeedBase {
 public:
  SerialFeed(const SerialLine& where, FeedReport report)
      : FeedBase(FeedKind::Serial, std::move(report)),
        device_(where.device),
        line_(io_.Context()),
        // 8N1 takes ten bit times a byte; half a second's worth.
        limit_(std::max<std::size_t>(where.baud / 20, kLongestSentence)),
        writer_(
            line_.Port(), limit_, [this](const asio::error_code& error) { WriteFailed(error); },
            [this] { CheckDrained(); }) {
    asio::error_code error;
    line_.Open(device_, error);
    if (error) {
      throw FeedError(FeedKind::Serial, "cannot open " + device_ + ": " + error.message());
    }
    asio::serial_port& port = line_.Port();
    using asio::serial_port_base;
    port.set_option(serial_port_base::baud_rate(where.baud), error);
    if (error) {
      throw FeedError(FeedKind::Serial, device_ + " does not take " + std::to_string(where.baud) +
                                            " baud: " + error.message());
    }
    port.set_option(serial_port_base::character_size(8), error);
    if (!error) port.set_option(serial_port_base::parity(serial_port_base::parity::none), error);
    if (!error) {
      port.set_option(serial_port_base::stop_bits(serial_port_base::stop_bits::one), error);
    }
    if (!error) {
      port.set_option(serial_port_base::flow_control(serial_port_base::flow_control::none), error);
    }
    if (error) {
      throw FeedError(FeedKind::Serial, "cannot set " + device_ + " to 8N1: " + error.message());
    }
  }
  ~SerialFeed() override { Close(); }

  std::string Endpoint() const override { return device_; }

 private:
  void Deliver(const SharedSentence& sentence) override {
    if (Failed()) return;  // said once; the sentences after it are not "dropped"
    const std::size_t waiting =
        SerialOutputQueued(line_.Port().native_handle()) + writer_.QueuedBytes();
    if (waiting + sentence->size() > limit_ || !writer_.Push(sentence)) ++dropped_;
  }

  void WriteFailed(const asio::error_code& error) {
    FailForGood(error.message());
    CheckDrained();
  }

  bool Drained() const override { return writer_.Idle(); }

  std::size_t EndClose() override {
    const std::size_t unwritten = Failed() ? 0 : writer_.QueuedCount();
    line_.Close();
    return unwritten;
  }

  std::string device_;
  SerialDevice line_;
  std::size_t limit_;
  SentenceWriter<asio::serial_port> writer_;
};

}  // namespace

std::unique_ptr<Feed> OpenSerialFeed(const SerialLine& line, FeedReport report) {
  return std::make_unique<SerialFeed>(line, std::move(report));
}
