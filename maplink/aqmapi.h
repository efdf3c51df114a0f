#pragma once
// The moving map's API library, aqmapi.dll: five plain exported functions, bound by name when
// the program loads. On 32-bit x86 they use __stdcall, the usual convention of a Windows
// library's exports (the callee removes the arguments); the import library made from aqmapi.def
// binds the compiler's decorated names ("aqmFindAqm@0") to the library's plain ones. On x64
// there is one calling convention and no decoration, and the same declarations serve.
#include <cstdint>

#ifdef AQMAPI_BUILDING_LIBRARY
#define AQMAPI_FUNCTION __declspec(dllexport)
#else
#define AQMAPI_FUNCTION __declspec(dllimport)
#endif

extern "C" {
// Sets the time-out the library uses when it talks to the running moving map.
AQMAPI_FUNCTION int32_t __stdcall aqmAPIsetTimeout(int32_t timeout);
// 0 when a moving map is running and answers; anything else means it is not reachable.
AQMAPI_FUNCTION int32_t __stdcall aqmFindAqm();
// Ends the moving-map mode; harmless when it is not on.
AQMAPI_FUNCTION int32_t __stdcall aqmStopMM();
// Puts the moving map into its mode fed through this library.
AQMAPI_FUNCTION int32_t __stdcall aqmStartMMapi();
// Hands one NMEA 0183 sentence ("$", body, "*", two hex digits, no line end) to the moving map.
// The argument is a reference to a pointer to the zero-terminated text.
AQMAPI_FUNCTION int32_t __stdcall aqmSendMMstring(char** sentence);
}
