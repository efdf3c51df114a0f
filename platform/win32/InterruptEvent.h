#pragma once
// Ctrl-C as a Win32 event, for waits that also wake on the message queue.
#include <windows.h>

// Signalled by Ctrl-C (after CatchInterrupt); null before.
HANDLE InterruptEvent();
