#include "ui/ReplayMenu.h"

#include <iterator>
#include <string>

namespace {

// Clears the four bits the system uses: 0x0123 is compared as 0x0120.
constexpr UINT kCommandMask = 0xFFF0;
constexpr int kSpeedCount = static_cast<int>(std::size(kRecordedSpeeds));

std::string TcpItemText(uint16_t port) { return "Serve NMEA on TCP port " + std::to_string(port); }

std::string RouteItemText(int knots) { return "Drive routes at " + std::to_string(knots) + " kn"; }

// "Other vessels' tracks (2)...": how many are chosen, none without a number.
std::string AisItemText(size_t files) {
  return "Other vessels' tracks" + (files ? " (" + std::to_string(files) + ")" : "") + "...";
}

UINT CheckedIf(bool on) { return MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED); }

}  // namespace

UINT SpeedMenuId(int speed) {
  for (int i = 0; i < kSpeedCount; ++i) {
    // Speed 5 stands at index 2, so its id is 0x0110 + 32 = 0x0130. A speed that is not in the
    // list falls through to the fixed delay's item.
    if (kRecordedSpeeds[i] == speed) return kMenuFirstSpeed + 16 * i;
  }
  return kMenuFixedDelay;
}

void AddReplayMenu(HWND window) {
  HMENU menu = GetSystemMenu(window, FALSE);
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kMenuFixedDelay, "Fixed delay");
  for (int speed : kRecordedSpeeds) {
    // The wide function: the multiplication sign is one character whatever code page the
    // programs run with (the manifest asks for UTF-8 where Windows offers it).
    const std::wstring text = L"Pace by recorded time \u00D7" + std::to_wstring(speed);
    AppendMenuW(menu, MF_STRING, SpeedMenuId(speed), text.c_str());
  }
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  AppendMenuA(menu, MF_STRING, kMenuStandardSentences, "Standard sentences (UTC time and date)");
  AppendMenuA(menu, MF_STRING, kMenuTcpServer, TcpItemText(kDefaultTcpPort).c_str());
  AppendMenuA(menu, MF_STRING, kMenuLoop, "Loop");
  AppendMenuA(menu, MF_STRING, kMenuDriveRoutes, RouteItemText(kDefaultRouteSpeed).c_str());
  AppendMenuA(menu, MF_STRING, kMenuSmoothMotion, "Smooth motion (a fix every second)");
  AppendMenuA(menu, MF_STRING, kMenuFullSentences, "Full receiver sentences");
  AppendMenuA(menu, MF_STRING, kMenuBrowserPage, "Show the replay in the browser");
  AppendMenuA(menu, MF_STRING, kMenuAisTracks, AisItemText(0).c_str());
  AppendMenuA(menu, MF_STRING | MF_GRAYED, kMenuNoAisTracks, "No other vessels");
}

void ShowReplayMenu(HWND window, const ReplayOptions& options) {
  HMENU menu = GetSystemMenu(window, FALSE);
  CheckMenuRadioItem(menu, kMenuFixedDelay, kMenuFirstSpeed + 16 * (kSpeedCount - 1),
                     SpeedMenuId(options.speed), MF_BYCOMMAND);
  CheckMenuItem(menu, kMenuStandardSentences, CheckedIf(options.standardSentences));
  ModifyMenuA(menu, kMenuTcpServer, MF_BYCOMMAND | MF_STRING, kMenuTcpServer,
              TcpItemText(options.tcpPort).c_str());
  CheckMenuItem(menu, kMenuTcpServer, CheckedIf(options.tcpServer));
  CheckMenuItem(menu, kMenuLoop, CheckedIf(options.loop));
  ModifyMenuA(menu, kMenuDriveRoutes, MF_BYCOMMAND | MF_STRING, kMenuDriveRoutes,
              RouteItemText(options.routeSpeed).c_str());
  CheckMenuItem(menu, kMenuDriveRoutes, CheckedIf(options.driveRoutes));
  CheckMenuItem(menu, kMenuSmoothMotion, CheckedIf(options.smoothMotion));
  CheckMenuItem(menu, kMenuFullSentences, CheckedIf(options.fullSentences));
  CheckMenuItem(menu, kMenuBrowserPage, CheckedIf(options.browserPage));
  ModifyMenuA(menu, kMenuAisTracks, MF_BYCOMMAND | MF_STRING, kMenuAisTracks,
              AisItemText(options.aisTracks.size()).c_str());
  EnableMenuItem(menu, kMenuNoAisTracks,
                 MF_BYCOMMAND | (options.aisTracks.empty() ? MF_GRAYED : MF_ENABLED));
}

std::optional<ReplayOptions> AfterMenuCommand(const ReplayOptions& options, WPARAM command) {
  const UINT id = static_cast<UINT>(command) & kCommandMask;
  ReplayOptions after = options;
  if (id == kMenuFixedDelay) {
    after.speed = kFixedDelay;
  } else if (id >= kMenuFirstSpeed && id < kMenuFirstSpeed + 16 * kSpeedCount) {
    after.speed = kRecordedSpeeds[(id - kMenuFirstSpeed) / 16];
  } else if (id == kMenuStandardSentences) {
    // The full cycle is of the standard form: it goes with it.
    after.standardSentences = !options.standardSentences;
    after.fullSentences = after.fullSentences && after.standardSentences;
  } else if (id == kMenuLoop) {
    after.loop = !options.loop;
  } else if (id == kMenuDriveRoutes) {
    after.driveRoutes = !options.driveRoutes;
  } else if (id == kMenuSmoothMotion) {
    after.smoothMotion = !options.smoothMotion;
  } else if (id == kMenuFullSentences) {
    after.fullSentences = !options.fullSentences;
    after.standardSentences = options.standardSentences || after.fullSentences;
  } else if (id == kMenuNoAisTracks) {
    after.aisTracks.clear();
  } else {
    return std::nullopt;
  }
  return after;
}

bool IsTcpServerCommand(WPARAM command) {
  return (static_cast<UINT>(command) & kCommandMask) == kMenuTcpServer;
}

bool IsBrowserPageCommand(WPARAM command) {
  return (static_cast<UINT>(command) & kCommandMask) == kMenuBrowserPage;
}

bool IsAisTracksCommand(WPARAM command) {
  return (static_cast<UINT>(command) & kCommandMask) == kMenuAisTracks;
}
