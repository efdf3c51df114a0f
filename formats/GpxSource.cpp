#include "formats/GpxSource.h"

#include <array>

#include "formats/XmlFault.h"
#include "formats/XmlText.h"
#include "platform/Exceptions.h"
#include "track/IsoTime.h"

namespace {

// What an element is, from its parent and its name; everything else (waypoints, metadata,
// extensions and all below them) is Other.
enum class Kind : uint8_t {
  Outside,
  Root,
  Track,
  Segment,
  TrackPoint,
  Route,
  RoutePoint,
  Waypoint,
  Elevation,
  Time,
  Name,  // of a track or a route
  Other
};

bool IsGpxNamespace(std::string_view uri) {
  // GPX 1.0 and 1.1; files of careless writers declare none.
  return uri.empty() || BeginsWith(uri, "http://www.topografix.com/GPX/1/");
}

Kind ChildKind(Kind parent, std::string_view name) {
  switch (parent) {
    case Kind::Root:
      return NameIs(name, "trk")   ? Kind::Track
             : NameIs(name, "rte") ? Kind::Route
             : NameIs(name, "wpt") ? Kind::Waypoint
                                   : Kind::Other;
    case Kind::Track:
      return NameIs(name, "trkseg") ? Kind::Segment
             : NameIs(name, "name") ? Kind::Name
                                    : Kind::Other;
    case Kind::Segment:
      return NameIs(name, "trkpt") ? Kind::TrackPoint : Kind::Other;
    case Kind::Route:
      return NameIs(name, "rtept")  ? Kind::RoutePoint
             : NameIs(name, "name") ? Kind::Name
                                    : Kind::Other;
    case Kind::TrackPoint:
    case Kind::RoutePoint:
      return NameIs(name, "ele")    ? Kind::Elevation
             : NameIs(name, "time") ? Kind::Time
                                    : Kind::Other;
    default:
      return Kind::Other;
  }
}

// The longest text of an elevation or a time that is read; a longer one is not a usable field.
constexpr size_t kMaxField = 256;

}  // namespace

// The file's elements walked in order, one track or route point at a time.
class GpxSource::Walker {
 public:
  explicit Walker(const std::string& path) : reader_(path) {}

  // The next track or route point; Outside at the end of the file. `usable` tells whether its
  // position and fields could be read; `position` whether its position could.
  Kind NextPoint(TrackPoint& point, bool& usable, bool& position) {
    for (;;) {
      switch (NextNode()) {
        case XmlNode::StartElement:
          if (Kind kind = Enter(); kind == Kind::TrackPoint || kind == Kind::RoutePoint) {
            StartPoint(point);
          } else if (kind == Kind::Elevation || kind == Kind::Time || kind == Kind::Name) {
            field_.clear();
          } else if (kind == Kind::Track || kind == Kind::Route) {
            name_.clear();
          }
          break;
        case XmlNode::Text:
          if (Kind kind = Top();
              kind == Kind::Elevation || kind == Kind::Time || kind == Kind::Name) {
            const std::string_view text = reader_.Text();
            if (field_.size() + text.size() <= kMaxField) {
              field_.append(text);
            } else {
              usable_ = false;
            }
          }
          break;
        case XmlNode::EndElement:
          if (Kind kind = Leave(); kind == Kind::TrackPoint || kind == Kind::RoutePoint) {
            usable = usable_;
            position = position_;
            return kind;
          } else if (kind == Kind::Elevation) {
            ReadElevation(point);
          } else if (kind == Kind::Time) {
            ReadTime(point);
          } else if (kind == Kind::Name) {
            name_ = TrimXmlBlanks(field_);
          }
          break;
        case XmlNode::End:
          return Kind::Outside;
      }
    }
  }

  int Tracks() const { return tracks_; }
  int Routes() const { return routes_; }
  int Waypoints() const { return waypoints_; }
  // The <name> of the track or route whose elements are read now, or were last.
  const std::string& Name() const { return name_; }

 private:
  // A reader's fault said as a file cut short when it is one.
  XmlNode NextNode() {
    try {
      return reader_.Next();
    } catch (const EInOutError&) {
      throw;
    } catch (const Exception& fault) {
      throw Exception(XmlFaultWords(reader_.Path(), fault.Message(), "gpx"));
    }
  }

  Kind Top() const { return depth_ == 0 ? Kind::Outside : KindAt(depth_ - 1); }
  Kind KindAt(size_t depth) const { return depth < kinds_.size() ? kinds_[depth] : Kind::Other; }

  Kind Enter() {
    const std::string_view name = reader_.LocalName();
    Kind kind = Kind::Other;
    if (depth_ == 0) {
      if (name != "gpx" || !IsGpxNamespace(reader_.NamespaceUri())) {
        throw Exception(
            reader_.MessageHere("not a GPX file: its root element is <" + std::string(name) + ">"));
      }
      kind = Kind::Root;
    } else if (IsGpxNamespace(reader_.NamespaceUri())) {
      kind = ChildKind(Top(), name);
    }
    if (kind == Kind::Track) ++tracks_;
    if (kind == Kind::Route) ++routes_;
    if (kind == Kind::Waypoint) ++waypoints_;
    if (depth_ < kinds_.size()) kinds_[depth_] = kind;
    ++depth_;
    return kind;
  }

