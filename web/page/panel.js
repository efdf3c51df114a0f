// The panel: the run's file, the fix's time, speed, course and altitude, the progress (n of
// total), the pace, the run's state, and the sky within it.
import { replay } from "./replay.js";
import { showSky } from "./sky.js";
import { $, DASH, number, setText } from "./texts.js";

function timeText(time) {
  if (typeof time !== "string" || time === "") return DASH;
  return time.replace("T", " ").replace(/Z$/, "");
}

function countText(n, total) {
  if (!Number.isFinite(n)) return DASH;
  return Number.isFinite(total) && total > 0 ? `${n} of ${total}` : `${n}`;
}

function stateText() {
  if (!replay.run) return "waiting for a replay";
  if (replay.ended) return replay.ended;
  if (!replay.lastFix) return "starting";
  return replay.lastFix.valid === false ? "no fix" : "replaying";
}

export function showState() {
  const state = $("state");
  const text = stateText();
  setText("state", text);
  state.dataset.state = text;
}

// The run's file in the heading and the window's title; the program's name when it has none.
export function showFile(name) {
  const file = typeof name === "string" && name !== "" ? name : "Trailcast";
  setText("file", file);
  document.title = `${file} \u2013 Trailcast`;
}

export function showFix(fix) {
  const run = replay.run;
  setText("time", timeText(fix.time));
  $("time").dataset.time = fix.time || "";
  setText("knots", number(fix.knots, 1));
  setText("kmh", number(fix.kmh, 1));
  setText("course", Number.isFinite(fix.course) ? `${fix.course.toFixed(1)}\u00b0` : DASH);
  setText("alt", Number.isFinite(fix.alt) ? `${fix.alt.toFixed(1)} m` : DASH);
  const total = Number.isFinite(fix.total) ? fix.total : run && run.total;
  setText("count", countText(fix.n, total));
  setText("pace", fix.pace || (run && run.pace) || DASH);
  showSky(fix.sky);
}

export function clearPanel() {
  const run = replay.run;
  for (const id of ["time", "knots", "kmh", "course", "alt", "count"]) setText(id, DASH);
  $("time").dataset.time = "";
  setText("pace", (run && run.pace) || DASH);
  showSky(undefined);
}
