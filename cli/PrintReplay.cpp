#include "cli/PrintReplay.h"

#include <chrono>
#include <thread>

#include "cli/Interrupt.h"
#include "run/ReplayEngine.h"

namespace {

// Nothing to dispatch here: waiting is sleeping.
class SleepingPump : public MessagePump {
 public:
  void ProcessMessages() override {}
  void WaitForMessage(uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

// Ctrl-C in the Cancel button's place; nothing pauses a command-line replay.
class InterruptControl : public RunControl {
 public:
  bool Paused() override { return false; }
  bool StopRequested() override { return InterruptRequested(); }
};

// Standard output: one sentence a line. A paced replay flushes each, so a reader sees it when
// it is due.
class PrintingSink : public SentenceSink {
 public:
  PrintingSink(std::FILE* out, bool paced) : out_(out), paced_(paced) {}

  void Send(const std::string& sentence, SentenceKind) override {
    std::fwrite(sentence.data(), 1, sentence.size(), out_);
    std::fputc('\n', out_);
    if (paced_) std::fflush(out_);
  }

 private:
  std::FILE* out_;
  bool paced_;
};

}  // namespace

const char* PrintReplay(const CliOptions& options, LocalClock& clock, std::FILE* out) {
  SleepingPump pump;
  RunTimer timer(SystemTickCounter(), pump);
  InterruptControl control;
  PrintingSink sink(out, options.delay.has_value());
  NoPacing unpaced;
  FixedDelayPacing delayed([&options] { return *options.delay; });
  Pacing& pacing = options.delay ? static_cast<Pacing&>(delayed) : unpaced;
  RunParts parts{control, timer, pacing, sink, clock};
  return ReplayTrackFile(options.trackFile, parts) == RunEnd::Cancelled ? "Cancelled"
                                                                        : "File finished";
}
