/*
 * Reads option and value pairs from left to right and stops at the first fault, whose text goes
 * into error. Options read before the fault stay set, so a caller must look at error first; a
 * repeated option replaces the earlier value.
 */
#include "standin/StandinOptions.h"

#include <charconv>
#include <limits>

StandinOptionsResult ParseStandinOptions(const std::vector<std::string>& arguments) {
  StandinOptionsResult result;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& name = arguments[i];
    if (name != "--log" && name != "--times" && name != "--reply-delay") {
      result.error = "unknown option '" + name + "'";
      return result;
    }
    if (i + 1 == arguments.size()) {
      result.error = name + " needs a value";
      return result;
    }
    // The next argument is the value whatever it looks like: "--log --times" names a log file
    // "--times".
    const std::string& value = arguments[++i];
    if (name == "--log" || name == "--times") {
      if (value.empty()) {
        result.error = name + " needs a file name";
        return result;
      }
      (name == "--log" ? result.options.logPath : result.options.timesPath) = value;
      continue;
    }
    // Being unsigned, delay makes from_chars refuse "-1".
    uint32_t delay = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), delay);
    // Kept to what Sleep takes as a finite wait.
    if (value.empty() || error != std::errc() || end != value.data() + value.size() ||
        delay == std::numeric_limits<uint32_t>::max()) {
      result.error = "--reply-delay needs a number of milliseconds, not '" + value + "'";
      return result;
    }
    result.options.replyDelayMs = delay;
  }
  return result;
}
