// The KML reader on arbitrary bytes, with every pick: see PointSourceCheck.h for what must hold.
//
// Control byte: bits 0-1 pick a track (0 none), bit 4 looks ahead as the replay does.
#include "formats/KmlSource.h"
#include "fuzz/PointSourceCheck.h"
#include "fuzz/ScratchFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ScratchFile file(".kml");
  FuzzBytes input(data, size);
  const auto control = input.Take<uint8_t>();
  file.Write(input.Rest());
  KmlSource source(file.Path(), control & 3);
  CheckSource(source, control & 0x10);
  return 0;
}
