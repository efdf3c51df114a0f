#pragma once
// The one place the feeds include Asio (standalone, header-only; see feeds/CMakeLists.txt).
#include <asio.hpp>
