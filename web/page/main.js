// The live map of a replay: follows the program's event stream (/events) and draws the track,
// the position with its heading, and the panel. Leaflet is the only library; nothing is loaded
// from another host but the map tiles the run names. This module wires the others together.
import { handlers } from "./events.js";
import { isOffline } from "./graticule.js";
import { map } from "./map.js";
import { showState } from "./panel.js";
import { replay } from "./replay.js";
import { connect } from "./stream.js";
import { line, markerAt } from "./track.js";
import { cpaLimit, setUpVessels, targetRows, vesselsShown } from "./vessels.js";

setUpVessels(() => replay.lastFix);
connect(handlers, () => replay.ended !== null);

showState();

// What the tests read: the position drawn, the line's points, the view, the other vessels drawn
// and the rows of their list.
window.trailcast = {
  map,
  get marker() {
    const at = markerAt();
    if (!at) return null;
    return { lat: at.lat, lon: at.lng, n: replay.lastFix ? replay.lastFix.n : null };
  },
  get line() {
    return line.getLatLngs().length;
  },
  linePoints() {
    return line.getLatLngs().map((p) => [p.lat, p.lng]);
  },
  get offline() {
    return isOffline();
  },
  get own() {
    return replay.lastFix;
  },
  vessels: vesselsShown,
  targetRows,
  get cpaLimit() {
    return cpaLimit();
  },
};
