#pragma once
// Where a replay's sentences go: the moving map, the window's status line, standard output, a
// network or serial feed. The run hands every sentence to one sink, which may be a list of
// them; it does not know which there are. A sink that fails deals with that itself, or raises
// an error that ends the run.
#include <string>
#include <vector>

#include "nmea/SentenceTexts.h"

class SentenceSink {
 public:
  virtual ~SentenceSink() = default;
  // One whole sentence, "$" + body + "*" + checksum, without a line end, in the forms the
  // outputs want: each sink takes its own, and passes over a sentence whose text in its form is
  // empty (the forms order their cycles differently, and only the standard form sends the first
  // point). `kind` is the sentence's kind in the forms whose texts are not empty.
  virtual void Send(const SentenceTexts& sentence, SentenceKind kind) = 0;
  // Whether the sink takes sentences of `form` at all: the run builds only the forms some sink
  // takes, when it starts.
  virtual bool Wants(SentenceForm form) const = 0;
};

// Hands every sentence to each of its sinks, in the order they were added.
class SinkList : public SentenceSink {
 public:
  void Add(SentenceSink& sink) { sinks_.push_back(&sink); }
  void Send(const SentenceTexts& sentence, SentenceKind kind) override {
    for (SentenceSink* sink : sinks_) sink->Send(sentence, kind);
  }
  bool Wants(SentenceForm form) const override {
    for (const SentenceSink* sink : sinks_) {
      if (sink->Wants(form)) return true;
    }
    return false;
  }

 private:
  std::vector<SentenceSink*> sinks_;
};
