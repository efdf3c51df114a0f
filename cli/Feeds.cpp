#include "cli/Feeds.h"

#include <algorithm>
#include <chrono>

#include "cli/FeedWords.h"
#include "cli/Notices.h"
#include "platform/Exceptions.h"

namespace {

// How long the way out waits for standard error to take the last notices.
constexpr std::chrono::seconds kNoticeBound(2);

void Tell(const FeedNotice& notice) { Notice(Worded(notice)); }

void TellErrors(const FeedNotice& notice) {
  if (notice.IsError()) Notice(Worded(notice));
}

}  // namespace

Feeds::Feeds(const CliOptions& options, SentenceForm form) : FeedOutput(form) {
  try {
    Open(options);
  } catch (const FeedError& e) {
    // What the feeds opened so far said comes before the error.
    Clear();
    feeds_.clear();
    FlushNotices(kNoticeBound);
    throw Exception(Worded(e));
  } catch (...) {
    Clear();
    feeds_.clear();
    FlushNotices(kNoticeBound);
    throw;
  }
}

void Feeds::Open(const CliOptions& options) {
  const bool quiet = options.quiet;
  const FeedReport report = quiet ? FeedReport(TellErrors) : FeedReport(Tell);
  // Each text is read just before its feed opens: what opened before a bad one says so first.
  for (const std::string& where : options.tcp) {
    const HostPort address = ParseListenAddress(where);
    Adopt(OpenTcpFeed(address, report));
    // The port the system chose cannot be found otherwise.
    if (quiet && address.port == 0) {
      Notice(Worded({FeedKind::Tcp, FeedOpened{feeds_.back()->Endpoint()}}));
    }
  }
  for (const std::string& where : options.udp) {
    Adopt(OpenUdpFeed(ParseDestination(where), report));
  }
  for (const std::string& where : options.serial) {
    Adopt(OpenSerialFeed(ParseSerialLine(where), report));
  }
  if (options.pty) {
    Adopt(OpenPtyFeed(report));
    if (quiet) Notice(Worded({FeedKind::Pty, FeedOpened{feeds_.back()->Endpoint()}}));
  }
}

Feeds::~Feeds() {
  if (closed_) return;
  // On the way out after an error: what the feeds said comes before it.
  Clear();
  feeds_.clear();
  FlushNotices(kNoticeBound);
}

void Feeds::Adopt(std::unique_ptr<Feed> feed) {
  Add(*feed);
  feeds_.push_back(std::move(feed));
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
