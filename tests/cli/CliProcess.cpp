#include "tests/cli/CliProcess.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

fs::path ProgramDir() {
#ifdef _WIN32
  char path[MAX_PATH];
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path();
#else
  return fs::canonical("/proc/self/exe").parent_path();
#endif
}

}  // namespace

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TRAILCAST_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/" + relative;
#ifdef _WIN32
  // Under Wine the source tree is reached through drive Z:, the Unix root.
  if (!path.empty() && path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
#endif
  return path;
}

CliResult RunCli(const std::string& arguments) {
  static int serial = 0;
  const fs::path dir = fs::temp_directory_path();
  const std::string tag = std::to_string(++serial);
  const std::string outPath = (dir / ("trailcast-cli-out-" + tag)).string();
  const std::string errPath = (dir / ("trailcast-cli-err-" + tag)).string();
#ifdef _WIN32
  const std::string cli = (ProgramDir() / "trailcast-cli.exe").string();
  // cmd.exe drops the outer quotes of a command line that starts with one.
  const std::string command =
      "\"\"" + cli + "\" " + arguments + " >\"" + outPath + "\" 2>\"" + errPath + "\"\"";
#else
  const std::string cli = (ProgramDir() / "trailcast-cli").string();
  const std::string command =
      "'" + cli + "' " + arguments + " >'" + outPath + "' 2>'" + errPath + "'";
#endif
  int status = std::system(command.c_str());
  CliResult result;
#ifdef _WIN32
  result.exitCode = status;
#else
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
  result.out = ReadFileBytes(outPath);
  result.err = ReadFileBytes(errPath);
  // Messages on standard error follow the system's line ends; the sentences never do.
  for (size_t at; (at = result.err.find("\r\n")) != std::string::npos;) result.err.erase(at, 1);
  fs::remove(outPath);
  fs::remove(errPath);
  return result;
}
