#pragma once
// The replay options' items in the main window's system menu, below a separator after the
// system's own items. Their ids are multiples of 16 below 0xF000: the system uses the low four
// bits of a WM_SYSCOMMAND's id itself, and the ids from 0xF000 on are its own commands.
#include <windows.h>

#include <optional>

#include "ui/ReplayOptions.h"

enum ReplayMenuId : UINT {
  kMenuFixedDelay = 0x0100,
  kMenuFirstSpeed = 0x0110,  // then one item a speed of kRecordedSpeeds, 16 apart
  kMenuStandardSentences = 0x0200,
  kMenuTcpServer = 0x0210,
  kMenuLoop = 0x0220,
  kMenuDriveRoutes = 0x0230,
  kMenuSmoothMotion = 0x0240,
  kMenuFullSentences = 0x0250,
  kMenuBrowserPage = 0x0260,
  kMenuAisTracks = 0x0270,    // opens the dialog of the other vessels' track files
  kMenuNoAisTracks = 0x0280,  // clears them; greyed while there are none
};

// The menu id of a speed: kMenuFixedDelay for kFixedDelay.
UINT SpeedMenuId(int speed);

// Appends the separator and the items to `window`'s system menu.
void AddReplayMenu(HWND window);

// Puts the check marks (and the TCP port, the number of other vessels into their items' texts)
// as `options` say.
void ShowReplayMenu(HWND window, const ReplayOptions& options);

// The options after choosing the item `command` (a WM_SYSCOMMAND's wParam), except the TCP
// server, whose switching can fail, and the other vessels' dialog; nothing when `command` is not
// one of the pace, sentence, loop or "No other vessels" items.
std::optional<ReplayOptions> AfterMenuCommand(const ReplayOptions& options, WPARAM command);

// Whether `command` is the TCP server's item.
bool IsTcpServerCommand(WPARAM command);

// Whether `command` is the item that opens the dialog of the other vessels' track files.
bool IsAisTracksCommand(WPARAM command);

// Whether `command` is the item of the live map page in the browser (its switching can fail too).
bool IsBrowserPageCommand(WPARAM command);
