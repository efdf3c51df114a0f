/*
 * Resolves source paths against TRAILCAST_SOURCE_DIR, or the current directory when it is unset.
 */
#include <cstdlib>

#include "tests/support/Paths.h"

std::string SourcePath(const std::string& relative) {
  const char* root = std::getenv("TRAILCAST_SOURCE_DIR");
  return std::string(root ? root : ".") + "/" + relative;
}

std::string OurProgram(const std::string& name) { return BesideThisProgram(name); }
