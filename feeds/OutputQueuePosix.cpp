/*
 * Asks the terminal driver for its unsent byte count; a failed query counts as 0.
 */
#include <sys/ioctl.h>
#include <termios.h>

#include "feeds/OutputQueue.h"

std::size_t SerialOutputQueued(asio::serial_port& port) {
  int queued = 0;
  if (ioctl(port.native_handle(), TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}
