#pragma once
// Single fields of a track line: the pieces between commas, numbered from 1. A field that is
// missing (n < 1, or too few commas) or holds no character at all gives the caller's default.
#include <string>
#include <string_view>

// The fields a replay reads, found in one pass over the line: the step reads five of them and
// scanning the line anew for each would cost more than reading the numbers.
inline constexpr int kReadFields = 7;

class TrackLineFields {
 public:
  explicit TrackLineFields(std::string_view line);
  // Field n (1 to kReadFields); empty when missing or empty.
  std::string_view operator[](int n) const { return field_[n - 1]; }

 private:
  std::string_view field_[kReadFields];
};

// Field n without the blanks around it; a field of blanks only gives the empty text.
std::string TextField(std::string_view line, int n, std::string_view defaultText);
// The same for the text of one field, as TrackLineFields gives it.
std::string TextFieldOf(std::string_view field, std::string_view defaultText);

// Field n as a number: every character but "+-.0123456789Ee" counts as a blank, and the rest is
// read by ParseDecimal ("51.5 N" gives 51.5, letters only give 0). Never raises: a value out of
// range gives the default.
double NumberField(std::string_view line, int n, double defaultValue);
// The same for the text of one field, as TrackLineFields gives it.
double NumberFieldOf(std::string_view field, double defaultValue);
