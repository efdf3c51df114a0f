#pragma once
// The events of a GeoJSON text, as a streaming JSON parser hands them over, made into the points
// of its lines: LineString and MultiLineString geometries of Features, of a FeatureCollection,
// of GeometryCollections and bare, in file order; positions lon, lat[, alt in metres]; times
// from a "coordTimes" or "times" property, an array parallel to the positions (an array of
// arrays for a MultiLineString), ISO 8601 strings (zoned: UTC; without a zone: as written).
//
// Members may come in any order. A line whose geometry type, and for a Feature whose
// properties, are known before its coordinates streams out point by point; otherwise the
// Feature's positions are held until the Feature ends, as are times until their positions come:
// in memory up to kHeldPointsInMemory positions and kHeldTimesInMemory times, in a temporary
// file beyond (a Feature of any size, as writers that put "type" and "properties" last make).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "formats/SpillVector.h"
#include "track/TrackPoint.h"

struct GeoJsonPoint {
  TrackPoint point;    // altitude in feet or kMissingField; time or kMissingField
  bool valid = false;  // latitude, longitude within range
};

class GeoJsonHandler {
 public:
  static constexpr size_t kHeldPointsInMemory = 64 * 1024;
  static constexpr size_t kHeldTimesInMemory = 128 * 1024;
  // GeoJSON nests six deep; a text nested deeper than this is refused, as what is read of it is
  // held for each level.
  static constexpr size_t kDeepestNesting = 128;

  // `emit` takes each point in turn and answers false to stop the parse.
  explicit GeoJsonHandler(std::function<bool(const GeoJsonPoint&)> emit) : emit_(std::move(emit)) {}

  // What stopped the parse when a handler call answered false for a reason of its own (no
  // temporary file for what is held), else empty.
  const std::string& Problem() const { return problem_; }
  // What the text held other than lines, for a file without one: "12 Points, 1 Polygon", "an
  // empty FeatureCollection", "no geometry".
  std::string Found() const;

  // The parser's events; false stops it.
  bool null();
  bool boolean(bool);
  bool number_integer(int64_t value) { return Number(static_cast<double>(value)); }
  bool number_unsigned(uint64_t value) { return Number(static_cast<double>(value)); }
  bool number_float(double value, const std::string&) { return Number(value); }
  bool string(std::string& value);
  bool binary(std::vector<uint8_t>&) { return Other(); }
  bool start_object(size_t);
  bool key(std::string& name);
  bool end_object();
  bool start_array(size_t);
  bool end_array();

 private:
  enum class Role {
    Other,
    Geo,         // an object that may be a Feature, a FeatureCollection or a geometry
    Properties,  // a Feature's properties
    Features,    // the array of a FeatureCollection
    Geometries,  // the array of a GeometryCollection
    Coordinates,
    Times,
  };
  struct Frame {
    Role role = Role::Other;
    bool object = false;
    bool flushes = false;  // a Feature or an object standing alone: its points go out at its end
    std::string key;       // an object's member being read
    std::string type;      // a Geo object's "type"
    bool propertiesDone = false;
    bool hadCoordinates = false;
    size_t heldStart = 0;  // positions held before this geometry's
    int numbers = 0;       // numbers of a position array
    bool broken = false;   // a position array that holds something other than numbers
    double values[3] = {0, 0, 0};
  };

  bool Push(Role role, bool object);
  // False, with the problem said, when one more level would be too deep.
  bool Deeper();
  // A Geo object's end: what it was, counted.
  void Count(const std::string& type);
  bool Number(double value);
  bool Other();
  // A position read: held, or sent at once when its line streams.
  bool Position(const Frame& frame);
  bool Send(const TrackPoint& point, bool valid);
  bool Hold(bool written);
  // The held positions with their times go out; then nothing is held.
  bool Flush();
  bool IsLineType(const std::string& type) const;

  std::function<bool(const GeoJsonPoint&)> emit_;
  std::vector<Frame> frames_;  // kept, with their strings' buffers, as the depth changes
  size_t depth_ = 0;
  struct Held {
    double longitude, latitude, altitude;  // altitude in feet or kMissingField
    bool valid;
  };
  SpillVector<Held> held_{kHeldPointsInMemory};
  SpillVector<double> times_{kHeldTimesInMemory};  // kMissingField where missing or unreadable
  size_t sent_ = 0;                                // positions of the flushing object sent so far
  bool streaming_ = false;                         // the coordinates being read go out at once
  std::string problem_;
  static constexpr const char* kOtherGeometries[] = {"Point", "MultiPoint", "Polygon",
                                                     "MultiPolygon"};
  int64_t others_[std::size(kOtherGeometries)] = {};
  int64_t features_ = 0;
  bool collection_ = false;
};
