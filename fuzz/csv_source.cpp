// The CSV reader on arbitrary bytes: a header without a position and values that cannot be read
// raise Exception, never anything else; every point is within range; PointAhead gives the point
// Next gives next; the count of skipped rows is the count of records without a point.
//
// Control byte: bit 0 asks PointAhead before every record.
#include <string>

#include "formats/CsvSource.h"
#include "fuzz/ScratchFile.h"
#include "fuzz/SourceChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile file(".csv");
  FuzzBytes input(data, size);
  const auto control = input.Take<uint8_t>();
  file.Write(input.Rest());
  try {
    CsvSource source(file.Path());
    int64_t withoutPoint = 0;
    const std::optional<std::string> fault = CheckSource(
        source, control & 1,
        [&](SourceRead kind, const SourcePoint&) { withoutPoint += kind == SourceRead::NoPoint; });
    if (fault) FUZZ_CHECK(fault->rfind(file.Path() + ":", 0) == 0, *fault);
    FUZZ_CHECK(source.SkippedPoints() == withoutPoint, std::to_string(source.SkippedPoints()));
    source.Close();
  } catch (const EInOutError&) {
    FUZZ_CHECK(false, "an input/output error on a file that is there");
  } catch (const Exception& error) {
    FUZZ_CHECK(error.Message().rfind(file.Path(), 0) == 0, error.Message());
  }
  return 0;
}
