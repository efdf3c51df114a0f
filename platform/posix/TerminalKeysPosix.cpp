// The terminal on standard input as a keyboard: non-canonical, no echo, one byte at a time; read
// only after poll says a byte waits, so a wait blocks in poll on the keys and on Ctrl-C.
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>

#include "platform/Interrupt.h"
#include "platform/TerminalKeys.h"
#include "platform/posix/InterruptWake.h"

namespace {

// What the signal handlers need, set before they go in: the terminal's own settings, the keys'
// settings, and whether the keys' are on.
termios gSaved{};
termios gKeys{};
volatile std::sig_atomic_t gKeysOn = 0;
volatile std::sig_atomic_t gClosing = 0;

// Safe in a signal handler. SIGTTOU is blocked meanwhile: a process moved to the background may
// still give the terminal its settings back.
void SetTerminal(const termios& settings) {
  sigset_t ttou, old;
  sigemptyset(&ttou);
  sigaddset(&ttou, SIGTTOU);
  pthread_sigmask(SIG_BLOCK, &ttou, &old);
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

bool Foreground() { return tcgetpgrp(STDIN_FILENO) == getpgrp(); }

void KeysOn() {
  if (gKeysOn || gClosing || !Foreground()) return;
  SetTerminal(gKeys);
  gKeysOn = 1;
}

void KeysOff() {
  if (!gKeysOn) return;
  SetTerminal(gSaved);
  gKeysOn = 0;
}

// The signals that end the program by their default action (a reader of standard output that
// went away, a hang-up, Ctrl-\): the terminal gets its settings back first.
constexpr int kEnding[] = {SIGPIPE, SIGHUP, SIGQUIT};

extern "C" void OnEnding(int signal) {
  KeysOff();
  raise(signal);  // the default action, put back by SA_RESETHAND, once this returns
}

extern "C" void OnStop(int) {
  // Ctrl-Z: the shell's terminal while stopped, the keys' again when continued in the foreground.
  KeysOff();
  struct sigaction fallback {
  }, ours{};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  sigaction(SIGTSTP, &fallback, &ours);
  sigset_t tstp;
  sigemptyset(&tstp);
  sigaddset(&tstp, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &tstp, nullptr);
  raise(SIGTSTP);
  sigaction(SIGTSTP, &ours, nullptr);
  KeysOn();
}

extern "C" void OnContinue(int) { KeysOn(); }

class PosixTerminalKeys : public TerminalKeys {
 public:
  PosixTerminalKeys() {
    for (int signal : kEnding) Catch(signal, OnEnding, SA_RESETHAND);
    Catch(SIGTSTP, OnStop, 0);
    Catch(SIGCONT, OnContinue, 0);
    gClosing = 0;
    KeysOn();
  }

  ~PosixTerminalKeys() override {
    gClosing = 1;
    KeysOff();
    for (int i = 0; i < caught_; ++i) sigaction(signals_[i], &before_[i], nullptr);
  }

  std::string Read() override {
    if (!waiting_) return {};
    waiting_ = false;
    pollfd in{STDIN_FILENO, POLLIN, 0};
    if (poll(&in, 1, 0) != 1 || !(in.revents & POLLIN)) return {};
    char bytes[64];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    return got > 0 ? std::string(bytes, static_cast<std::size_t>(got)) : std::string();
  }

  void Wait(uint32_t ms) override {
    if (InterruptRequested()) return;
    pollfd fds[2] = {{InterruptWakeFd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
    // Keys are read only while the terminal is ours; a terminal that hung up is left alone.
    const nfds_t count = gKeysOn && !gone_ ? 2 : 1;
    if (poll(fds, count, static_cast<int>(ms)) <= 0 || count < 2) return;
    if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) {
      gone_ = true;
    } else if (fds[1].revents & POLLIN) {
      waiting_ = true;
    }
  }

 private:
  // Catches `signal` unless the program ignores it (or handles it otherwise).
  void Catch(int signal, void (*handler)(int), int flags) {
    struct sigaction action {
    }, before{};
    if (sigaction(signal, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) return;
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    signals_[caught_] = signal;
    before_[caught_++] = before;
  }

  bool waiting_ = false;  // poll said a key waits
  bool gone_ = false;     // the terminal hung up
  int signals_[8] = {};
  struct sigaction before_[8] = {};
  int caught_ = 0;
};

// Whether the track is read from the terminal on standard input.
bool TrackIsTheTerminal(const std::string& trackFile) {
  struct stat in {
  }, track{};
  if (trackFile == "/dev/tty") return true;
  if (fstat(STDIN_FILENO, &in) != 0 || stat(trackFile.c_str(), &track) != 0) return false;
  return (in.st_dev == track.st_dev && in.st_ino == track.st_ino) ||
         (S_ISCHR(track.st_mode) && track.st_rdev == in.st_rdev);
}

}  // namespace

std::unique_ptr<TerminalKeys> OpenTerminalKeys(const std::string& trackFile) {
  if (!isatty(STDIN_FILENO) || !Foreground() || TrackIsTheTerminal(trackFile)) return nullptr;
  if (tcgetattr(STDIN_FILENO, &gSaved) != 0) return nullptr;
  // A terminal that neither echoes nor edits lines is another program's keyboard already (a
  // second replay on the same terminal, an editor): its keys are not ours, and its settings are
  // not the ones to give back.
  if (!(gSaved.c_lflag & (ICANON | ECHO))) return nullptr;
  gKeys = gSaved;
  gKeys.c_lflag &= ~(ICANON | ECHO);
  gKeys.c_cc[VMIN] = 1;
  gKeys.c_cc[VTIME] = 0;
  return std::make_unique<PosixTerminalKeys>();
}
