#include "trackfile/TrackFields.h"

#include "platform/Blanks.h"
#include "platform/Exceptions.h"
#include "trackfile/ParseDecimal.h"

namespace {

bool IsNumberCharacter(char c) {
  return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
}

// False when field n is missing or empty.
bool FindField(std::string_view line, int n, std::string_view& field) {
  if (n < 1) return false;
  size_t start = 0;
  for (int k = 1; k < n; ++k) {
    size_t comma = line.find(',', start);
    if (comma == std::string_view::npos) return false;
    start = comma + 1;
  }
  size_t end = line.find(',', start);
  field = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  return !field.empty();
}

}  // namespace

// A short line leaves the remaining fields empty; text after the last field kept is ignored.
TrackLineFields::TrackLineFields(std::string_view line) {
  size_t start = 0;
  for (std::string_view& field : field_) {
    const size_t comma = line.find(',', start);
    field = line.substr(start, comma == std::string_view::npos ? comma : comma - start);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
}

std::string TextField(std::string_view line, int n, std::string_view defaultText) {
  std::string_view field;
  if (!FindField(line, n, field)) return std::string(defaultText);
  return TrimSpaces(field);
}

// A field of spaces is not empty, so it gives an empty text and not the default.
std::string TextFieldOf(std::string_view field, std::string_view defaultText) {
  return field.empty() ? std::string(defaultText) : TrimSpaces(field);
}

double NumberField(std::string_view line, int n, double defaultValue) {
  std::string_view field;
  if (!FindField(line, n, field)) return defaultValue;
  return NumberFieldOf(field, defaultValue);
}

double NumberFieldOf(std::string_view field, double defaultValue) {
  if (field.empty()) return defaultValue;
  // The other characters turn into blanks, and a number read by ParseDecimal ends at the first
  // blank after it; so only the leading ones need skipping.
  size_t first = 0;
  while (first < field.size() && !IsNumberCharacter(field[first])) ++first;
  try {
    // "abc12.5ft" is read from the "1" and gives 12.5. A field without digits gives 0, not the
    // default, and so does "feet 12", where reading starts at the first "e" and finds no digit.
    // The default stands in when ParseDecimal raises, as for "1e999".
    return ParseDecimal(field.substr(first));
  } catch (const Exception&) {
    return defaultValue;
  }
}
