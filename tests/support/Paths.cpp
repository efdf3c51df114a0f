/*
 * Joins folder and name without adding a separator, so it relies on ProgramFolder() ending in one.
 */
#include "tests/support/Paths.h"

#include "platform/ProgramPath.h"

std::string BesideThisProgram(const std::string& name) { return ProgramFolder() + name; }
