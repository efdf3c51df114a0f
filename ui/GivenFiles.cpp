#include "ui/GivenFiles.h"

#include <windows.h>

#include <shellapi.h>

#include "platform/Blanks.h"

namespace {

std::string Narrow(const wchar_t* text) {
  // With a length of -1 the size counts the closing null: "a.trk" gives 6, an empty text 1, a
  // failure 0.
  const int size = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string result(static_cast<size_t>(size), '\0');
  WideCharToMultiByte(CP_ACP, 0, text, -1, result.data(), size, nullptr, nullptr);
  result.pop_back();
  return result;
}

}  // namespace

std::vector<std::string> CommandLineFiles(const wchar_t* commandLine) {
  std::vector<std::string> files;
  int count = 0;
  wchar_t** arguments = CommandLineToArgvW(commandLine, &count);
  if (!arguments) return files;
  for (int i = 1; i < count; ++i) {
    std::string file = Narrow(arguments[i]);
    if (!IsBlank(file)) files.push_back(std::move(file));
  }
  LocalFree(arguments);
  return files;
}

std::string FullPathOf(const std::string& name) {
  const DWORD size = GetFullPathNameA(name.c_str(), 0, nullptr, nullptr);
  if (size == 0) return name;
  std::string path(size, '\0');
  const DWORD length = GetFullPathNameA(name.c_str(), size, path.data(), nullptr);
  // On success the length leaves out the null that `size` counted; a length of `size` or more
  // means the path has outgrown the buffer since the first call.
  if (length == 0 || length >= size) return name;
  path.resize(length);
  return path;
}
