// The Leaflet map the page draws on, its scale bar, and the part of it the panel leaves free,
// where the view keeps the position.

// The view follows the position when it comes this close (in pixels) to the edge of the part
// of the map the panel leaves free.
const FOLLOW_MARGIN = 60;

// Longitudes go on past 180 degrees rather than jump back (see `unwrap` in track.js), so the
// view does not jump between copies of the world either.
export const map = L.map("map", { zoomControl: true }).setView([20, 0], 2);
L.control.scale({ position: "bottomleft", maxWidth: 160 }).addTo(map);

// The part of the map the panel does not cover: the larger of what lies left of it and what
// lies above it (the panel stands at the right, or along the bottom of a narrow window).
export function freeArea() {
  const size = map.getSize();
  const box = map.getContainer().getBoundingClientRect();
  const panel = document.getElementById("panel").getBoundingClientRect();
  const width = Math.min(size.x, panel.left - box.left - 10);
  const height = Math.min(size.y, panel.top - box.top - 10);
  const left = width * size.y;
  const above = size.x * height;
  if (Math.max(left, above) < (size.x * size.y) / 4) return L.bounds([0, 0], [size.x, size.y]);
  return left >= above ? L.bounds([0, 0], [width, size.y]) : L.bounds([0, 0], [size.x, height]);
}

// Brings the position back to the middle of the free part when it comes near its edge.
export function follow(at) {
  const free = freeArea();
  const freeSize = free.getSize();
  const margin = Math.min(FOLLOW_MARGIN, freeSize.x / 4, freeSize.y / 4);
  const inner = L.bounds(free.min.add([margin, margin]), free.max.subtract([margin, margin]));
  const point = map.latLngToContainerPoint(at);
  if (inner.contains(point)) return;
  const middle = free.getCenter();
  const center = map.getSize().divideBy(2);
  map.panTo(map.containerPointToLatLng(point.subtract(middle).add(center)));
}
