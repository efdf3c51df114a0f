/*
 * Derives an arrow's triangle from the button's centre, then both chevron strokes from that
 * triangle's corners.
 */
#include "winroll/RollerArrows.h"

ArrowShape ArrowGeometry(ArrowDirection direction, int width, int height, int offset, bool pushed,
                         bool rolledUp) {
  const int d = offset + (pushed ? 1 : 0);
  const int cx = ((1 + d) + (width - 3 + d)) / 2;
  const int my = (d + (height + d)) / 2;
  const bool up = direction == ArrowDirection::Up;
  // With height 14 and d 0, up spans y 5 to 2, down 7 to 10.
  const int base = up ? my - 2 : my;
  const int tip = up ? base - 3 : base + 3;
  const int s = up ? 1 : -1;  // the second stroke lies towards the base

  ArrowShape shape{};
  shape.Triangle = {{{cx - 3, base}, {cx, tip}, {cx + 3, base}}};
  const auto& [p0, p1, p2] = shape.Triangle;
  shape.Filled = up != rolledUp;
  // Ends one diagonal step past p2, since Polyline leaves the final point undrawn.
  shape.Chevron[0] = {{p0, p1, {p2.x + 1, p2.y + s}}};
  shape.Chevron[1] = {{{p0.x + 1, p0.y}, {p1.x, p1.y + s}, {p2.x, p2.y + s}}};
  return shape;
}
