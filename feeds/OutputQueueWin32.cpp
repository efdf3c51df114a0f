/*
 * Takes the count from ClearCommError, which also clears the device's error flag; failure gives 0.
 */
#include <windows.h>

#include "feeds/OutputQueue.h"

std::size_t SerialOutputQueued(asio::serial_port& port) {
  DWORD errors = 0;
  COMSTAT status{};
  if (!ClearCommError(port.native_handle(), &errors, &status)) return 0;
  return status.cbOutQue;
}
