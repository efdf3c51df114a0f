#include <cstdlib>

#include "tests/support/Paths.h"

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TRAILCAST_SOURCE_DIR");
  std::string path = std::string(root ? root : ".") + "/" + relative;
  // Under Wine the source tree is reached through drive Z:, the Unix root.
  if (path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

std::string OurProgram(const std::string& name) { return BesideThisProgram(name + ".exe"); }
