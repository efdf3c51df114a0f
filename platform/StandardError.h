#pragma once
// Writes all of `text` to standard error at once, unbuffered and without the C runtime's locks,
// each "\n" as the system ends a line there. It may block; false when standard error fails.
#include <string_view>

bool WriteStandardError(std::string_view text);
