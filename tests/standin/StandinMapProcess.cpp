#include "tests/standin/StandinMapProcess.h"

#include <chrono>

#include "standin/StandinProtocol.h"
#include "tests/support/Paths.h"

namespace {

struct MapWindowSearch {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK FindMapWindow(HWND window, LPARAM lParam) {
  auto* search = reinterpret_cast<MapWindowSearch*>(lParam);
  DWORD processId = 0;
  GetWindowThreadProcessId(window, &processId);
  char className[64] = {};
  GetClassNameA(window, className, sizeof className);
  // The class name alone could match a map started by someone else, so the process id must match
  // too. TRUE goes on to the next window; FALSE below ends the enumeration at the first match.
  if (processId != search->processId || std::string(className) != kStandinMapClass) return TRUE;
  search->found = window;
  return FALSE;
}

}  // namespace

StandinMapProcess::StandinMapProcess(const std::vector<std::string>& arguments)
    : process_(OurProgram("StandinMap"), arguments) {}

StandinMapProcess::~StandinMapProcess() {
  if (process_.Running() && !Close(10000)) process_.Kill();
}

HWND StandinMapProcess::Window() const {
  if (!Started()) return nullptr;
  MapWindowSearch search{static_cast<DWORD>(process_.Id()), nullptr};
  EnumWindows(FindMapWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

bool StandinMapProcess::Ended(DWORD ms) {
  return process_.Wait(std::chrono::milliseconds(ms)).has_value();
}

bool StandinMapProcess::WaitUntilAnswering(MovingMapApi& api, DWORD limitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (Started() && std::chrono::steady_clock::now() < deadline) {
    if (api.FindAqm() == 0) return true;
    // Serves as the 50 ms pause between tries, yet returns at once when the process ends.
    if (Ended(50)) return false;
  }
  return false;
}

bool StandinMapProcess::WaitForWindow(DWORD limitMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (Started() && std::chrono::steady_clock::now() < deadline) {
    if (Window()) return true;
    if (Ended(50)) return false;
  }
  return false;
}

std::optional<int> StandinMapProcess::Close(DWORD limitMs) {
  // Without a window nothing is posted, but the wait below still applies and can report a process
  // that ends by itself.
  if (HWND window = Window()) PostMessageA(window, WM_CLOSE, 0, 0);
  return process_.Wait(std::chrono::milliseconds(limitMs));
}
