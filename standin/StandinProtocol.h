#pragma once
// What the stand-in library and the stand-in moving map agree on: the window class by which the
// library finds the map, and the messages it sends to it.
#include <windows.h>

#include <cstdint>

inline constexpr char kStandinMapClass[] = "TrailcastStandinMap";

// Private messages of the map's window class. Each is answered with kStandinMapAnswer, so the
// library knows it reached the map and not some window that happens to share the class name.
inline constexpr UINT kStandinPing = WM_APP + 1;
inline constexpr UINT kStandinStartApi = WM_APP + 2;
inline constexpr UINT kStandinStopApi = WM_APP + 3;
inline constexpr LRESULT kStandinMapAnswer = 0x41514D;

// dwData of the WM_COPYDATA that carries one sentence (its bytes, without a terminating zero).
inline constexpr ULONG_PTR kStandinSentenceData = 0x4E4D4541;

// Results of the library's calls.
enum StandinResult : int32_t {
  kStandinOk = 0,
  kStandinNoMap = 1,       // no window of the map's class
  kStandinNoAnswer = 2,    // the window did not answer within the time-out, or answered wrongly
  kStandinBadArgument = 3  // a time-out below 1 ms, or no text to send
};
