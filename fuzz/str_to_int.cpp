// The integer conversion against a plain model of the forms it accepts: leading blanks, then
// a signed decimal in the 32-bit range, or "$", "x", "X", "0x", "0X" and one to eight hex
// digits as 32-bit two's complement, with nothing after. Every other text raises EConvertError
// with exactly "'<text>' is not a valid integer value".
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/FuzzSupport.h"
#include "platform/Convert.h"
#include "platform/Exceptions.h"

namespace {

constexpr std::string_view kDecimalDigits = "0123456789";
constexpr std::string_view kHexDigits = "0123456789abcdefABCDEF";

std::optional<int32_t> ModelInteger(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  const std::string_view rest = text.substr(first);

  for (std::string_view marker : {"0x", "0X", "$", "x", "X"}) {
    if (!rest.starts_with(marker)) continue;
    const std::string_view hex = rest.substr(marker.size());
    if (hex.empty() || hex.size() > 8 ||
        hex.find_first_not_of(kHexDigits) != std::string_view::npos) {
      return std::nullopt;
    }
    return static_cast<int32_t>(std::strtoul(std::string(hex).c_str(), nullptr, 16));
  }

  const std::string_view digits = rest[0] == '+' || rest[0] == '-' ? rest.substr(1) : rest;
  if (digits.empty() || digits.find_first_not_of(kDecimalDigits) != std::string_view::npos) {
    return std::nullopt;
  }
  errno = 0;
  const long long value = std::strtoll(std::string(rest).c_str(), nullptr, 10);
  if (errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<int32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<int32_t> expected = ModelInteger(text);

  int32_t tried = 0;
  const bool accepted = TryStrToInt(text, tried);
  FUZZ_CHECK(accepted == expected.has_value(), Printable(text));
  if (accepted) FUZZ_CHECK(tried == *expected, Printable(text) + " gives " + std::to_string(tried));

  try {
    const int32_t value = StrToInt(text);
    FUZZ_CHECK(expected && value == *expected, Printable(text) + " gives " + std::to_string(value));
    FUZZ_CHECK(StrToInt(IntToStr(value)) == value, IntToStr(value));
  } catch (const EConvertError& error) {
    FUZZ_CHECK(!expected, Printable(text) + " refused");
    const std::string message = "'" + std::string(text) + "' is not a valid integer value";
    FUZZ_CHECK(error.Message() == message, Printable(error.Message()));
  }
  return 0;
}
