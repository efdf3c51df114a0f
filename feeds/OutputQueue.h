#pragma once
// Bytes the system still holds for a serial line, written but not yet on the wire.
#include <cstddef>

#include "feeds/AsioHeaders.h"

std::size_t SerialOutputQueued(asio::serial_port& port);
