#pragma once
// The stand-in moving map's command line:
// StandinMap.exe [--log PATH] [--times PATH] [--reply-delay MS]
#include <cstdint>
#include <string>
#include <vector>

struct StandinOptions {
  std::string logPath;        // empty: StandinMap.log beside the executable
  std::string timesPath;      // empty: no arrival times are written
  uint32_t replyDelayMs = 0;  // slept before answering each message of the library
};

struct StandinOptionsResult {
  StandinOptions options;
  std::string error;  // empty when the command line reads
};

// The arguments after the program name.
StandinOptionsResult ParseStandinOptions(const std::vector<std::string>& arguments);

inline constexpr char kStandinUsage[] =
    "usage: StandinMap.exe [--log PATH] [--times PATH] [--reply-delay MS]";
