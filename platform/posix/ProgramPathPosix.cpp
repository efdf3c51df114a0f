/*
 * Resolves the /proc/self/exe link; a failed read gives an empty string.
 */
#include <filesystem>
#include <system_error>

#include "platform/ProgramPath.h"

std::string ProgramPath() {
  std::error_code error;
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : path.string();
}
