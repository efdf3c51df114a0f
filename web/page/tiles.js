// The map's tiles and their attribution, when the run names them; the graticule when it names
// none or they do not load.
import { showOffline } from "./graticule.js";
import { map } from "./map.js";

// Tiles that neither load nor fail within this time count as unreachable (a connection that
// drops packets never fails a request quickly).
const TILE_WAIT_MS = 6000;

let tiles = null;
let tilesUrl = null;
let tilesLoaded = 0;
let tileTimer = null;

export function setTiles(url, attribution) {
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
