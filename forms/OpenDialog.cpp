#include "forms/OpenDialog.h"

#include <algorithm>
#include <vector>

#include "forms/Application.h"

namespace {

FileDialogHandler& CurrentHandler() {
  static FileDialogHandler handler;
  return handler;
}

// The system wants the filter's parts separated by NULs, with one more NUL at the end.
std::string SystemFilter(const std::string& filter) {
  if (filter.empty()) return {};
  std::string result = filter;
  std::replace(result.begin(), result.end(), '|', '\0');
  // "Text|*.txt" ends up as "Text", NUL, "*.txt", NUL, NUL: the first push ends the last pattern,
  // the second ends the list.
  result.push_back('\0');
  result.push_back('\0');
  return result;
}

DWORD SystemFlags(TOpenOptions options) {
  DWORD flags = OFN_EXPLORER;
  if (options & ofHideReadOnly) flags |= OFN_HIDEREADONLY;
  if (options & ofEnableSizing) flags |= OFN_ENABLESIZING;
  if (options & ofPathMustExist) flags |= OFN_PATHMUSTEXIST;
  if (options & ofFileMustExist) flags |= OFN_FILEMUSTEXIST;
  if (options & ofAllowMultiSelect) flags |= OFN_ALLOWMULTISELECT;
  return flags;
}

// The system's answer to a dialog of several files: one file alone is its full path; several are
// the folder and then each name, NUL after NUL.
std::vector<std::string> ChosenFiles(const std::vector<char>& answer) {
  std::vector<std::string> parts;
  for (const char* part = answer.data(); *part; part += parts.back().size() + 1) {
    parts.emplace_back(part);
  }
  if (parts.size() <= 1) return parts;
  std::string folder = parts.front();
  if (!folder.empty() && folder.back() != '\\') folder += '\\';
  std::vector<std::string> files;
  for (size_t i = 1; i < parts.size(); ++i) files.push_back(folder + parts[i]);
  return files;
}

}  // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  FileDialogHandler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

bool TOpenDialog::Execute() {
  // Room for a long path, or for many names; the dialog refuses (and answers false) when they do
  // not fit.
  const size_t room = Options & ofAllowMultiSelect ? 65536 : 4096;
  std::vector<char> file(std::max<size_t>(FileName.size() + 2, room), '\0');
  std::copy(FileName.begin(), FileName.end(), file.begin());
  const std::string filter = SystemFilter(Filter);

  OPENFILENAMEA request = {};
  request.lStructSize = sizeof request;
  request.hwndOwner = Application->ModalOwner();
  request.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
  request.nFilterIndex = 1;
  request.lpstrFile = file.data();
  request.nMaxFile = static_cast<DWORD>(file.size());
  request.lpstrTitle = Title.empty() ? nullptr : Title.c_str();
  request.Flags = SystemFlags(Options);

  const bool confirmed =
      CurrentHandler() ? CurrentHandler()(request) : GetOpenFileNameA(&request) != FALSE;
  if (confirmed) {
    Files =
        Options & ofAllowMultiSelect ? ChosenFiles(file) : std::vector<std::string>{file.data()};
    FileName = Files.empty() ? std::string() : Files.front();
  }
  return confirmed;
}
