/*
 * Converts integers to text and back. TryStrToInt does all the parsing, by a hexadecimal or a
 * decimal path, and stores the result only once the whole text has passed; StrToInt turns its
 * refusal into an exception.
 */
#include "platform/Convert.h"

#include <charconv>

#include "platform/Exceptions.h"

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool TryStrToInt(std::string_view text, int32_t& value) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string_view rest = text.substr(i);
  if (rest.empty()) return false;

  size_t hexStart = 0;
  if (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X') {
    hexStart = 1;
  } else if (rest.size() >= 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    hexStart = 2;
  }
  if (hexStart > 0) {
    std::string_view digits = rest.substr(hexStart);
    if (digits.empty() || digits.size() > 8) return false;
    uint32_t v = 0;
    for (char c : digits) {
      int d = HexDigit(c);
      if (d < 0) return false;
      // The bits are kept as they are, so "$FFFFFFFF" becomes -1.
      v = (v << 4) | static_cast<uint32_t>(d);
    }
    value = static_cast<int32_t>(v);
    return true;
  }

  bool negative = false;
  size_t j = 0;
  if (rest[0] == '+' || rest[0] == '-') {
    negative = rest[0] == '-';
    j = 1;
  }
  if (j == rest.size()) return false;
  int64_t v = 0;
  for (; j < rest.size(); ++j) {
    char c = rest[j];
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
    // Testing at each digit keeps `v` from overflowing on long input. 2147483648 passes here
    // because its negative is in range; without a minus sign the check below refuses it.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  value = static_cast<int32_t>(v);
  return true;
}

int32_t StrToInt(std::string_view text) {
  int32_t value = 0;
  if (!TryStrToInt(text, value)) {
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  }
  return value;
}

std::string IntToStr(int64_t value) {
  char buffer[24];
  // A sign and 19 digits fit in the buffer, so the conversion cannot run out of room.
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}
