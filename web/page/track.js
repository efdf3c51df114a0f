// The track line and the position's marker with its heading: the points read so far, the
// first view fitted to them (or to the first position), the view following the position.
import { follow, freeArea, map } from "./map.js";

export const line = L.polyline([], { className: "track", interactive: false }).addTo(map);
let points = [];
let drawn = 0;
let fitted = false;
let marker = null;

// A track that crosses the date line goes on to 181 degrees east rather than back to 179
// west: each longitude is taken within half a turn of the one before.
let lastLon = null;
function unwrap(lon) {
  return lastLon === null ? lon : lon + 360 * Math.round((lastLon - lon) / 360);
}

// Takes the points of a track event; they are drawn by `drawLine`.
export function addPoints(batch) {
  for (const p of batch) {
    if (Array.isArray(p) && Number.isFinite(p[0]) && Number.isFinite(p[1])) {
      lastLon = unwrap(p[1]);
      points.push(L.latLng(p[0], lastLon));
    }
  }
}

export function drawLine() {
  if (drawn === points.length) return;
  line.setLatLngs(points);
  drawn = points.length;
  if (!fitted && points.length > 0) {
    fitted = true;
    const free = freeArea();
    map.fitBounds(line.getBounds(), {
      maxZoom: 16,
      paddingTopLeft: free.min.add([40, 40]),
      paddingBottomRight: map.getSize().subtract(free.max).add([40, 40]),
      animate: false,
    });
  }
}

const ARROW =
  '<svg viewBox="-16 -16 32 32" width="32" height="32" aria-hidden="true">' +
  '<path class="heading" d="M0,-14 L9,11 L0,5 L-9,11 Z"/>' +
  '<circle class="still" r="6"/></svg>';

export function moveMarker(fix) {
  if (!Number.isFinite(fix.lat) || !Number.isFinite(fix.lon)) return;
  const at = L.latLng(fix.lat, unwrap(fix.lon));
  if (points.length === 0) lastLon = at.lng;
  if (!marker) {
    const icon = L.divIcon({
      className: "position",
      html: `<div class="arrow">${ARROW}</div>`,
      iconSize: [32, 32],
      iconAnchor: [16, 16],
    });
    marker = L.marker(at, { icon, interactive: false, keyboard: false, zIndexOffset: 1000 });
    marker.addTo(map);
  } else {
    marker.setLatLng(at);
  }
  const element = marker.getElement();
  const heading = Number.isFinite(fix.course) && fix.knots !== 0;
  element.classList.toggle("lost", fix.valid === false);
  element.classList.toggle("no-heading", !heading);
  element.firstChild.style.transform = heading ? `rotate(${fix.course}deg)` : "";

  if (!fitted) {
    fitted = true;
    map.setView(at, 16, { animate: false });
  }
  follow(at);
}

// No line and no marker, for a new run.
export function clearTrack() {
  points = [];
  lastLon = null;
  drawn = 0;
  line.setLatLngs([]);
  fitted = false;
  if (marker) {
    marker.remove();
    marker = null;
  }
}

// Where the marker stands, or null before the first position.
export function markerAt() {
  return marker ? marker.getLatLng() : null;
}
