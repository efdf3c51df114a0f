#include "formats/GeoJsonHandler.h"

#include <cmath>

#include "track/IsoTime.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;

}  // namespace

bool GeoJsonHandler::IsLineType(const std::string& type) const {
  return type == "LineString" || type == "MultiLineString";
}

bool GeoJsonHandler::Push(Role role, bool object) {
  // Frames above depth_ are reused, so each field must be reset here. Growing the vector moves the
  // frames: a reference to a parent taken before Push may dangle after it.
  if (depth_ == frames_.size()) frames_.emplace_back();
  Frame& frame = frames_[depth_++];
  frame.role = role;
  frame.object = object;
  frame.flushes = false;
  frame.key.clear();
  frame.type.clear();
  frame.propertiesDone = false;
  frame.hadCoordinates = false;
  frame.heldStart = held_.size();
  frame.numbers = 0;
  frame.broken = false;
  return true;
}

bool GeoJsonHandler::Deeper() {
  if (depth_ < kDeepestNesting) return true;
  problem_ = "objects and arrays nested deeper than " + std::to_string(kDeepestNesting);
  return false;
}

void GeoJsonHandler::Count(const std::string& type) {
  if (type == "Feature") ++features_;
  if (type == "FeatureCollection") collection_ = true;
  for (size_t i = 0; i < std::size(kOtherGeometries); ++i) {
    if (type == kOtherGeometries[i]) ++others_[i];
  }
}

std::string GeoJsonHandler::Found() const {
  std::string found;
  for (size_t i = 0; i < std::size(kOtherGeometries); ++i) {
    if (others_[i] == 0) continue;
    if (!found.empty()) found += ", ";
    found += std::to_string(others_[i]) + " " + kOtherGeometries[i] + (others_[i] > 1 ? "s" : "");
  }
  if (!found.empty()) return found;
  if (features_ > 0) {
    return std::to_string(features_) + (features_ > 1 ? " Features" : " Feature") +
           " without a geometry";
  }
  return collection_ ? "an empty FeatureCollection" : "no geometry";
}

bool GeoJsonHandler::start_object(size_t) {
  if (!Deeper()) return false;
  if (depth_ == 0) {
    Push(Role::Geo, true);
    frames_[0].flushes = true;
    return true;
  }
  const Frame& parent = frames_[depth_ - 1];
  if (parent.role == Role::Geo && parent.key == "geometry") return Push(Role::Geo, true);
  if (parent.role == Role::Geo && parent.key == "properties") return Push(Role::Properties, true);
  if (parent.role == Role::Geometries) return Push(Role::Geo, true);
  if (parent.role == Role::Features) {
    // Each Feature begins afresh.
    held_.clear();
    times_.clear();
    sent_ = 0;
    Push(Role::Geo, true);
    frames_[depth_ - 1].flushes = true;
    return true;
  }
  if (parent.role == Role::Coordinates) frames_[depth_ - 1].broken = true;
  if (parent.role == Role::Times && !Hold(times_.push_back(kMissingField))) return false;
  return Push(Role::Other, true);
}

bool GeoJsonHandler::start_array(size_t) {
  if (!Deeper()) return false;
  if (depth_ == 0) return Push(Role::Other, false);
  Frame& parent = frames_[depth_ - 1];
  if (parent.role == Role::Geo) {
    if (parent.key == "features") return Push(Role::Features, false);
    if (parent.key == "geometries") return Push(Role::Geometries, false);
    if (parent.key == "coordinates") {
      parent.hadCoordinates = true;
      // A line streams when nothing about it can come later: its type is known, and the
      // properties of its Feature (times) have been read.
      const Frame* feature = depth_ >= 2 ? &frames_[depth_ - 2] : nullptr;
      streaming_ = IsLineType(parent.type) && held_.empty() &&
                   (parent.flushes || (feature && feature->role == Role::Geo && feature->flushes &&
                                       feature->key == "geometry" && feature->propertiesDone));
      return Push(Role::Coordinates, false);
    }
  }
  if (parent.role == Role::Properties && (parent.key == "coordTimes" || parent.key == "times"))
    return Push(Role::Times, false);
  if (parent.role == Role::Coordinates) return Push(Role::Coordinates, false);
  if (parent.role == Role::Times) return Push(Role::Times, false);
  return Push(Role::Other, false);
}

bool GeoJsonHandler::key(std::string& name) {
  frames_[depth_ - 1].key.swap(name);
  return true;
}

