// The GeoJSON reader on arbitrary bytes against the JSON parser's own verdict: a text that is not
// JSON raises Exception with the file's name, line and column and the parser's own words for it
// (unless nested too deep first); a text that is JSON raises nothing
// but that it has no line to replay, or (with line and column) a limit of the reader's (nesting,
// a number's length); every point is within range; PointAhead gives the point
// Next gives next.
//
// Control byte: bit 0 asks PointAhead before every record.
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "formats/GeoJsonSource.h"
#include "formats/JsonFault.h"
#include "fuzz/ScratchFile.h"
#include "fuzz/SourceChecks.h"
#include "platform/TextInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile file(".geojson");
  FuzzBytes input(data, size);
  const auto control = input.Take<uint8_t>();
  const std::string_view bytes = input.Rest();
  file.Write(bytes);
  // The text as the reader reads it: a UTF-16 file's as UTF-8.
  std::string text;
  {
    TextInput decoded(file.Path());
    char block[4096];
    for (size_t got; (got = decoded.Read(block, sizeof block)) > 0;) text.append(block, got);
  }
  const bool json = nlohmann::json::accept(text.begin(), text.end());
  GeoJsonSource source(file.Path());
  const std::optional<std::string> fault =
      CheckSource(source, control & 1, [](SourceRead, const SourcePoint&) {});
  FUZZ_CHECK(json || fault, "invalid JSON accepted");
  if (fault && json && fault->rfind(file.Path() + ": no line to replay; ", 0) == 0) {
    source.Close();
    return 0;
  }
  if (fault && !json && fault->find("nested deeper than") == std::string::npos) {
    // Said as the parser says it of the whole text, at the same place.
    FUZZ_CHECK(*fault == file.Path() + ":" + NlohmannFaultOfText(text), *fault);
  }
  if (fault) {
    // "FILE:LINE:COLUMN: what"
    const std::string where = fault->substr(file.Path().size());
    size_t digits = 0;
    FUZZ_CHECK(fault->rfind(file.Path() + ":", 0) == 0 && where.size() > 1 &&
                   (digits = where.find_first_not_of("0123456789", 1)) > 1 &&
                   where[digits] == ':' &&
                   std::isdigit(static_cast<unsigned char>(where[digits + 1])),
               *fault);
  }
  source.Close();
  return 0;
}
