#pragma once
// Runs trailcast-cli as a separate program, as a user would, and collects what it printed.
#include <string>

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the trailcast-cli beside this test program with the given arguments (already quoted).
CliResult RunCli(const std::string& arguments);

// A file of the source tree, as a path this program's system understands.
std::string SourcePath(const std::string& relative);

std::string ReadFileBytes(const std::string& path);