bool GeoJsonHandler::Number(double value) {
  if (depth_ == 0) return true;
  Frame& frame = frames_[depth_ - 1];
  if (frame.role == Role::Coordinates) {
    // Numbers past the third are counted but not kept.
    if (frame.numbers < 3) frame.values[frame.numbers] = value;
    ++frame.numbers;
  } else if (frame.role == Role::Times) {
    return Hold(times_.push_back(kMissingField));  // only ISO 8601 texts are times
  }
  return true;
}

bool GeoJsonHandler::Other() {
  if (depth_ == 0) return true;
  Frame& frame = frames_[depth_ - 1];
  if (frame.role == Role::Coordinates) frame.broken = true;
  if (frame.role == Role::Times) return Hold(times_.push_back(kMissingField));
  return true;
}

bool GeoJsonHandler::Hold(bool written) {
  if (!written) problem_ = "no temporary file for what a Feature holds before its end";
  return written;
}

bool GeoJsonHandler::null() { return Other(); }

bool GeoJsonHandler::boolean(bool) { return Other(); }

bool GeoJsonHandler::string(std::string& value) {
  if (depth_ == 0) return true;
  Frame& frame = frames_[depth_ - 1];
  if (frame.role == Role::Geo && frame.key == "type") {
    frame.type.swap(value);
    return true;
  }
  if (frame.role == Role::Times) {
    const std::optional<IsoMoment> moment = ParseIsoMoment(value);
    return Hold(times_.push_back(moment ? moment->time : kMissingField));
  }
  return Other();
}

bool GeoJsonHandler::Send(const TrackPoint& point, bool valid) {
  GeoJsonPoint out;
  out.point = point;
  // The first position of an object starts the times from their beginning; from then on each call
  // takes the next one, and a list that runs short gives kMissingField.
  if (sent_ == 0) times_.Rewind();
  double time = kMissingField;
  out.point.time = times_.Next(time) ? time : kMissingField;
  out.valid = valid;
  ++sent_;
  return emit_(out);
}

bool GeoJsonHandler::Position(const Frame& frame) {
  const double longitude = frame.values[0], latitude = frame.values[1];
  // An invalid position is still passed on rather than dropped, so that it uses up its time.
  const bool valid = !frame.broken && frame.numbers >= 2 && std::isfinite(longitude) &&
                     std::isfinite(latitude) && std::fabs(latitude) <= 90 &&
                     std::fabs(longitude) <= 180;
  const double altitude = frame.numbers >= 3 && std::isfinite(frame.values[2])
                              ? frame.values[2] / kMetresPerFoot
                              : kMissingField;
  if (streaming_) {
    TrackPoint point;
    point.latitude = latitude;
    point.longitude = longitude;
    point.altitude = altitude;
    return Send(point, valid);
  }
  return Hold(held_.push_back(Held{longitude, latitude, altitude, valid}));
}

bool GeoJsonHandler::Flush() {
  held_.Rewind();
  for (Held held; held_.Next(held);) {
    TrackPoint point;
    point.latitude = held.latitude;
    point.longitude = held.longitude;
    point.altitude = held.altitude;
    if (!Send(point, held.valid)) return false;
  }
  held_.clear();
  times_.clear();
  sent_ = 0;
  return true;
}

bool GeoJsonHandler::end_array() {
  const Frame& frame = frames_[depth_ - 1];
  if (frame.role == Role::Coordinates) {
    // In [[1,2],[3,4]] the two inner arrays each make a position; the outer one holds no numbers
    // of its own and makes none.
    if ((frame.numbers > 0 || frame.broken) && !Position(frame)) return false;
    // The outermost coordinates array has ended, so the next geometry must decide afresh.
    if (depth_ >= 2 && frames_[depth_ - 2].role == Role::Geo) streaming_ = false;
  }
  --depth_;
  return true;
}

bool GeoJsonHandler::end_object() {
  Frame& frame = frames_[depth_ - 1];
  if (frame.role == Role::Properties && depth_ >= 2) frames_[depth_ - 2].propertiesDone = true;
  if (frame.role == Role::Geo) {
    Count(frame.type);
    // A geometry other than a line leaves nothing held.
    if (frame.hadCoordinates && !IsLineType(frame.type)) held_.resize(frame.heldStart);
    if (frame.flushes && !Flush()) return false;
  }
  --depth_;
  return true;
}
