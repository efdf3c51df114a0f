#pragma once
// The small texts of the XML formats: numbers, positions, the root element of a file's head.
#include <cstddef>
#include <cstring>
#include <optional>
#include <string_view>

// Whether a name is this one: compared with the literal's length known, so without a call.
template <size_t N>
bool NameIs(std::string_view name, const char (&literal)[N]) {
  return name.size() == N - 1 && std::memcmp(name.data(), literal, N - 1) == 0;
}

// Whether a text begins with this literal.
template <size_t N>
bool BeginsWith(std::string_view text, const char (&literal)[N]) {
  return text.size() >= N - 1 && std::memcmp(text.data(), literal, N - 1) == 0;
}

// The text without the blanks XML allows around it (space, tab, CR, LF).
std::string_view TrimXmlBlanks(std::string_view text);

// A decimal number as XML schemas write it ("-12.5", "3e2"), blanks around it allowed, into
// `value`; false for any other text, an empty one, and for NaN or infinity. (The readers' form:
// an optional<double> returned comes back through memory, its flag stored as a byte and loaded
// as a word, a stall at every number.)
bool ReadXmlDecimal(std::string_view text, double& value);

// The same, as an optional.
inline std::optional<double> ParseXmlDecimal(std::string_view text) {
  double value = 0;
  if (!ReadXmlDecimal(text, value)) return std::nullopt;
  return value;
}

// A latitude within +-90 and a longitude within +-180.
bool IsUsablePosition(double latitude, double longitude);

// The name (without prefix) of the first element in the head of an XML file, past a byte-order
// mark, the declaration, comments, processing instructions and a document type (its internal
// subset too); empty when the head shows none. How GPX and KML are told from other files.
std::string_view XmlRootName(std::string_view head);

// The altitude of a track point (feet) from metres.
inline double FeetFromMetres(double metres) { return metres / 0.3048; }
