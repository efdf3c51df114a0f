#pragma once
// The program's version, in this one place: the window's caption, the version resources of both
// programs, `trailcast-cli --version` and the names of the release archives all take it from
// here. Written "major.minor" with two minor digits; the build reads the numbers out of it for
// the version resource, which is why it stays a plain string literal. Resource scripts include
// this file too, so it holds nothing but preprocessor lines.
#define TRAILCAST_VERSION "1.03"
