// The KML reader on arbitrary bytes, with every pick: see PointSourceCheck.h for what must hold.
// Besides, a Track's times kept in memory (all, or a few words' worth) give exactly what the
// second reader of the file alone gives: the same points, to the bit, skips and fault.
//
// Control byte: bits 0-1 pick a track (0 none), bit 4 looks ahead as the replay does, bit 5
// keeps only a few words of times.
#include <string>
#include <vector>

#include "formats/KmlSource.h"
#include "fuzz/PointSourceCheck.h"
#include "fuzz/ScratchFile.h"

namespace {

struct Read {
  std::vector<TrackPoint> points;
  int64_t noPoints = 0;
  std::string fault;
};

Read ReadAll(const std::string& path, int track, size_t whenWords) {
  Read read;
  KmlSource source(path, track, whenWords);
  SourcePoint point;
  try {
    for (SourceRead got; (got = source.Next(point)) != SourceRead::End;) {
      if (got == SourceRead::Point) read.points.push_back(point.point);
      if (got == SourceRead::NoPoint) ++read.noPoints;
    }
  } catch (const Exception& fault) {
    read.fault = fault.Message();
  }
  return read;
}

bool Same(const TrackPoint& a, const TrackPoint& b) {
  return a.latitude == b.latitude && a.longitude == b.longitude && a.altitude == b.altitude &&
         a.time == b.time;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile file(".kml");
  FuzzBytes input(data, size);
  const auto control = input.Take<uint8_t>();
  file.Write(input.Rest());
  const int track = control & 3;
  const size_t words = control & 0x20 ? 7 : kKmlWhenWordsKept;
  KmlSource source(file.Path(), track, words);
  CheckSource(source, control & 0x10);

  const Read kept = ReadAll(file.Path(), track, words);
  const Read again = ReadAll(file.Path(), track, 0);
  FUZZ_CHECK(kept.fault == again.fault, kept.fault + " | " + again.fault);
  FUZZ_CHECK(kept.noPoints == again.noPoints, std::to_string(kept.noPoints));
  FUZZ_CHECK(kept.points.size() == again.points.size(), std::to_string(kept.points.size()));
  for (size_t i = 0; i < kept.points.size(); ++i) {
    FUZZ_CHECK(Same(kept.points[i], again.points[i]), "point " + std::to_string(i));
  }
  return 0;
}
