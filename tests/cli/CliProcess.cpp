#include "tests/cli/CliProcess.h"

#include "tests/support/Paths.h"
#include "tests/support/Process.h"

CliResult RunCli(const std::vector<std::string>& arguments) {
  ProcessResult run = RunProcess(OurProgram("trailcast-cli"), arguments);
  CliResult result{run.exitCode, run.out, run.err};
  // Messages on standard error follow the system's line ends; the sentences never do.
  for (size_t at; (at = result.err.find("\r\n")) != std::string::npos;) result.err.erase(at, 1);
  return result;
}