  Kind Leave() {
    const Kind kind = Top();
    --depth_;
    return kind;
  }

  void StartPoint(TrackPoint& point) {
    point = TrackPoint{};
    point.altitude = kMissingField;
    point.time = kMissingField;
    double latitude = 0, longitude = 0;
    usable_ = position_ = ReadXmlDecimal(reader_.Attribute("lat").value_or(""), latitude) &&
                          ReadXmlDecimal(reader_.Attribute("lon").value_or(""), longitude) &&
                          IsUsablePosition(latitude, longitude);
    if (usable_) {
      point.latitude = latitude;
      point.longitude = longitude;
    }
  }

  void ReadElevation(TrackPoint& point) {
    if (TrimXmlBlanks(field_).empty()) return;
    double metres = 0;
    if (ReadXmlDecimal(field_, metres)) {
      point.altitude = FeetFromMetres(metres);
    } else {
      usable_ = false;
    }
  }

  // GPX times are UTC; one written without a zone is taken as UTC too.
  void ReadTime(TrackPoint& point) {
    if (TrimXmlBlanks(field_).empty()) return;
    const auto moment = ParseIsoMoment(field_);
    if (moment) {
      point.time = moment->time;
    } else {
      usable_ = false;
    }
  }

  XmlReader reader_;
  std::array<Kind, 8> kinds_{};  // of the open elements; deeper ones are Other
  size_t depth_ = 0;
  int tracks_ = 0, routes_ = 0, waypoints_ = 0;
  std::string field_;
  std::string name_;
  bool usable_ = true;
  bool position_ = true;
};

// Whether a file with no pick holds a track point decides between its tracks and its routes, and
// the first track may come after every route. Memory must stay bounded, so nothing is kept from
// a first pass but the answer: it reads only up to the first track point, which in most files is
// near the top. A file without one is read through once before its routes are read. A fault in
// the first pass ends it as "no track point before the fault": the routes before the fault are
// then replayed and the fault comes in its turn, as it would with tracks. A file with neither
// says so at its end.
GpxSource::GpxSource(const std::string& path, GpxPick pick)
    : path_(path), pick_(pick), walker_(std::make_unique<Walker>(path)) {
  if (pick.route > 0) {
    routes_ = true;
  } else if (pick.track == 0) {
    Kind found = Kind::Outside;
    try {
      Walker first(path);
      TrackPoint point;
      bool usable = false, position = false;
      while ((found = first.NextPoint(point, usable, position)) == Kind::RoutePoint) {
      }
    } catch (const Exception&) {
      found = Kind::Outside;
    }
    routes_ = found != Kind::TrackPoint;
  }
}

GpxSource::~GpxSource() = default;

std::string GpxSource::SkippedWhy() const {
  return "a position out of range or an elevation or time that cannot be read";
}

SourceRead GpxSource::ReadRecord(TrackPoint& point) {
  while (!done_) {
    bool usable = false, position = false;
    const Kind kind = walker_->NextPoint(point, usable, position);
    if (kind == Kind::Outside) {
      done_ = true;
      break;
    }
    if (kind != (routes_ ? Kind::RoutePoint : Kind::TrackPoint)) continue;
    const int picked = routes_ ? pick_.route : pick_.track;
    const int number = routes_ ? walker_->Routes() : walker_->Tracks();
    if (picked > 0 && number < picked) continue;
    if (picked > 0 && number > picked) {
      done_ = true;  // the picked one is over: the rest of the file is not read
      break;
    }
    wantedSeen_ = true;
    if (name_.empty()) name_ = walker_->Name();
    if (usable) {
      ++given_;
    } else {
      ++(position ? brokenField_ : noPosition_);
    }
    return usable ? SourceRead::Point : SourceRead::NoPoint;
  }
  if (!wantedSeen_) {
    wantedSeen_ = true;  // said once
    if (pick_.route > 0 || pick_.track > 0) {
      const bool route = pick_.route > 0;
      const int picked = route ? pick_.route : pick_.track;
      const int count = route ? walker_->Routes() : walker_->Tracks();
      const std::string what = route ? "route" : "track";
      throw Exception(path_ + ": " +
                      (picked > count ? "no " + what + " " + std::to_string(picked) +
                                            " (the file has " + std::to_string(count) + ")"
                                      : what + " " + std::to_string(picked) + " has no point"));
    }
    const int waypoints = walker_->Waypoints();
    throw Exception(path_ + ": no track, route or point" +
                    (waypoints == 0 ? ""
                                    : "; " + std::to_string(waypoints) +
                                          (waypoints == 1 ? " waypoint" : " waypoints")));
  }
  if (given_ == 0 && !emptySaid_) {
    emptySaid_ = true;
    const int64_t all = noPosition_ + brokenField_;
    std::string why;
    if (noPosition_ > 0) why = std::to_string(noPosition_) + " had no usable position";
    if (brokenField_ > 0) {
      why += (why.empty() ? "" : ", ") + std::to_string(brokenField_) +
             " an elevation or a time that cannot be read";
    }
    const std::string what = routes_ ? " route point" : " track point";
    throw Exception(path_ + ": no point in " + std::to_string(all) + what + (all == 1 ? "" : "s") +
                    ": " + why);
  }
  return SourceRead::End;
}

bool LooksLikeGpx(std::string_view head) { return XmlRootName(head) == "gpx"; }
