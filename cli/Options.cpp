#include "cli/Options.h"

#include <string_view>

#include "platform/Exceptions.h"
#include "track/DayNumber.h"

const char kUsage[] =
    "usage: trailcast-cli [--to-map] [--delay MS] [--now \"YYYY-MM-DD HH:MM:SS\"] TRACKFILE";

namespace {

// Reads `count` digits at `pos` of `text`, or answers -1.
int Digits(std::string_view text, size_t pos, size_t count) {
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

LocalDateTime ParseNow(std::string_view text) {
  LocalDateTime t;
  t.year = Digits(text, 0, 4);
  t.month = Digits(text, 5, 2);
  t.day = Digits(text, 8, 2);
  t.hour = Digits(text, 11, 2);
  t.minute = Digits(text, 14, 2);
  t.second = Digits(text, 17, 2);
  bool valid = text.size() == 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
               text[13] == ':' && text[16] == ':' && IsValidDate(t.year, t.month, t.day) &&
               t.hour >= 0 && t.hour <= 23 && t.minute >= 0 && t.minute <= 59 && t.second >= 0 &&
               t.second <= 59;
  if (!valid) {
    throw Exception("--now wants \"YYYY-MM-DD HH:MM:SS\", not \"" + std::string(text) + "\"\n" +
                    kUsage);
  }
  return t;
}

}  // namespace

CliOptions ParseOptions(int argc, char** argv) {
  CliOptions options;
  bool haveFile = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw Exception(std::string(arg) + " needs a value\n" + kUsage);
      return argv[++i];
    };
    if (arg == "--delay") {
      options.delay = value();
    } else if (arg == "--now") {
      options.now = ParseNow(value());
    } else if (arg == "--to-map") {
      options.toMap = true;
    } else if (arg == "--help" || arg == "-h") {
      throw Exception(kUsage);
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "--") {
      throw Exception("unknown option " + std::string(arg) + "\n" + kUsage);
    } else {
      if (arg == "--") {
        if (i + 1 >= argc) break;
        arg = argv[++i];
      }
      if (haveFile) throw Exception(std::string("only one track file, please\n") + kUsage);
      options.trackFile = std::string(arg);
      haveFile = true;
    }
  }
  if (!haveFile) throw Exception(kUsage);
  return options;
}
