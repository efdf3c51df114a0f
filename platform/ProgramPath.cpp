/*
 * Cuts the program's path just after its last slash or backslash.
 */
#include "platform/ProgramPath.h"

std::string ProgramFolder() {
  const std::string path = ProgramPath();
  const size_t separator = path.find_last_of("\\/");
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}
