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
