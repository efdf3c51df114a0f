#pragma once
// The one place the page server includes Asio (standalone, header-only; see web/CMakeLists.txt).
#include <asio.hpp>
