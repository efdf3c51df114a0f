#pragma once
// Where a test finds the files it needs: the source tree's fixtures and the programs built with
// it.
#include <string>

// A file of the source tree (relative to its root), as a path this program's system understands.
std::string SourcePath(const std::string& relative);

// A file beside the running test program, in the build tree's bin/ folder.
std::string BesideThisProgram(const std::string& name);

// A program of this build beside the test program, with the system's executable suffix:
// "trailcast-cli" is bin/trailcast-cli, or bin\trailcast-cli.exe.
std::string OurProgram(const std::string& name);
