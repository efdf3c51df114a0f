#pragma once
// A Windows program gets one command line, not an argument vector; its runtime splits the line
// again. These put each argument in the form that splitting gives back unchanged.
#include <string>
#include <vector>

// One argument: as it is when it needs no quotes, else in double quotes with each quote escaped
// and the backslashes before a quote (or before the closing quote) doubled.
std::string QuoteWindowsArgument(const std::string& argument);

// The program and its arguments as one command line.
std::string WindowsCommandLine(const std::string& program,
                               const std::vector<std::string>& arguments);
