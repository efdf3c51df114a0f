#pragma once
// The live feeds the command line names (--tcp, --udp, --serial, --pty) as one output of the
// replay: every sentence in the feeds' form, ending in CR LF, to each of them.
#include <memory>
#include <string>
#include <vector>

#include "cli/Options.h"
#include "feeds/Feed.h"
#include "outputs/FeedOutput.h"

class Feeds : public FeedOutput {
 public:
  // Opens every feed before anything is sent: a bad address, a port in use or a missing device
  // raises Exception naming the option. Notices go to standard error, never blocking a feed;
  // with --quiet only errors, the port a server took for port 0 and the pty's path.
  Feeds(const CliOptions& options, SentenceForm form);
  ~Feeds() override;

  // Writes out what is queued, reports the sentences dropped, and lets the notices out.
  void Close();
  // An output asked for failed for good (a serial device went away): the run did not do all it
  // was asked, and ends with status 1.
  bool Failed() const;

 private:
  void Open(const CliOptions& options);

  // Keeps a feed just opened and hands it the sentences from now on.
  void Adopt(std::unique_ptr<Feed> feed);

  std::vector<std::unique_ptr<Feed>> feeds_;
  bool closed_ = false;
};
