#include <sys/ioctl.h>
#include <termios.h>

#include "platform/SerialQueue.h"

std::size_t SerialOutputQueued(SerialHandle line) {
  int queued = 0;
  if (ioctl(line, TIOCOUTQ, &queued) != 0 || queued < 0) return 0;
  return static_cast<std::size_t>(queued);
}
