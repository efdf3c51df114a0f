#pragma once
// Integer conversions shared by the delay box, the settings file and the time stamps.
#include <cstdint>
#include <string>
#include <string_view>

// Optional leading blanks, then a signed decimal integer in the 32-bit range, or "$", "x", "X",
// "0x", "0X" and one to eight hex digits read as 32-bit two's complement; nothing may follow.
// Anything else raises EConvertError "'<text>' is not a valid integer value".
int32_t StrToInt(std::string_view text);

// Like StrToInt, but answers false instead of raising.
bool TryStrToInt(std::string_view text, int32_t& value);

// Plain decimal text, "-" in front when negative.
std::string IntToStr(int64_t value);
