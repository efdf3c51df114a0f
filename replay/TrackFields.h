#pragma once
// Single fields of a track line: the pieces between commas, numbered from 1. A field that is
// missing (n < 1, or too few commas) or holds no character at all gives the caller's default.
#include <string>
#include <string_view>

// Field n without the blanks around it; a field of blanks only gives the empty text.
std::string TextField(std::string_view line, int n, std::string_view defaultText);

// Field n as a number: every character but "+-.0123456789Ee" counts as a blank, and the rest is
// read by ParseDecimal ("51.5 N" gives 51.5, letters only give 0). Never raises: a value out of
// range gives the default.
double NumberField(std::string_view line, int n, double defaultValue);
