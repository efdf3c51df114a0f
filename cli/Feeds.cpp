#include "cli/Feeds.h"

#include <algorithm>
#include <chrono>

#include "cli/Notices.h"
#include "feeds/FeedAddress.h"

namespace {

// How long the way out waits for standard error to take the last notices.
constexpr std::chrono::seconds kNoticeBound(2);

void Tell(const FeedNotice& notice) { Notice(notice.text); }

void TellErrors(const FeedNotice& notice) {
  if (notice.error) Notice(notice.text);
}

}  // namespace

Feeds::Feeds(const CliOptions& options, SentenceForm form) : form_(form) {
  try {
    Open(options);
  } catch (...) {
    // What the feeds opened so far said comes before the error.
    feeds_.clear();
    FlushNotices(kNoticeBound);
    throw;
  }
}

void Feeds::Open(const CliOptions& options) {
  const bool quiet = options.quiet;
  const FeedReport report = quiet ? FeedReport(TellErrors) : FeedReport(Tell);
  for (const std::string& where : options.tcp) {
    feeds_.push_back(OpenTcpFeed(where, report));
    // The port the system chose cannot be found otherwise.
    if (quiet && ParseListenAddress(where, "--tcp").port == 0) {
      Notice("--tcp: listening on " + feeds_.back()->Endpoint());
    }
  }
  for (const std::string& where : options.udp) feeds_.push_back(OpenUdpFeed(where, report));
  for (const std::string& where : options.serial) feeds_.push_back(OpenSerialFeed(where, report));
  if (options.pty) {
    feeds_.push_back(OpenPtyFeed(report));
    if (quiet) Notice("--pty: " + feeds_.back()->Endpoint());
  }
}

Feeds::~Feeds() {
  if (closed_) return;
  // On the way out after an error: what the feeds said comes before it.
  feeds_.clear();
  FlushNotices(kNoticeBound);
}

void Feeds::Send(const SentenceTexts& sentence, SentenceKind) {
  if (feeds_.empty() || sentence.In(form_).empty()) return;
  line_.assign(sentence.In(form_));
  line_ += "\r\n";
  for (auto& feed : feeds_) feed->Send(line_);
}

void Feeds::Close() {
  if (closed_) return;
  closed_ = true;
  for (auto& feed : feeds_) feed->Close();
  FlushNotices(kNoticeBound);
}

bool Feeds::Failed() const {
  return std::any_of(feeds_.begin(), feeds_.end(), [](const auto& feed) { return feed->Failed(); });
}
