#include "tests/support/CommandLine.h"

std::string QuoteWindowsArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\n\v\"") == std::string::npos) {
    return argument;
  }
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes count only before a quote: there each one needs a partner, and the quote one
    // more backslash of its own.
    quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
    quoted += c;
    backslashes = 0;
  }
  // Before the closing quote, too, backslashes come in pairs.
  quoted.append(2 * backslashes, '\\');
  return quoted + "\"";
}

std::string WindowsCommandLine(const std::string& program,
                               const std::vector<std::string>& arguments) {
  std::string line = QuoteWindowsArgument(program);
  for (const std::string& argument : arguments) line += " " + QuoteWindowsArgument(argument);
  return line;
}
