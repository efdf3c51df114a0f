#pragma once
// The live map page: an HTTP server on its own threads that serves the page, its assets and
// Leaflet from the program itself, and tells every page that follows (Server-Sent Events at
// /events) the run, the track's points as they are read, each fix sent and the end.
// The run's thread only takes a mutex and puts text in bounded queues, one per page; a page
// that stops reading is dropped and never holds a paced run or the other pages. A run without a
// pace (PaceKind::None) is followed live: each page reads the line in batches as fast as it
// takes them, and the fix latest at that moment, never every fix; the run waits for none.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/RunChoice.h"
#include "run/ReplayEngine.h"
#include "web/EventTexts.h"

// The tiles of OpenStreetMap and the words their use asks for.
inline constexpr const char* kOsmTiles = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
inline constexpr const char* kOsmAttribution = "&copy; OpenStreetMap contributors";

struct LivePageOptions {
  std::string address = "127.0.0.1";  // loopback unless chosen
  uint16_t port = 0;                  // 0: a free port
  std::string tiles = kOsmTiles;      // a tile URL template with {z}/{x}/{y}; "" : no tiles
  // The words shown with the tiles; the OpenStreetMap ones with the default tiles.
  std::string attribution = kOsmAttribution;
  // Asked while the run or the way out waits for the pages: once true (Ctrl-C), none waits.
  // It only reads a flag: it is asked under a lock.
  std::function<bool()> stopRequested;
};

class LivePage {
 public:
  // Listening when it returns; raises Exception ("port 8080 is in use" ...) without naming an
  // option.
  explicit LivePage(const LivePageOptions& options);
  ~LivePage();  // stops; every connection closed
  LivePage(const LivePage&) = delete;
  LivePage& operator=(const LivePage&) = delete;

  uint16_t Port() const;
  std::string Url() const;  // "http://127.0.0.1:PORT/"

  // The page follows this run: adds its output to `choice` (the fix, the standard form, the
  // points as read); the pages are told a run starts once it reads or sends anything, so a run
  // refused before it begins leaves them as they were.
  // `total`: the track's points, 0 if not known; `pace`: the pace as the panel shows it.
  // The choice's run must end (and Ended be called) before the LivePage goes.
  void Follow(RunChoice& choice, const std::string& file, int64_t total, const std::string& pace,
              std::vector<PageVessel> vessels = {});
  // The same, with the points counted meanwhile: `total` is asked once, when a page first needs
  // it or at the run's end, from either the run's thread or the server's; it may wait for the
  // count. `vessels`: the run's other vessels, named in its run event, their reports followed;
  // none: the pages are told exactly what they were before there were any.
  void Follow(RunChoice& choice, const std::string& file, std::function<int64_t()> total,
              const std::string& pace, std::vector<PageVessel> vessels = {});
  // The run ended: pages show "finished" or "cancelled" (a run never begun: nothing). A
  // superseded run is passed over: the newer run that took over tells its own end.
  void Ended(RunEnd end);

  // Waits until every page's queue is written or dropped, at most `timeoutMs` (after a stop
  // a quarter of a second); true when all were.
  bool Drain(int timeoutMs);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
