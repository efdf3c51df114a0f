#pragma once
// The command line of trailcast-cli.
#include <optional>
#include <string>

#include "platform/Clock.h"

struct CliOptions {
  std::string trackFile;
  std::optional<std::string> delay;  // the delay text, as the delay box would hold it
  std::optional<LocalDateTime> now;  // pins the local clock
  bool toMap = false;
};

extern const char kUsage[];

// Parses argv[1..]; raises Exception with a message naming the problem.
CliOptions ParseOptions(int argc, char** argv);
