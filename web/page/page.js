// The live map of a replay: follows the program's event stream (/events) and draws the track,
// the position with its heading, and the panel. Leaflet is the only library; nothing is loaded
// from another host but the map tiles the run names.
"use strict";

(function () {
  const DASH = "\u2013";
  // Tiles that neither load nor fail within this time count as unreachable (a connection that
  // drops packets never fails a request quickly).
  const TILE_WAIT_MS = 6000;
  // The view follows the position when it comes this close (in pixels) to the edge of the part
  // of the map the panel leaves free.
  const FOLLOW_MARGIN = 60;
  // What arrives between two frames is drawn once, at the next frame; a page in the background,
  // where frames stop, still draws this often (the browser may make it rarer).
  const FRAME_WAIT_MS = 100;

  // Longitudes go on past 180 degrees rather than jump back (see `unwrap`), so the view does not
  // jump between copies of the world either.
  const map = L.map("map", { zoomControl: true }).setView([20, 0], 2);
  L.control.scale({ position: "bottomleft", maxWidth: 160 }).addTo(map);

  // ---------------------------------------------------------------------------------------
  // The background without tiles: a graticule with labels, in degrees and minutes.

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

  function showOffline(offline) {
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

  // ---------------------------------------------------------------------------------------
  // Tiles, when the run names them; the graticule when there are none or they do not load.

  let tiles = null;
  let tilesUrl = null;
  let tilesLoaded = 0;
  let tileTimer = null;

  function setTiles(url, attribution) {
    if (tiles && url === tilesUrl) return;
    if (tiles) map.removeLayer(tiles);
    clearTimeout(tileTimer);
    tiles = null;
    tilesUrl = url;
    tilesLoaded = 0;
    if (!url) {
      showOffline(true);
      return;
    }
    showOffline(false);
    tiles = L.tileLayer(url, { attribution: attribution || "", maxZoom: 19 });
    tiles.on("tileload", () => {
      tilesLoaded++;
      clearTimeout(tileTimer);
      showOffline(false);
    });
    tiles.on("tileerror", () => {
      if (tilesLoaded === 0) showOffline(true);
    });
    tiles.addTo(map);
    tileTimer = setTimeout(() => {
      if (tilesLoaded === 0) showOffline(true);
    }, TILE_WAIT_MS);
  }

  // ---------------------------------------------------------------------------------------
  // The track line and the position.

  const line = L.polyline([], { className: "track", interactive: false }).addTo(map);
  let points = [];
  let drawn = 0;
  let fitted = false;
  let marker = null;
  let lastFix = null; // the fix shown
  let newFix = null; // the latest fix received, until it is shown

  function drawLine() {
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

  // The part of the map the panel does not cover: the larger of what lies left of it and what
  // lies above it (the panel stands at the right, or along the bottom of a narrow window).
  function freeArea() {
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
  function follow(at) {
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

  // A track that crosses the date line goes on to 181 degrees east rather than back to 179
  // west: each longitude is taken within half a turn of the one before.
  let lastLon = null;
  function unwrap(lon) {
    return lastLon === null ? lon : lon + 360 * Math.round((lastLon - lon) / 360);
  }

  function addPoints(batch) {
    for (const p of batch) {
      if (Array.isArray(p) && Number.isFinite(p[0]) && Number.isFinite(p[1])) {
        lastLon = unwrap(p[1]);
        points.push(L.latLng(p[0], lastLon));
      }
    }
    schedule();
  }

  const ARROW =
    '<svg viewBox="-16 -16 32 32" width="32" height="32" aria-hidden="true">' +
    '<path class="heading" d="M0,-14 L9,11 L0,5 L-9,11 Z"/>' +
    '<circle class="still" r="6"/></svg>';

  function moveMarker(fix) {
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

  // ---------------------------------------------------------------------------------------
  // The panel.

  const $ = (id) => document.getElementById(id);
  const number = (x, places) => (Number.isFinite(x) ? x.toFixed(places) : DASH);
  let run = null;
  let ended = null;

  function setText(id, text) {
    const element = $(id);
    if (element.textContent !== text) element.textContent = text;
  }

  function timeText(time) {
    if (typeof time !== "string" || time === "") return DASH;
    return time.replace("T", " ").replace(/Z$/, "");
  }

  function countText(n, total) {
    if (!Number.isFinite(n)) return DASH;
    return Number.isFinite(total) && total > 0 ? `${n} of ${total}` : `${n}`;
  }

  function stateText() {
    if (!run) return "waiting for a replay";
    if (ended) return ended;
    if (!lastFix) return "starting";
    return lastFix.valid === false ? "no fix" : "replaying";
  }

  function showState() {
    const state = $("state");
    const text = stateText();
    setText("state", text);
    state.dataset.state = text;
  }

  function showFix(fix) {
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

  function clearPanel() {
    for (const id of ["time", "knots", "kmh", "course", "alt", "count"]) setText(id, DASH);
    $("time").dataset.time = "";
    setText("pace", (run && run.pace) || DASH);
    showSky(undefined);
  }

  // ---------------------------------------------------------------------------------------
  // The sky plot: elevation rings at 0, 30 and 60 degrees, north up, satellites by azimuth and
  // elevation, those used in the fix filled.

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

  function showSky(sky) {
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

  // ---------------------------------------------------------------------------------------
  // Drawing: the line, then the position and the panel, once a frame however many events came
  // (a replay without pace sends them as fast as the page takes them).

  let frame = null;
  let frameTimer = null;

  function schedule() {
    if (frame !== null) return;
    frame = requestAnimationFrame(render);
    frameTimer = setTimeout(render, FRAME_WAIT_MS);
  }

  function unschedule() {
    if (frame === null) return;
    cancelAnimationFrame(frame);
    clearTimeout(frameTimer);
    frame = frameTimer = null;
  }

  function render() {
    unschedule();
    // The line reaches the position before the position moves.
    drawLine();
    if (newFix) {
      lastFix = newFix;
      newFix = null;
      moveMarker(lastFix);
      showFix(lastFix);
      showState();
    }
  }

  // ---------------------------------------------------------------------------------------
  // The event stream. A run event starts the page afresh: a stream that reconnects is sent the
  // run, the points so far and the last fix again.

  function onRun(data) {
    run = data;
    ended = null;
    unschedule();
    lastFix = newFix = null;
    points = [];
    lastLon = null;
    drawn = 0;
    line.setLatLngs([]);
    fitted = false;
    if (marker) {
      marker.remove();
      marker = null;
    }
    const file = typeof data.file === "string" && data.file !== "" ? data.file : "Trailcast";
    setText("file", file);
    document.title = `${file} \u2013 Trailcast`;
    setTiles(typeof data.tiles === "string" ? data.tiles : "", data.attribution);
    clearPanel();
    showState();
  }

  function onTrack(data) {
    if (run && Array.isArray(data.points)) addPoints(data.points);
  }

  function onFix(data) {
    if (!run) return;
    newFix = data;
    schedule();
  }

  function onEnd(data) {
    if (!run) return;
    render();
    ended = data.result === "cancelled" ? "cancelled" : "finished";
    showState();
  }

  // The browser connects again by itself when a stream breaks; a refusal (the program follows
  // as many pages as it can already) closes the stream for good, and the page tries again later.
  const RETRY_MS = 5000;
  const handlers = { run: onRun, track: onTrack, fix: onFix, end: onEnd };

  function connect() {
    const events = new EventSource("/events");
    for (const [name, handler] of Object.entries(handlers)) {
      events.addEventListener(name, (event) => handler(JSON.parse(event.data)));
    }
    events.addEventListener("open", () => setText("link", ""));
    events.addEventListener("error", () => {
      if (ended) {
        // The program has gone after its run; a new one is followed by loading the page again.
        events.close();
        setText("link", "The program has ended. Reload the page to follow a new replay.");
      } else if (events.readyState === EventSource.CLOSED) {
        setText("link", "The program does not take this page now; trying again\u2026");
        setTimeout(connect, RETRY_MS);
      } else {
        setText("link", "Reconnecting\u2026");
      }
    });
  }
  connect();

  showState();

  // What the tests read: the position drawn, the line's points, the view.
  window.trailcast = {
    map,
    get marker() {
      if (!marker) return null;
      const at = marker.getLatLng();
      return { lat: at.lat, lon: at.lng, n: lastFix ? lastFix.n : null };
    },
    get line() {
      return line.getLatLngs().length;
    },
    linePoints() {
      return line.getLatLngs().map((p) => [p.lat, p.lng]);
    },
    get offline() {
      return map.getContainer().classList.contains("offline");
    },
  };
})();
