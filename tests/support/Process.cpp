#include "tests/support/Process.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempFiles.h"

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& arguments,
                         const RunOptions& options) {
  // Files rather than pipes: nothing to drain while the program runs, so no program can stall
  // on a full pipe.
  TempDir folder;
  ProcessStreams streams{"", folder.File("out"), folder.File("err")};
  if (options.input) {
    streams.input = folder.File("in");
    WriteFileBytes(streams.input, *options.input);
  }
  ProcessResult result;
  {
    ChildProcess child(program, arguments, streams);
    if (!child.Started()) return result;
    if (std::optional<int> exitCode = child.Wait(options.limit)) {
      result.exitCode = *exitCode;
    } else {
      result.timedOut = true;
      child.Kill();
    }
  }
  result.out = ReadFileBytes(streams.output);
  result.err = ReadFileBytes(streams.error);
  return result;
}
