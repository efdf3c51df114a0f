#pragma once
// Where the running program lies: the window finds its settings file beside itself, the stand-in
// map its default log, and tests the programs built with them.
#include <string>

// The full path of the running program's executable file; empty when the system cannot say.
std::string ProgramPath();

// The folder of the running program, with its trailing separator; empty when the system cannot
// say, so that a file name appended to it then names a file in the current folder.
std::string ProgramFolder();
