#pragma once
// The live feeds the command line names (--tcp, --udp, --serial, --pty) as one output of the
// replay: every sentence in the feeds' form, ending in CR LF, to each of them.
#include <memory>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "feeds/Feed.h"
#include "run/SentenceSink.h"

class Feeds : public SentenceSink {
 public:
  // Opens every feed before anything is sent: a bad address, a port in use or a missing device
  // raises Exception naming the option. Notices go to standard error unless --quiet.
  Feeds(const CliOptions& options, SentenceForm form);
  ~Feeds() override;

  bool Wants(SentenceForm form) const { return !feeds_.empty() && form == form_; }
  void Send(const SentenceTexts& sentence, SentenceKind kind) override;
  // Writes out what is queued and reports the sentences a line could not carry.
  void Close();

 private:
  SentenceForm form_;
  std::vector<std::unique_ptr<Feed>> feeds_;
  std::string line_;
};
