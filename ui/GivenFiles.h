#pragma once
// Track files given to the window otherwise than through its dialog: named on the program's
// command line (Explorer's Open with, a shortcut, a script) or dropped on the window.
#include <string>
#include <vector>

// Told when more than one file is given: the first is selected.
inline constexpr char kOneFileAtATime[] =
    "One track file is replayed at a time: the first is selected";
// Told when files are dropped while Select File cannot be used (a replay runs or has ended).
inline constexpr char kDropWhileReplaying[] =
    "Cancel the replay before choosing another track file";

// The arguments after the program's own name, split as the system splits a command line
// (quotes keep blanks together), in the code page the program's file functions take. Blank
// arguments are left out.
std::vector<std::string> CommandLineFiles(const wchar_t* commandLine);

// The full path of `name`, relative to the current directory as the system resolves it, as the
// file dialog answers a chosen file.
std::string FullPathOf(const std::string& name);
