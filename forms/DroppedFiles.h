#pragma once
// Files dropped on a window from the shell: the names a WM_DROPFILES carries.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

// The full paths of the dropped files, in the order the drop lists them, and the drop's memory
// given back to the system (the handle is invalid afterwards).
std::vector<std::string> TakeDroppedFiles(HDROP drop);
