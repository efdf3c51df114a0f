#pragma once
// The window's "Show the replay in the browser": the live map page served on the loopback
// address while the item is on, following every replay the window starts.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assembly/RunChoice.h"
#include "run/ReplayEngine.h"
#include "web/EventTexts.h"

class LivePage;

// The port the page is first offered on; a free one when it is taken.
inline constexpr uint16_t kFirstHttpPort = 10111;

// Opens `url` in the user's default browser; false when none could be started.
using UrlOpener = std::function<bool(const std::string& url)>;
// Puts an opener in the shell's place (tests answer it); an empty one restores the shell's.
// Answers the opener that was in place.
UrlOpener SetUrlOpener(UrlOpener opener);
// Opens `url` through the opener in place: ShellExecute's "open" unless a test put its own.
bool OpenUrl(const std::string& url);

class BrowserPage {
 public:
  BrowserPage();
  ~BrowserPage();

  // Serves the page on `port` of the loopback address; with 0, on kFirstHttpPort, or a free
  // port when that one is taken. A port that cannot be opened raises Exception with the reason.
  void Open(uint16_t port);
  // Stops the server. While a replay follows it, the server stays until that replay has ended
  // (its outputs are the server's); an Open before then takes it back as it is.
  void Close();
  bool IsOpen() const { return open_; }
  uint16_t Port() const;
  std::string Url() const;

  // Before a replay: the page follows it when it is open (answers whether it does).
  // `vessels`: the run's other vessels, as the page names them.
  bool Follow(RunChoice& choice, const std::string& file, const std::string& pace,
              std::vector<PageVessel> vessels = {});
  // After a replay that Follow answered true for.
  void Ended(RunEnd end);

 private:
  std::unique_ptr<LivePage> page_;
  bool open_ = false;
  int following_ = 0;  // replays following the page, nested when a Start came inside a wait
};
