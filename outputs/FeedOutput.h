#pragma once
// Live feeds (TCP, UDP, serial, pseudo-terminal) as an output of the replay: every sentence of
// its form, ending in CR LF, to each feed. Both hosts use it: the command line for the feeds it
// names, the window for its TCP server. It does not own the feeds.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "feeds/Feed.h"
#include "outputs/SentenceOutput.h"

class FeedOutput : public SentenceOutput {
 public:
  explicit FeedOutput(SentenceForm form = SentenceForm::Standard) : SentenceOutput(form) {}

  // From the next sentence on, `feed` gets them too; it must stay until Remove or Clear.
  void Add(Feed& feed) { feeds_.push_back(&feed); }
  void Clear() { feeds_.clear(); }

  // A part of a cycle goes to each feed at once: a TCP server then writes each client once a
  // part rather than once a sentence.
  void Send(const Epoch& epoch, CyclePart part) override {
    text_.clear();
    ends_.clear();
    SentenceOutput::Send(epoch, part);
    SendCollected();
  }
  // Another vessel's report likewise, its sentences to each feed at once.
  void Traffic(const Epoch& epoch) override {
    text_.clear();
    ends_.clear();
    SentenceOutput::Traffic(epoch);
    SendCollected();
  }

 protected:
  void Sentence(const std::string& text, SentenceKind) override {
    text_ += text;
    text_ += "\r\n";
    ends_.push_back(text_.size());
  }
  // A replay started while there was no feed builds nothing for them.
  bool Open() const override { return !feeds_.empty(); }
  bool CarriesTraffic() const override { return true; }

 private:
  void SendCollected() {
    if (ends_.empty()) return;
    lines_.clear();
    std::size_t begin = 0;
    for (const std::size_t end : ends_) {
      lines_.emplace_back(text_.data() + begin, end - begin);
      begin = end;
    }
    for (Feed* feed : feeds_) feed->SendBatch(lines_);
  }

  std::vector<Feed*> feeds_;
  std::string text_;  // the part's sentences, one after the other
  std::vector<std::size_t> ends_;
  std::vector<std::string_view> lines_;
};
