#pragma once
// What the fault tests share: short tracks, waiting on our programs running beside the test while
// the test does harm, and files held as other programs hold them.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "outputs/MovingMapApi.h"
#include "platform/win32/HandleOwner.h"
#include "tests/support/Process.h"

// A track file: the six header lines, then `points` points a minute apart, each with its own
// time stamp, so that no sentence depends on the clock. `padding` bytes of an unread field
// lengthen every point's line.
std::string ShortTrack(int points, size_t padding = 0);

// The lines of a text, without their "\n".
std::vector<std::string> Lines(const std::string& text);

// Waits, while `process` runs, until `done` holds; checks every few milliseconds for at most
// limitMs. True when `done` held.
bool WaitUntil(const std::function<bool()>& done, ChildProcess& process, DWORD limitMs);

// A handle on an existing file as another program would hold it: `access` for itself, `share`
// for everyone else. Null when the system refuses; GetLastError then tells why.
KernelHandle OpenAsAnotherProgram(const std::string& path, DWORD access, DWORD share,
                                  DWORD disposition = OPEN_EXISTING);
