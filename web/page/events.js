// What each event of the stream does to the page. A run event starts the page afresh: a stream
// that reconnects is sent the run, the points so far and the last fix again.
import { render, schedule, unschedule } from "./frame.js";
import { clearPanel, showFile, showState } from "./panel.js";
import { replay } from "./replay.js";
import { setTiles } from "./tiles.js";
import { addPoints, clearTrack } from "./track.js";
import { addReport, addTrail, setVessels } from "./vessels.js";

function onRun(data) {
  replay.run = data;
  replay.ended = null;
  unschedule();
  replay.lastFix = replay.newFix = null;
  clearTrack();
  setVessels(data.vessels);
  showFile(data.file);
  setTiles(typeof data.tiles === "string" ? data.tiles : "", data.attribution);
  clearPanel();
  showState();
}

function onTrack(data) {
  if (!replay.run || !Array.isArray(data.points)) return;
  addPoints(data.points);
  schedule();
}

function onFix(data) {
  if (!replay.run) return;
  replay.newFix = data;
  schedule();
}

function onVessel(data) {
  if (!replay.run) return;
  if (addReport(data)) schedule();
}

function onTrail(data) {
  if (!replay.run || !Array.isArray(data.points)) return;
  addTrail(data.vessel, data.points);
}

function onEnd(data) {
  if (!replay.run) return;
  render();
  replay.ended = data.result === "cancelled" ? "cancelled" : "finished";
  showState();
}

export const handlers = {
  run: onRun,
  track: onTrack,
  fix: onFix,
  vessel: onVessel,
  trail: onTrail,
  end: onEnd,
};
