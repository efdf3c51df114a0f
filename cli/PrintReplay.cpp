#include "cli/PrintReplay.h"

#include <chrono>
#include <thread>

#include "cli/Interrupt.h"
#include "replay/PointStep.h"
#include "replay/ReplayTrack.h"
#include "replay/TrackLineReader.h"
#include "replay/WaitPumping.h"

namespace {

// Nothing to dispatch here: waiting is sleeping.
class SleepingPump : public MessagePump {
 public:
  void ProcessMessages() override {}
  void WaitForMessage(uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

class PrintingSink : public SentenceSink {
 public:
  PrintingSink(std::FILE* out, bool paced) : out_(out), paced_(paced) {}

  void SendRmc(const std::string& sentence) override { Write(sentence); }
  void BetweenSentences() override {
    if (paced_) WaitPumping(50, SystemTickCounter(), pump_);
  }
  void SendGga(const std::string& sentence) override { Write(sentence); }
  void Wait(int32_t ms) { WaitPumping(ms, SystemTickCounter(), pump_); }

 private:
  void Write(const std::string& sentence) {
    std::fwrite(sentence.data(), 1, sentence.size(), out_);
    std::fputc('\n', out_);
    if (paced_) std::fflush(out_);
  }

  std::FILE* out_;
  bool paced_;
  SleepingPump pump_;
};

}  // namespace

const char* PrintReplay(const CliOptions& options, LocalClock& clock, std::FILE* out) {
  TrackLineReader reader;
  reader.Open(options.trackFile);
  for (int i = 0; i < kTrackHeaderLines; ++i) reader.ReadLine();

  PrintingSink sink(out, options.delay.has_value());
  PointStepper stepper(clock);
  bool cancelled = false;
  while (!reader.AtEnd()) {
    if (InterruptRequested()) {
      cancelled = true;
      break;
    }
    stepper.Step(reader.ReadLine(), sink);
    if (options.delay) sink.Wait(ReplayDelay(*options.delay));
  }
  reader.Close();
  return cancelled ? "Cancelled" : "File finished";
}
