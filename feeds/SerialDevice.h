#pragma once
// A serial device opened raw for the feed, whose own settings are put back when it closes: a
// terminal given as the device (`--serial /dev/tty`) must not be left raw after the run. Its
// parts for each system are in feeds/posix and feeds/win32, not platform/: they are Asio's port.
#include <memory>
#include <string>

#include "feeds/AsioHeaders.h"

class SerialDevice {
 public:
  explicit SerialDevice(asio::io_context& context);
  ~SerialDevice();
  SerialDevice(const SerialDevice&) = delete;
  SerialDevice& operator=(const SerialDevice&) = delete;

  // Opens the device raw (8 bits, no echo, no translation), noting the settings it had.
  void Open(const std::string& device, asio::error_code& error);
  // Puts the noted settings back and closes the device; a device that has gone is just closed.
  void Close();
  asio::serial_port& Port() { return port_; }

 private:
  struct Saved;
  asio::serial_port port_;
  std::unique_ptr<Saved> saved_;
};
