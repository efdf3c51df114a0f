#pragma once
// Live feeds (TCP, UDP, serial, pseudo-terminal) as an output of the replay: every sentence of
// its form, ending in CR LF, to each feed. Both hosts use it: the command line for the feeds it
// names, the window for its TCP server. It does not own the feeds.
#include <string>
#include <vector>

#include "feeds/Feed.h"
#include "outputs/SentenceOutput.h"

class FeedOutput : public SentenceOutput {
 public:
  explicit FeedOutput(SentenceForm form = SentenceForm::Standard) : SentenceOutput(form) {}

  // From the next sentence on, `feed` gets them too; it must stay until Remove or Clear.
  void Add(Feed& feed) { feeds_.push_back(&feed); }
  void Clear() { feeds_.clear(); }

 protected:
  void Sentence(const std::string& text, SentenceKind) override {
    line_.assign(text);
    line_ += "\r\n";
    for (Feed* feed : feeds_) feed->Send(line_);
  }
  // A replay started while there was no feed builds nothing for them.
  bool Open() const override { return !feeds_.empty(); }

 private:
  std::vector<Feed*> feeds_;
  std::string line_;
};
