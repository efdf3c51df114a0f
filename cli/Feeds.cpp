#include "cli/Feeds.h"

#include <cstdio>

namespace {

// Notices come from the feeds' own threads; one fputs is one whole line. Flushed at once: the
// Windows C runtime buffers standard error when it is a pipe, and a listening port said only at
// the end is no use.
void Notice(const std::string& text) {
  std::fputs((text + "\n").c_str(), stderr);
  std::fflush(stderr);
}

}  // namespace

Feeds::Feeds(const CliOptions& options, SentenceForm form) : form_(form) {
  const bool quiet = options.quiet;
  // The port a server bound and the pty's path are said even with --quiet: without them the
  // feed cannot be found.
  FeedReport report = quiet ? FeedReport([](const std::string&) {}) : FeedReport(Notice);
  for (const std::string& where : options.tcp) {
    feeds_.push_back(OpenTcpFeed(where, report));
    if (quiet) Notice("--tcp: listening on " + feeds_.back()->Endpoint());
  }
  for (const std::string& where : options.udp) feeds_.push_back(OpenUdpFeed(where, report));
  for (const std::string& where : options.serial) feeds_.push_back(OpenSerialFeed(where, report));
  if (options.pty) {
    feeds_.push_back(OpenPtyFeed(report));
    if (quiet) Notice("--pty: " + feeds_.back()->Endpoint());
  }
}

Feeds::~Feeds() = default;

void Feeds::Send(const SentenceTexts& sentence, SentenceKind) {
  if (feeds_.empty() || sentence.In(form_).empty()) return;
  line_.assign(sentence.In(form_));
  line_ += "\r\n";
  for (auto& feed : feeds_) feed->Send(line_);
}

void Feeds::Close() {
  for (auto& feed : feeds_) {
    feed->Close();
    if (feed->Dropped() > 0) {
      Notice(feed->Endpoint() + ": " + std::to_string(feed->Dropped()) +
             " sentences dropped: the line could not carry the pace");
    }
  }
}
