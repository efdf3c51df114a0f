// feedcat (--tcp WHERE | --udp WHERE | --serial WHERE | --pty) [--every MS] [--repeat N] FILE
// Sends FILE's lines as sentences through one feed, MS apart, N times over, then closes it. The
// feed's notices go to standard error, in the command line's words; it ends with status 1 when the
// feed failed for good. Scripted tests use it with real consumers.
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "cli/FeedWords.h"
#include "feeds/Feed.h"
#include "platform/Exceptions.h"

int main(int argc, char** argv) {
  std::string kind, where, file;
  int everyMs = 100;
  int repeat = 1;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if ((arg == "--tcp" || arg == "--udp" || arg == "--serial") && hasValue) {
      kind = arg;
      where = argv[++i];
    } else if (arg == "--pty") {
      kind = arg;
    } else if (arg == "--every" && hasValue) {
      everyMs = std::stoi(argv[++i]);
    } else if (arg == "--repeat" && hasValue) {
      repeat = std::stoi(argv[++i]);
    } else {
      file = arg;
    }
  }
  std::ifstream in(file, std::ios::binary);
  if (kind.empty() || !in) {
    std::cerr << "usage: feedcat (--tcp WHERE | --udp WHERE | --serial WHERE | --pty) [--every MS] "
                 "[--repeat N] FILE\n";
    return 2;
  }
  std::vector<std::string> sentences;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) sentences.push_back(line + "\r\n");
  }
  const FeedReport report = [](const FeedNotice& notice) {
    std::cerr << Worded(notice) << std::endl;
  };
  try {
    std::unique_ptr<Feed> feed = kind == "--tcp"   ? OpenTcpFeed(ParseListenAddress(where), report)
                                 : kind == "--udp" ? OpenUdpFeed(ParseDestination(where), report)
                                 : kind == "--serial"
                                     ? OpenSerialFeed(ParseSerialLine(where), report)
                                     : OpenPtyFeed(report);
    auto next = std::chrono::steady_clock::now();
    for (int round = 0; round < repeat; ++round) {
      for (const auto& sentence : sentences) {
        feed->Send(sentence);
        next += std::chrono::milliseconds(everyMs);
        std::this_thread::sleep_until(next);
      }
    }
    feed->Close();
    if (feed->Failed()) return 1;
  } catch (const FeedError& e) {
    std::cerr << Worded(e) << std::endl;
    return 1;
  } catch (const Exception& e) {
    std::cerr << e.Message() << std::endl;
    return 1;
  }
  return 0;
}
