// The other vessels of the run: each one's marker (a hull pointed along its course, with its
// name and MMSI beside it) and its own trail, and the panel's list of them with range, bearing,
// CPA and TCPA from own ship, nearest first. A vessel closing (TCPA above 0) within the CPA limit
// (the page's own setting, kept in the browser) is marked, on the map and in the list.
import { relativeMotion } from "./cpa.js";
import { map } from "./map.js";
import { $, DASH } from "./texts.js";

const LIMIT_KEY = "trailcast.cpaLimitNm";
const DEFAULT_LIMIT_NM = 0.5;
// A trail keeps this many reports, the oldest let go: memory stays bounded however long the run.
const TRAIL_POINTS = 2000;

const HULL =
  '<svg viewBox="-12 -12 24 24" width="24" height="24" aria-hidden="true">' +
  '<path class="hull" d="M0,-11 L6,2 L6,10 L-6,10 L-6,2 Z"/></svg>';

const vessels = new Map(); // by number: {info, report, fresh, marker, trail, points, motion}
let limitNm = readLimit();
let changed = false;

function readLimit() {
  let stored = null;
  try {
    stored = parseFloat(localStorage.getItem(LIMIT_KEY));
  } catch {
    // No storage (a private window may refuse it): the default for this page.
  }
  return Number.isFinite(stored) && stored >= 0 ? stored : DEFAULT_LIMIT_NM;
}

