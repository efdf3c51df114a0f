#pragma once
// Standard output as an output: one sentence a line. A write that fails (disk full, output
// closed) is an error of its own with the system's message, never sentences silently lost.
#include <cstdio>
#include <string>

#include "run/SentenceSink.h"

class StdoutSink : public SentenceSink {
 public:
  // The moving map's form ends in "\n", as the map's own log has it; standard sentences in
  // "\r\n", as NMEA 0183 has it. A paced replay flushes every sentence, so a reader sees it
  // when it is due.
  StdoutSink(std::FILE* out, bool paced, SentenceForm form)
      : out_(out),
        paced_(paced),
        form_(form),
        lineEnd_(form == SentenceForm::Map ? "\n" : "\r\n") {}

  // Hands over what is still held, quietly: on the way out after an error, whose message
  // follows the sentences written before it.
  ~StdoutSink() override;
  StdoutSink(const StdoutSink&) = delete;
  StdoutSink& operator=(const StdoutSink&) = delete;

  void Send(const SentenceTexts& sentence, SentenceKind kind) override;
  bool Wants(SentenceForm form) const override { return form == form_; }
  // Writes what is buffered; raises like Send when that fails.
  void Flush();

 private:
  // Hands the held sentences to stdio; raises like Send when stdio has failed.
  void HandOver();

  std::FILE* out_;
  bool paced_;
  SentenceForm form_;
  std::string lineEnd_;
  // Unpaced sentences with their line ends, handed to stdio a few kilobytes at a time: one
  // stdio call per sentence cost more than building the sentence's numbers.
  std::string held_;
};

// Raised when the reader of standard output has gone (a closed pipe): the program ends quietly
// with a failure status, as Unix tools do.
struct OutputClosed {};

// Raises Exception with the C library's message for a failed write, or OutputClosed.
[[noreturn]] void RaiseWriteError();
