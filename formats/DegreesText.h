#pragma once
// A latitude or longitude as people write it beside decimal degrees: with a hemisphere letter
// before or after it, and in degrees and minutes or degrees, minutes and seconds ("1°14.04'S",
// "S 1 14.04", "47°16'12.3\"N", "008 15.5 E", "47.5N").
#include <optional>
#include <string_view>

// Decimal degrees, south and west negative; nothing for a text that is none of these forms. The
// numbers are separated by blanks, colons or the marks of degrees (°, º), minutes (', ′) and
// seconds (", ″, ''); only the last may have a fraction; minutes and seconds are below 60. The
// letter must fit the axis (N or S for a latitude, E or W for a longitude) and rules out a sign.
// The range of the axis is not checked.
std::optional<double> ParseDegreesText(std::string_view text, bool latitude);
