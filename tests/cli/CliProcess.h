#pragma once
// Runs trailcast-cli as a separate program, as a user would, and collects what it printed.
#include <string>
#include <vector>

struct CliResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// Runs the trailcast-cli beside this test program with the given arguments, each handed over as
// it is: no shell, no quoting by the caller.
CliResult RunCli(const std::vector<std::string>& arguments);
