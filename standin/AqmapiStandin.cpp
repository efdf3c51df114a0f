// The stand-in aqmapi.dll: finds the stand-in moving map by its window class and talks to it
// with sent messages that give up after the time-out, so no call waits longer for a map that is
// gone, hung or slow.
#define AQMAPI_BUILDING_LIBRARY
#include "maplink/aqmapi.h"

#include <atomic>
#include <cstring>

#include "standin/StandinProtocol.h"

namespace {

// Milliseconds; the library is usable before anyone sets it.
std::atomic<UINT> timeoutMs{200};

// The calling thread handles no other sent message while it waits (no re-entry into the
// caller's windows), a hung map is given up at once, and a map that ends mid-call too.
constexpr UINT kSendFlags = SMTO_BLOCK | SMTO_ABORTIFHUNG | SMTO_ERRORONEXIT;

int32_t SendToMap(UINT message, WPARAM wParam, LPARAM lParam) {
  HWND map = FindWindowA(kStandinMapClass, nullptr);
  if (!map) return kStandinNoMap;
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutA(map, message, wParam, lParam, kSendFlags, timeoutMs.load(), &answer)) {
    return kStandinNoAnswer;
  }
  return answer == static_cast<DWORD_PTR>(kStandinMapAnswer) ? kStandinOk : kStandinNoAnswer;
}

}  // namespace

extern "C" {

int32_t __stdcall aqmAPIsetTimeout(int32_t timeout) {
  // A time-out of 0 or below would turn into no wait or, as an unsigned number, a wait of weeks.
  if (timeout < 1) return kStandinBadArgument;
  timeoutMs.store(static_cast<UINT>(timeout));
  return kStandinOk;
}

int32_t __stdcall aqmFindAqm() { return SendToMap(kStandinPing, 0, 0); }

int32_t __stdcall aqmStopMM() { return SendToMap(kStandinStopApi, 0, 0); }

int32_t __stdcall aqmStartMMapi() { return SendToMap(kStandinStartApi, 0, 0); }

int32_t __stdcall aqmSendMMstring(char** sentence) {
  if (!sentence || !*sentence) return kStandinBadArgument;
  COPYDATASTRUCT data{};
  data.dwData = kStandinSentenceData;
  data.cbData = static_cast<DWORD>(std::strlen(*sentence));
  data.lpData = *sentence;
  return SendToMap(WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

}  // extern "C"
