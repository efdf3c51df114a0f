// The sky plot: elevation rings at 0, 30 and 60 degrees, north up, satellites by azimuth and
// elevation, those used in the fix filled; hidden while the fix has no sky.
import { $, number, setText } from "./texts.js";

const SVG = "http://www.w3.org/2000/svg";
const SKY_RADIUS = 84;
const skyplot = $("skyplot");
const satellites = document.createElementNS(SVG, "g");

function svg(name, attributes, text) {
  const element = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, value);
  if (text !== undefined) element.textContent = text;
  return element;
}

function drawSkyBackground() {
  for (const elevation of [0, 30, 60]) {
    skyplot.appendChild(
      svg("circle", { class: "ring", r: (SKY_RADIUS * (90 - elevation)) / 90 })
    );
  }
  skyplot.appendChild(svg("line", { class: "axis", x1: 0, y1: -SKY_RADIUS, x2: 0, y2: SKY_RADIUS }));
  skyplot.appendChild(svg("line", { class: "axis", x1: -SKY_RADIUS, y1: 0, x2: SKY_RADIUS, y2: 0 }));
  const edge = SKY_RADIUS + 9;
  for (const [text, x, y] of [["N", 0, -edge], ["E", edge, 0], ["S", 0, edge], ["W", -edge, 0]]) {
    skyplot.appendChild(svg("text", { class: "compass", x, y }, text));
  }
  skyplot.appendChild(satellites);
}
drawSkyBackground();

export function showSky(sky) {
  const figure = $("sky");
  if (!sky || !Array.isArray(sky.sats)) {
    figure.hidden = true;
    satellites.replaceChildren();
    return;
  }
  figure.hidden = false;
  const drawn = [];
  for (const sat of sky.sats) {
    if (!Number.isFinite(sat.el) || !Number.isFinite(sat.az)) continue;
    const r = (SKY_RADIUS * (90 - Math.min(90, Math.max(0, sat.el)))) / 90;
    const angle = (sat.az * Math.PI) / 180;
    const x = (r * Math.sin(angle)).toFixed(1);
    const y = (-r * Math.cos(angle)).toFixed(1);
    const group = svg("g", { class: sat.used ? "sat used" : "sat", "data-prn": sat.prn });
    group.appendChild(svg("circle", { cx: x, cy: y, r: 7 }));
    group.appendChild(svg("text", { x, y: (Number(y) + 16).toFixed(1) }, String(sat.prn)));
    const title = `PRN ${sat.prn}: elevation ${sat.el}\u00b0, azimuth ${sat.az}\u00b0` +
      (Number.isFinite(sat.snr) ? `, ${sat.snr} dB-Hz` : "") + (sat.used ? ", used" : "");
    group.appendChild(svg("title", {}, title));
    drawn.push(group);
  }
  satellites.replaceChildren(...drawn);
  const used = sky.sats.filter((sat) => sat.used).length;
  setText("sats", `${sky.sats.length} in view, ${used} used`);
  setText(
    "dop",
    `PDOP ${number(sky.pdop, 1)} \u00b7 HDOP ${number(sky.hdop, 1)} \u00b7 VDOP ${number(sky.vdop, 1)}`
  );
}
