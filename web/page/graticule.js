// The background without tiles: a graticule with labels, in degrees and minutes, shown while the
// map is offline (no tiles named, or none of them loads).
import { map } from "./map.js";

// Steps in hundredths of a minute of arc, so that every line falls on a whole number.
const STEPS = [
  900000, 450000, 300000, 180000, 120000, 60000, 30000, 12000, 6000, 3000, 2000, 1000, 500, 200,
  100, 50, 20, 10, 5, 2, 1,
];
const LINE_SPACING_PX = 90;

map.createPane("graticule").style.zIndex = 250;
map.createPane("graticuleLabels").style.zIndex = 450;
const graticuleRenderer = L.svg({ pane: "graticule", padding: 0.5 });
const graticule = L.layerGroup();

function stepFor(spanDegrees, spanPixels) {
  const pixelsPerUnit = spanPixels / (spanDegrees * 6000);
  for (let i = STEPS.length - 1; i >= 0; i--) {
    if (STEPS[i] * pixelsPerUnit >= LINE_SPACING_PX) return STEPS[i];
  }
  return STEPS[0];
}

function angleText(units, step, positive, negative) {
  // The equator, the prime meridian and the date line have no side.
  const side = units !== 0 && Math.abs(units) !== 1080000;
  const hemisphere = !side ? "" : units > 0 ? positive : negative;
  const all = Math.abs(units);
  const degrees = Math.floor(all / 6000);
  const rest = all - degrees * 6000;
  if (step % 6000 === 0) return `${degrees}\u00b0${hemisphere}`;
  const places = step % 100 === 0 ? 0 : step % 10 === 0 ? 1 : 2;
  return `${degrees}\u00b0${(rest / 100).toFixed(places)}\u2032${hemisphere}`;
}

function label(latlng, text, className) {
  return L.marker(latlng, {
    pane: "graticuleLabels",
    interactive: false,
    keyboard: false,
    icon: L.divIcon({ className: `graticule-label ${className}`, html: text, iconSize: null }),
  });
}

function drawGraticule() {
  graticule.clearLayers();
  if (!map.hasLayer(graticule)) return;
  const size = map.getSize();
  const view = map.getBounds();
  const area = view.pad(0.5);
  const south = Math.max(area.getSouth(), -85);
  const north = Math.min(area.getNorth(), 85);
  const west = area.getWest();
  const east = area.getEast();
  const latStep = stepFor(view.getNorth() - view.getSouth(), size.y);
  const lonStep = stepFor(view.getEast() - view.getWest(), size.x);
  const style = { renderer: graticuleRenderer, interactive: false, className: "graticule-line" };
  const left = map.containerPointToLatLng([0, 0]).lng;
  // Labels keep clear of the zoom buttons at the top left and the scale bar at the bottom.
  const bottom = map.containerPointToLatLng([0, size.y - 50]).lat;
  const top = map.containerPointToLatLng([0, 80]).lat;

  for (let u = Math.ceil((south * 6000) / latStep) * latStep; u <= north * 6000; u += latStep) {
    const lat = u / 6000;
    graticule.addLayer(L.polyline([[lat, west], [lat, east]], style));
    if (lat > bottom && lat < top) {
      graticule.addLayer(label([lat, left], angleText(u, latStep, "N", "S"), "lat"));
    }
  }
  for (let u = Math.ceil((west * 6000) / lonStep) * lonStep; u <= east * 6000; u += lonStep) {
    const lon = u / 6000;
    graticule.addLayer(L.polyline([[south, lon], [north, lon]], style));
    if (lon > view.getWest() && lon < view.getEast()) {
      // Longitudes of a world copy are named as on the first one.
      const named = ((((u + 1080000) % 2160000) + 2160000) % 2160000) - 1080000;
      graticule.addLayer(label([bottom, lon], angleText(named, lonStep, "E", "W"), "lon"));
    }
  }
}
map.on("moveend zoomend resize", drawGraticule);

export function showOffline(offline) {
  const container = map.getContainer();
  if (offline === container.classList.contains("offline")) return;
  container.classList.toggle("offline", offline);
  if (offline) {
    graticule.addTo(map);
    drawGraticule();
  } else {
    map.removeLayer(graticule);
  }
}

export function isOffline() {
  return map.getContainer().classList.contains("offline");
}
