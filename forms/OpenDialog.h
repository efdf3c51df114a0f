#pragma once
// The system's file-open dialog as a component, and a seam through which tests answer it.
#include <windows.h>

#include <commdlg.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/Component.h"

enum TOpenOption : unsigned {
  ofHideReadOnly = 1,  // no read-only check box
  ofEnableSizing = 2,  // the dialog can be resized
  ofPathMustExist = 4,
  ofFileMustExist = 8,
  ofAllowMultiSelect = 16,  // several files chosen at once, each in Files
};
using TOpenOptions = unsigned;  // a set of TOpenOption bits

// Shows the dialog described by `request` and answers whether a file was confirmed; the chosen
// path goes into request.lpstrFile (with OFN_ALLOWMULTISELECT, as the system writes several: the
// folder, then each file's name, each ending in a NUL, and one NUL more).
using FileDialogHandler = std::function<bool(OPENFILENAMEA& request)>;

// Puts a handler in the system dialog's place; an empty one restores the system's. Answers the
// handler that was in place.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

class TOpenDialog : public TComponent {
 public:
  explicit TOpenDialog(TComponent* owner) : TComponent(owner) {}

  std::string Title;
  // Pairs of description and pattern separated by "|": "Text files|*.txt|All|*.*".
  std::string Filter;
  TOpenOptions Options = ofHideReadOnly | ofEnableSizing;
  // The initial file name, and after a confirmed dialog the chosen file's full path (of several,
  // the first one's).
  std::string FileName;
  // After a confirmed dialog every chosen file's full path (the one of FileName without
  // ofAllowMultiSelect).
  std::vector<std::string> Files;

  // Shows the dialog modally; true when the user confirmed a file. A dialog that is cancelled
  // or cannot be shown answers false and leaves FileName and Files as they were.
  bool Execute();
};
