// The feeds' devices on Windows: a COM port as the serial line, and no pseudo-terminal. Here
// rather than in platform/win32: the device is Asio's serial_port, which platform may not see.
#include "feeds/Feed.h"
#include "feeds/SerialDevice.h"

// No terminal shares a COM port with its user: the program that opens it next sets the line
// as it needs, so there is nothing to put back.
struct SerialDevice::Saved {};

SerialDevice::SerialDevice(asio::io_context& context) : port_(context) {}

SerialDevice::~SerialDevice() { Close(); }

void SerialDevice::Open(const std::string& device, asio::error_code& error) {
  port_.open(device, error);
}

void SerialDevice::Close() {
  asio::error_code ignored;
  if (port_.is_open()) port_.close(ignored);
}

std::unique_ptr<Feed> OpenPtyFeed(FeedReport) {
  throw FeedError(FeedKind::Pty, "pseudo-terminals are not available on Windows",
                  FeedError::Cause::Unsupported);
}
