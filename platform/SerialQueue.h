#pragma once
// Bytes the system still holds for a serial line, written but not yet on the wire.
#include <cstddef>

#ifdef _WIN32
using SerialHandle = void*;  // the line's HANDLE
#else
using SerialHandle = int;  // the line's descriptor
#endif

// 0 when the system cannot say.
std::size_t SerialOutputQueued(SerialHandle line);
