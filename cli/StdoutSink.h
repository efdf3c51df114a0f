#pragma once
// Standard output as an output: one sentence a line. A write that fails (disk full, output
// closed) is an error of its own with the system's message, never sentences silently lost.
#include <cstdio>
#include <string>

#include "run/SentenceSink.h"

class StdoutSink : public SentenceSink {
 public:
  // `lineEnd` is "\n" for the moving map's form, "\r\n" for standard sentences. A paced replay
  // flushes every sentence, so a reader sees it when it is due.
  StdoutSink(std::FILE* out, bool paced, std::string lineEnd = "\n")
      : out_(out), paced_(paced), lineEnd_(std::move(lineEnd)) {}

  void Send(const std::string& sentence, SentenceKind kind) override;
  // Writes what is buffered; raises like Send when that fails.
  void Flush();

 private:
  std::FILE* out_;
  bool paced_;
  std::string lineEnd_;
};

// Raised when the reader of standard output has gone (a closed pipe): the program ends quietly
// with a failure status, as Unix tools do.
struct OutputClosed {};

// Raises Exception with the C library's message for a failed write, or OutputClosed.
[[noreturn]] void RaiseWriteError();
