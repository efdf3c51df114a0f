// The NMEA log reader on arbitrary bytes: it never raises for what a log holds but for a log
// without a fix (said when it is opened, with the file's name), every point is within range,
// PointAhead gives the point Next gives next, and every recorded line is a sentence of the input
// without line ends, in the input's order.
//
// Control byte: bit 0 asks PointAhead before every record.
#include <optional>
#include <string>
#include <string_view>

#include "formats/NmeaLogSource.h"
#include "fuzz/ScratchFile.h"
#include "fuzz/SourceChecks.h"
#include "platform/Exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile file(".nmea");
  FuzzBytes input(data, size);
  const auto control = input.Take<uint8_t>();
  const std::string_view bytes = input.Rest();
  file.Write(bytes);
  std::optional<NmeaLogSource> opened;
  try {
    opened.emplace(file.Path());
  } catch (const Exception& e) {
    FUZZ_CHECK(e.Message().rfind(file.Path() + ": no fix", 0) == 0,
               "the log reader refused: " + e.Message());
    return 0;
  }
  NmeaLogSource& source = *opened;
  size_t searchFrom = 0;
  const std::optional<std::string> fault =
      CheckSource(source, control & 1, [&](SourceRead, const SourcePoint& point) {
        for (const std::string& line : point.recordedSentences) {
          FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, Printable(line));
          FUZZ_CHECK(!line.empty() && (line[0] == '$' || line[0] == '!'), Printable(line));
          const size_t at = bytes.find(line, searchFrom);
          FUZZ_CHECK(at != std::string_view::npos,
                     "not in the input, in order: " + Printable(line));
          searchFrom = at + line.size();
        }
      });
  FUZZ_CHECK(!fault, "the log reader raised: " + fault.value_or(""));
  FUZZ_CHECK(source.SkippedLines() >= 0, "");
  source.Close();
  return 0;
}
