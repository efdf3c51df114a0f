#pragma once
// Plain decimal numbers read fast: the numbers of every text format are mostly short ones like
// "48.1173004" or "-0.5", and these need no general reader.
#include <string_view>

enum class PlainDecimal {
  Read,   // `value` holds the number, the same double std::from_chars gives
  Long,   // digits and a point, but more than 15 digits: for std::from_chars to read
  Other,  // not of the plain form: empty, a sign alone, an exponent, a second point, a letter
};

// The plain form is an optional '-', then digits with at most one point among or after them
// ("12", "-3.5", "12.", ".5"), at least one digit and nothing else. Up to 15 digits the number
// is exact as a whole number and a power of ten, and one division rounds it correctly.
PlainDecimal ReadPlainDecimal(std::string_view text, double& value);
