#pragma once
// Decimal numbers of track files, read the same whatever the user's regional settings.
#include <string_view>

// Blanks at both ends are ignored and a comma counts as the decimal point. The text is read up
// to the first character that breaks the form [sign] digits [point digits] [E [sign] digits],
// and that prefix gives the correctly rounded double; a text with no digit before that point
// (or before its exponent) gives 0. A value beyond the range of a double raises EOverflow; one
// too small for it gives 0 or a denormal, without error.
double ParseDecimal(std::string_view text);
