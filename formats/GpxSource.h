#pragma once
// A GPX file (1.0 or 1.1) as a source of points: the points of its tracks (every segment of every
// track, in file order, or of one track), or of its routes when it has no track point or a route
// is asked for. Waypoints and extensions are passed over. Elevations are turned into feet, times
// (UTC) into day numbers; a point without them has kMissingField there.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "formats/ReadAheadSource.h"
#include "platform/XmlReader.h"

// Which part of the file to read; numbers count from 1 in file order, 0 is none.
struct GpxPick {
  int track = 0;  // only this track
  int route = 0;  // only this route
};

class GpxSource : public ReadAheadSource {
 public:
  // Opens the file, raising EInOutError when it cannot. Without a pick the file is first read up
  // to its first track point, to choose between tracks and routes. What is wrong with the file
  // comes from Next in its turn, after the points before it: "FILE:LINE:COLUMN: ..." for a file
  // that is not well-formed or not GPX ("... it is cut short" for one that ends inside it); at
  // the end "FILE: no track, route or point" for a file without one (and how many waypoints it
  // has, "; 12 waypoints"), "FILE: no track 3 (the file has 2)" for a pick it does not have,
  // "FILE: no point in 40 track points: 40 had no usable position" when none can be used.
  explicit GpxSource(const std::string& path, GpxPick pick = {});
  ~GpxSource() override;

  std::string SkippedWhy() const override;
  std::string TrackName() const override { return name_; }

 protected:
  SourceRead ReadRecord(TrackPoint& point) override;

 private:
  class Walker;
  std::string path_;
  GpxPick pick_;
  bool routes_ = false;  // routes are read rather than tracks
  std::unique_ptr<Walker> walker_;
  bool wantedSeen_ = false;
  int64_t given_ = 0, noPosition_ = 0, brokenField_ = 0;  // points of the part read
  bool emptySaid_ = false;
  bool done_ = false;
  std::string name_;  // of the track or route of the first point read
};

// Whether the first bytes of a file (up to 4 KiB) look like GPX: a root element named gpx.
bool LooksLikeGpx(std::string_view head);
