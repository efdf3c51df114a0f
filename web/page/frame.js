// Drawing: the line, then the position and the panel, then the other vessels, once a frame
// however many events came (a replay without pace sends them as fast as the page takes them).
import { showFix, showState } from "./panel.js";
import { replay } from "./replay.js";
import { drawLine, moveMarker } from "./track.js";
import { drawVessels, ownShipMoved } from "./vessels.js";

// What arrives between two frames is drawn once, at the next frame; a page in the background,
// where frames stop, still draws this often (the browser may make it rarer).
const FRAME_WAIT_MS = 100;

let frame = null;
let frameTimer = null;

export function schedule() {
  if (frame !== null) return;
  frame = requestAnimationFrame(render);
  frameTimer = setTimeout(render, FRAME_WAIT_MS);
}

export function unschedule() {
  if (frame === null) return;
  cancelAnimationFrame(frame);
  clearTimeout(frameTimer);
  frame = frameTimer = null;
}

export function render() {
  unschedule();
  // The line reaches the position before the position moves.
  drawLine();
  if (replay.newFix) {
    replay.lastFix = replay.newFix;
    replay.newFix = null;
    moveMarker(replay.lastFix);
    showFix(replay.lastFix);
    showState();
    ownShipMoved();
  }
  drawVessels(replay.lastFix);
}
