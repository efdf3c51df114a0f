// Fields of a track line and the decimal conversion, each against a plain model of what it
// promises: TextField and NumberField for any field number, ParseDecimal against the C
// library's correctly rounded strtod of the same decimal prefix. ParseDecimal may raise
// EOverflow only, NumberField nothing.
//
// Bytes: the field number (4 bytes), then the line.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/Exceptions.h"
#include "trackfile/ParseDecimal.h"
#include "trackfile/TrackFields.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return std::string(text);
}

// Field n, or false when the line has no such field or it is empty.
bool ModelField(std::string_view line, int n, std::string& field) {
  if (n < 1) return false;
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t comma; (comma = line.find(',', start)) != std::string_view::npos; start = comma + 1) {
    fields.push_back(line.substr(start, comma - start));
  }
  fields.push_back(line.substr(start));
  if (static_cast<size_t>(n) > fields.size() || fields[n - 1].empty()) return false;
  field = std::string(fields[n - 1]);
  return true;
}

struct Decimal {
  bool overflow = false;
  double value = 0;
};

// Leading blanks, then the longest prefix of [sign] digits [point digits] [E [sign] digits]
// with a comma read as the point; no digit before the exponent gives 0.
Decimal ModelDecimal(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string prefix;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) prefix += text[i++];
  bool anyDigit = false;
  for (; i < text.size() && IsDigit(text[i]); ++i, anyDigit = true) prefix += text[i];
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    prefix += '.';
    for (++i; i < text.size() && IsDigit(text[i]); ++i, anyDigit = true) prefix += text[i];
  }
  if (!anyDigit) return {};
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    std::string exponent = "e";
    size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) exponent += text[j++];
    if (j < text.size() && IsDigit(text[j])) {
      for (; j < text.size() && IsDigit(text[j]); ++j) exponent += text[j];
      prefix += exponent;
    }
  }
  errno = 0;
  const double value = std::strtod(prefix.c_str(), nullptr);
  return {std::isinf(value), value};
}

void CheckParseDecimal(std::string_view text) {
  const Decimal expected = ModelDecimal(text);
  try {
    const double value = ParseDecimal(text);
    FUZZ_CHECK(!expected.overflow, Printable(text) + " gives " + std::to_string(value));
    FUZZ_CHECK(value == expected.value, Printable(text) + ": " + std::to_string(value) +
                                            " instead of " + std::to_string(expected.value));
  } catch (const EOverflow&) {
    FUZZ_CHECK(expected.overflow, Printable(text) + " raises the overflow error");
  }
}

void CheckTextField(std::string_view line, int n) {
  const std::string kDefault = "<default>";
  std::string field;
  const std::string expected = ModelField(line, n, field) ? Trimmed(field) : kDefault;
  const std::string text = TextField(line, n, kDefault);
  FUZZ_CHECK(text == expected, "field " + std::to_string(n) + " of " + Printable(line) + ": " +
                                   Printable(text) + " instead of " + Printable(expected));
}

void CheckNumberField(std::string_view line, int n) {
  const double kDefault = -777.0;
  double expected = kDefault;
  std::string field;
  if (ModelField(line, n, field)) {
    for (char& c : field) {
      if (!IsDigit(c) && c != '+' && c != '-' && c != '.' && c != 'E' && c != 'e') c = ' ';
    }
    const Decimal decimal = ModelDecimal(Trimmed(field));
    if (!decimal.overflow) expected = decimal.value;
  }
  const double value = NumberField(line, n, kDefault);
  FUZZ_CHECK(value == expected, "field " + std::to_string(n) + " of " + Printable(line) + ": " +
                                    std::to_string(value) + " instead of " +
                                    std::to_string(expected));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzBytes input(data, size);
  const auto n = input.Take<int32_t>();
  const std::string_view line = input.Rest();
  CheckParseDecimal(line);
  // Small field numbers are where the fields are; the raw one covers the rest of the range.
  for (int k : {n, static_cast<int>(static_cast<uint32_t>(n) % 8)}) {
    CheckTextField(line, k);
    CheckNumberField(line, k);
  }
  return 0;
}
