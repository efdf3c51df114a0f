#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <csignal>

#include "platform/Interrupt.h"
#include "platform/posix/InterruptWake.h"

namespace {
volatile std::sig_atomic_t gInterrupted = 0;
// The handler writes a byte here, so a sleeping poll wakes at once.
int gWake[2] = {-1, -1};

extern "C" void OnInterrupt(int) {
  gInterrupted = 1;
  if (gWake[1] >= 0) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(gWake[1], &byte, 1);
  }
}
}  // namespace

void CatchInterrupt() {
  if (pipe(gWake) == 0) {
    for (int fd : gWake) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    for (int fd : gWake) fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  struct sigaction action {};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool InterruptRequested() { return gInterrupted != 0; }

void RequestInterrupt() { OnInterrupt(SIGINT); }

int InterruptWakeFd() { return gWake[0]; }

void SleepUnlessInterrupted(unsigned ms) {
  if (gInterrupted) return;
  pollfd wake{gWake[0], POLLIN, 0};
  poll(&wake, gWake[0] >= 0 ? 1 : 0, static_cast<int>(ms));
}
