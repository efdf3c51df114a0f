#pragma once
// Blank handling of track fields, edit-box texts and option values. A blank is the byte 32 and
// nothing else.
#include <string>
#include <string_view>

std::string TrimLeadingSpaces(std::string_view text);
std::string TrimTrailingSpaces(std::string_view text);
std::string TrimSpaces(std::string_view text);
bool IsBlank(std::string_view text);