function escaped(text) {
  return String(text).replace(
    /[&<>"']/g,
    (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c],
  );
}

function nameOf(info) {
  return info.name || `MMSI ${info.mmsi}`;
}

// A new run: its vessels, none drawn yet.
export function setVessels(list) {
  clearVessels();
  for (const info of Array.isArray(list) ? list : []) {
    if (Number.isInteger(info.vessel)) vessels.set(info.vessel, { info, points: [] });
  }
  $("targets").hidden = vessels.size === 0;
  changed = true;
}

function clearVessels() {
  for (const v of vessels.values()) {
    if (v.marker) v.marker.remove();
    if (v.trail) v.trail.remove();
  }
  vessels.clear();
}

function keepTrail(v) {
  if (v.points.length > TRAIL_POINTS) v.points.splice(0, v.points.length - TRAIL_POINTS);
}

// A vessel's report, drawn at the next frame.
export function addReport(report) {
  const v = vessels.get(report.vessel);
  if (!v || !Number.isFinite(report.lat) || !Number.isFinite(report.lon)) return false;
  v.report = report;
  v.points.push(L.latLng(report.lat, report.lon));
  keepTrail(v);
  v.fresh = true;
  changed = true;
  return true;
}

// Places of a vessel's reports the page was not sent one by one (it joined late, or the run has
// no pace), before its next report.
export function addTrail(vessel, points) {
  const v = vessels.get(vessel);
  if (!v) return;
  for (const p of points) {
    if (Array.isArray(p) && Number.isFinite(p[0]) && Number.isFinite(p[1])) {
      v.points.push(L.latLng(p[0], p[1]));
    }
  }
  keepTrail(v);
}

// Own ship moved: the list is worked out again.
export function ownShipMoved() {
  changed = true;
}

function drawVessel(v) {
  const at = L.latLng(v.report.lat, v.report.lon);
  if (!v.marker) {
    const icon = L.divIcon({
      className: "vessel",
      html: `<div class="hull-turn">${HULL}</div>`,
      iconSize: [24, 24],
      iconAnchor: [12, 12],
    });
    v.marker = L.marker(at, { icon, keyboard: false, title: `${nameOf(v.info)} ${v.info.mmsi}` });
    v.marker.bindTooltip(
      `${escaped(nameOf(v.info))} <span class="mmsi">${escaped(v.info.mmsi)}</span>`,
      { permanent: true, direction: "right", offset: [10, 0], className: "vessel-label" },
    );
    v.trail = L.polyline([], { className: "vessel-trail", interactive: false }).addTo(map);
    v.marker.addTo(map);
  } else {
    v.marker.setLatLng(at);
  }
  v.trail.setLatLngs(v.points);
  const element = v.marker.getElement();
  const heading = Number.isFinite(v.report.course) && v.report.knots !== 0;
  element.firstChild.style.transform = heading ? `rotate(${v.report.course}deg)` : "";
  element.classList.toggle("no-heading", !heading);
}

function isClosing(motion) {
  return motion !== null && motion.tcpa > 0 && motion.cpa <= limitNm;
}

// Draws what changed since the last frame: the vessels reported, and the list from `own` (the
// fix shown, or null before the first).
export function drawVessels(own) {
  if (!changed) return;
  changed = false;
  for (const v of vessels.values()) {
    if (v.fresh) {
      drawVessel(v);
      v.fresh = false;
    }
    v.motion = own && v.report ? relativeMotion(own, v.report) : null;
    if (v.marker) v.marker.getElement().classList.toggle("closing", isClosing(v.motion));
  }
  showList();
}

function cells(v) {
  const m = v.motion;
  if (!m) return [nameOf(v.info), DASH, DASH, DASH, DASH];
  return [
    nameOf(v.info),
    m.range.toFixed(2),
    `${Math.round(m.bearing) % 360}\u00b0`,
    m.cpa.toFixed(2),
    m.tcpa.toFixed(1),
  ];
}

function nearestFirst(a, b) {
  const ra = a.motion ? a.motion.range : Infinity;
  const rb = b.motion ? b.motion.range : Infinity;
  return ra - rb || a.info.vessel - b.info.vessel;
}

function showList() {
  const body = $("target-rows");
  const listed = [...vessels.values()].filter((v) => v.report).sort(nearestFirst);
  while (body.rows.length > listed.length) body.deleteRow(-1);
  listed.forEach((v, i) => {
    const row = body.rows[i] || body.insertRow();
    const texts = cells(v);
    while (row.cells.length < texts.length) row.insertCell();
    texts.forEach((text, j) => {
      if (row.cells[j].textContent !== text) row.cells[j].textContent = text;
    });
    row.title = `MMSI ${v.info.mmsi}, class ${v.info.class || "A"}`;
    row.dataset.vessel = v.info.vessel;
    row.classList.toggle("closing", isClosing(v.motion));
  });
}

function onLimit() {
  const input = $("cpa-limit");
  const value = parseFloat(input.value);
  if (!Number.isFinite(value) || value < 0) return;
  limitNm = value;
  try {
    localStorage.setItem(LIMIT_KEY, String(value));
  } catch {
    // Kept for this page only.
  }
  changed = true;
  drawVessels(currentOwn());
}

let currentOwn = () => null;

// `own` tells the fix shown, for a redraw the limit asks for between frames.
export function setUpVessels(own) {
  currentOwn = own;
  const input = $("cpa-limit");
  input.value = String(limitNm);
  input.addEventListener("change", onLimit);
  input.addEventListener("input", onLimit);
}

// What the tests read: the vessels drawn and the list's rows, as shown.
export function vesselsShown() {
  return [...vessels.values()]
    .filter((v) => v.marker)
    .map((v) => {
      const at = v.marker.getLatLng();
      const element = v.marker.getElement();
      return {
        vessel: v.info.vessel,
        mmsi: v.info.mmsi,
        name: nameOf(v.info),
        lat: at.lat,
        lon: at.lng,
        report: v.report,
        rotation: element.firstChild.style.transform,
        label: v.marker.getTooltip().getElement().textContent,
        closing: element.classList.contains("closing"),
        trail: v.trail.getLatLngs().length,
      };
    });
}

export function targetRows() {
  return [...$("target-rows").rows].map((row) => ({
    vessel: Number(row.dataset.vessel),
    cells: [...row.cells].map((c) => c.textContent),
    closing: row.classList.contains("closing"),
  }));
}

export function cpaLimit() {
  return limitNm;
}
