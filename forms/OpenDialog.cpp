/*
 * Fills in the system's open-file request from the component's properties, shows it, and copies a
 * confirmed path back into FileName. Execute hands the same request to the installed handler if
 * there is one, otherwise to GetOpenFileNameA. That handler sits in one function-local static
 * shared by all dialogs, so it stays in force until SetFileDialogHandler replaces it.
 */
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
  return flags;
}

}  // namespace

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler) {
  FileDialogHandler previous = std::move(CurrentHandler());
  CurrentHandler() = std::move(handler);
  return previous;
}

bool TOpenDialog::Execute() {
  // Room for a long path; the dialog refuses (and answers false) when a name does not fit.
  std::vector<char> file(std::max<size_t>(FileName.size() + 1, 4096), '\0');
  // The buffer is at least one byte longer than the name, so a NUL still follows it.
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
  if (confirmed) FileName = file.data();
  return confirmed;
}
