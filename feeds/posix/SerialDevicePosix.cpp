// The serial device on POSIX: the terminal's settings noted and put back around Asio's
// serial_port, so it lives with the feeds rather than in platform/posix, which may not see Asio.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "feeds/SerialDevice.h"

struct SerialDevice::Saved {
  termios settings;
};

SerialDevice::SerialDevice(asio::io_context& context) : port_(context) {}

SerialDevice::~SerialDevice() { Close(); }

void SerialDevice::Open(const std::string& device, asio::error_code& error) {
  const int fd = ::open(device.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  termios settings{};
  if (fd < 0 || ::tcgetattr(fd, &settings) != 0) {
    error = asio::error_code(errno, asio::error::get_system_category());
    if (fd >= 0) ::close(fd);
    return;
  }
  auto saved = std::make_unique<Saved>(Saved{settings});
  ::cfmakeraw(&settings);
  settings.c_iflag |= IGNPAR;
  settings.c_cflag |= CREAD | CLOCAL;
  if (::tcsetattr(fd, TCSANOW, &settings) != 0) {
    error = asio::error_code(errno, asio::error::get_system_category());
    ::close(fd);
    return;
  }
  port_.assign(fd, error);
  if (error) {
    ::tcsetattr(fd, TCSANOW, &saved->settings);
    ::close(fd);
    return;
  }
  saved_ = std::move(saved);
}

void SerialDevice::Close() {
  if (!port_.is_open()) return;
  if (saved_) {
    // At once rather than after the output drains: a line nobody takes from would never drain.
    ::tcsetattr(port_.native_handle(), TCSANOW, &saved_->settings);
    saved_.reset();
  }
  asio::error_code ignored;
  port_.close(ignored);
}
