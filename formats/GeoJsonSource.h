#pragma once
// A GeoJSON file as a source of points (what is read, see GeoJsonHandler.h). The file is parsed
// as a stream (JsonReader) on a thread of the source's own, which hands the points over in batches
// through a bounded queue: memory stays bounded whatever the file's size, and the replay takes the
// points in its turn. A malformed file raises Exception ("FILE:LINE:COLUMN: what is wrong")
// after the points before the fault, as does one beyond the bounds of JsonBounds or nested
// deeper than GeoJsonHandler::kDeepestNesting; a file without a position to replay raises
// "FILE: no line to replay; 12 Points" (what it held) at its end.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "formats/GeoJsonHandler.h"
#include "track/PointSource.h"

class GeoJsonSource : public PointSource {
 public:
  // Opens the file (EInOutError when it cannot) and begins parsing it.
  explicit GeoJsonSource(const std::string& path);
  // Stops the parse and waits for its thread.
  ~GeoJsonSource() override;
  GeoJsonSource(const GeoJsonSource&) = delete;
  GeoJsonSource& operator=(const GeoJsonSource&) = delete;

  bool AtEnd() override;
  // A point, or NoPoint for a position out of range (counted); raises the file's fault in its
  // turn.
  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;
  // Stops the parse and lets go of the file.
  void Close() override;

  // False once a point without a time was handed out.
  bool HasTimes() const { return hasTimes_; }
  // Positions out of range so far.
  int64_t SkippedPoints() const { return skippedPoints_; }
  int64_t Skipped() const override { return SkippedPoints(); }

  struct Shared;

 private:
  // Takes the next batch from the parse; false when it has ended (the fault, if any, kept).
  bool TakeBatch();
  // Makes sure items_ has an item at next_; false at the end.
  bool Ready();

  std::shared_ptr<Shared> shared_;
  std::thread thread_;
  std::vector<GeoJsonPoint> items_;
  size_t next_ = 0;
  std::string fault_;
  bool ended_ = false;
  bool hasTimes_ = true;
  int64_t skippedPoints_ = 0;
};

// Whether the first bytes of a file look like JSON: an object after blanks and a byte-order mark.
bool LooksLikeGeoJson(std::string_view head);
