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

  void Send(const SentenceTexts& sentence, SentenceKind kind) override;
  // Writes what is buffered; raises like Send when that fails.
  void Flush();

 private:
  std::FILE* out_;
  bool paced_;
  SentenceForm form_;
  std::string lineEnd_;
  std::string line_;  // the sentence and its line end, handed to stdio in one call
};

// Raised when the reader of standard output has gone (a closed pipe): the program ends quietly
// with a failure status, as Unix tools do.
struct OutputClosed {};

// Raises Exception with the C library's message for a failed write, or OutputClosed.
[[noreturn]] void RaiseWriteError();
