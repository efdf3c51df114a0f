/*
 * Asks the system anew on each call; nothing is cached.
 */
#include "forms/Screen.h"

#include <windows.h>

int ScreenWidth() { return GetSystemMetrics(SM_CXSCREEN); }

int ScreenHeight() { return GetSystemMetrics(SM_CYSCREEN); }
