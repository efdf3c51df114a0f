#pragma once
// The program's version: the window's caption, the version resource and --version all show it.
#define TRAILCAST_VERSION "1.03"
inline constexpr char kTrailcastVersion[] = TRAILCAST_VERSION;
