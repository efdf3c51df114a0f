/*
 * Asks the drop for its file count, then for each name's length and text, and releases the drop
 * after the last one.
 */
#include "forms/DroppedFiles.h"

std::vector<std::string> TakeDroppedFiles(HDROP drop) {
  std::vector<std::string> names;
  const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    const UINT length = DragQueryFileA(drop, i, nullptr, 0);
    std::string name(length + 1, '\0');
    const UINT copied = DragQueryFileA(drop, i, name.data(), length + 1);
    name.resize(copied);
    if (!name.empty()) names.push_back(std::move(name));
  }
  DragFinish(drop);
  return names;
}
