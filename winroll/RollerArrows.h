#pragma once
// The two arrows on the roll-up button. The one pointing the way the next click rolls is a
// filled triangle, the other a chevron two pixels thick.
#include <windows.h>

#include <array>

enum class ArrowDirection { Up, Down };

using ArrowPoints = std::array<POINT, 3>;

struct ArrowShape {
  bool Filled;                         // one polygon through Triangle
  ArrowPoints Triangle;                // the arrow's three corners
  std::array<ArrowPoints, 2> Chevron;  // two polylines, when not Filled
};

// The arrow on a button bitmap of the given size. `offset` shifts it right and down (1 for the
// white copy of the embossed look); a pushed button shifts it one pixel more.
ArrowShape ArrowGeometry(ArrowDirection direction, int width, int height, int offset, bool pushed,
                         bool rolledUp);
