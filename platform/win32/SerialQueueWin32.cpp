#include <windows.h>

#include "platform/SerialQueue.h"

std::size_t SerialOutputQueued(SerialHandle line) {
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(line, &errors, &status)) return 0;
  return status.cbOutQue;
}
