#pragma once
// Standard output as an output: one sentence a line. A write that fails (disk full, output
// closed) is an error of its own with the system's message, never sentences silently lost.
#include <cstdio>
#include <string>

#include "outputs/SentenceOutput.h"

class StdoutOutput : public SentenceOutput {
 public:
  // The moving map's form ends in "\n", as the map's own log has it; standard sentences in
  // "\r\n", as NMEA 0183 has it. A paced replay flushes every sentence, so a reader sees it
  // when it is due.
  StdoutOutput(std::FILE* out, bool paced, SentenceForm form)
      : SentenceOutput(form),
        out_(out),
        paced_(paced),
        lineEnd_(form == SentenceForm::Map ? "\n" : "\r\n") {}

  // Hands over what is still held, quietly: on the way out after an error, whose message
  // follows the sentences written before it.
  ~StdoutOutput() override;
  StdoutOutput(const StdoutOutput&) = delete;
  StdoutOutput& operator=(const StdoutOutput&) = delete;

  // Writes what is buffered; raises like Sentence when that fails.
  void Flush();
  // The part's sentences of the form, each with its line end: a call per part, not per
  // sentence, on the unpaced path where a call costs as much as a field's digits.
  void Send(const Epoch& epoch, CyclePart part) override;

 protected:
  void Sentence(const std::string& text, SentenceKind kind) override;
  bool CarriesTraffic() const override { return true; }

 private:
  // Hands the held sentences to stdio; raises like Sentence when stdio has failed.
  void HandOver();

  std::FILE* out_;
  bool paced_;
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
