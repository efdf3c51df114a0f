#include "formats/KmlSource.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <deque>

#include "formats/XmlFault.h"
#include "formats/XmlText.h"
#include "platform/Exceptions.h"
#include "track/GreatCircle.h"
#include "track/IsoTime.h"

namespace {

constexpr std::string_view kGx = "http://www.google.com/kml/ext/2.2";
// The longest tuple or time that is read; a longer one is not usable.
constexpr size_t kMaxField = 256;
// The Tracks whose points a line is compared with; a file of more compares with the first ones.
constexpr size_t kMaxTracksCompared = 1 << 16;

bool IsKmlNamespace(std::string_view uri) {
  return uri.empty() || NameIs(uri, "http://www.opengis.net/kml/2.2") ||
         NameIs(uri, "http://www.opengis.net/kml/2.3") ||
         BeginsWith(uri, "http://earth.google.com/kml/");
}

// KML 2.3 took gx:Track and its gx:coord into its own namespace.
bool IsTrackNamespace(std::string_view uri) { return uri == kGx || IsKmlNamespace(uri); }

bool IsTrack(std::string_view name, std::string_view uri) {
  return NameIs(name, "Track") && IsTrackNamespace(uri);
}

bool IsPlacemark(std::string_view name, std::string_view uri) {
  return NameIs(name, "Placemark") && IsKmlNamespace(uri);
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Where the first blank is, npos for none: a plain loop, as find_first_of looks each character
// up in the set by a call.
size_t FirstBlank(std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i)
    if (IsBlank(text[i])) return i;
  return std::string_view::npos;
}

enum class TupleRead { Point, NoPosition, BrokenField };

// "lon<separator>lat[<separator>alt]"; blanks around the tuple are allowed.
TupleRead ParseTuple(std::string_view text, char separator, TrackPoint& point) {
  if (text.size() > kMaxField) return TupleRead::BrokenField;
  text = TrimXmlBlanks(text);
  std::string_view parts[3];
  int count = 0;
  for (;;) {
    const size_t at = separator == ' ' ? FirstBlank(text) : text.find(separator);
    if (count == 3) return TupleRead::BrokenField;
    parts[count++] = text.substr(0, at);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
    if (separator == ' ') text = TrimXmlBlanks(text);
  }
  if (count < 2) return TupleRead::NoPosition;
  double longitude = 0, latitude = 0;
  if (!ReadXmlDecimal(parts[0], longitude) || !ReadXmlDecimal(parts[1], latitude) ||
      !IsUsablePosition(latitude, longitude)) {
    return TupleRead::NoPosition;
  }
  point = TrackPoint{};
  point.latitude = latitude;
  point.longitude = longitude;
  point.altitude = kMissingField;
  point.time = kMissingField;
  if (count == 3) {
    double metres = 0;
    if (!ReadXmlDecimal(parts[2], metres)) return TupleRead::BrokenField;
    point.altitude = FeetFromMetres(metres);
  }
  return TupleRead::Point;
}

std::string Counted(int64_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// A reader's fault said as a file cut short when it is one.
XmlNode NextOf(XmlReader& reader) {
  try {
    return reader.Next();
  } catch (const EInOutError&) {
    throw;
  } catch (const Exception& fault) {
    throw Exception(XmlFaultWords(reader.Path(), fault.Message(), "kml"));
  }
}

// Whether the file holds a Track anywhere, read by a reader of its own: a file that has one is
// replayed by its tracks and lines alone, its timed Points left as the marks they then are.
bool HoldsATrack(const std::string& path) {
  XmlReader reader(path);
  try {
    for (XmlNode node; (node = reader.Next()) != XmlNode::End;) {
      if (node == XmlNode::StartElement && IsTrack(reader.LocalName(), reader.NamespaceUri())) {
        return true;
      }
    }
  } catch (const Exception&) {
    // A fault comes in its turn, from the reader of the points.
  }
  return false;
}

}  // namespace

// The tuples of a <coordinates>, however the file's texts cut it.
class KmlSource::Tuples {
 public:
  void Start() {
    piece_ = {};
    carry_.clear();
  }
  // The text goes on with this piece, which must stay valid while tuples are taken from it.
  void Feed(std::string_view text) { piece_ = text; }

  // The next whole tuple; false when the piece is used up (a tuple it ends in may go on in the
  // next piece).
  bool Next(std::string& tuple) {
    if (!carry_.empty()) {
      // The tuple the last piece ended in goes on while this one starts with no blank.
      size_t size = 0;
      while (size < piece_.size() && !IsBlank(piece_[size])) ++size;
      if (carry_.size() <= kMaxField) carry_.append(piece_.substr(0, size));
      piece_.remove_prefix(size);
      if (piece_.empty()) return false;
      tuple.swap(carry_);
      carry_.clear();
      return true;
    }
    while (!piece_.empty() && IsBlank(piece_.front())) piece_.remove_prefix(1);
    if (piece_.empty()) return false;
    size_t size = 0;
    while (size < piece_.size() && !IsBlank(piece_[size])) ++size;
    if (size == piece_.size()) {
      carry_.assign(piece_.substr(0, kMaxField + 1));
      piece_ = {};
      return false;
    }
    tuple.assign(piece_.substr(0, size));
    piece_.remove_prefix(size);
    return true;
  }

  // At the end of the <coordinates>: the tuple the last piece ended in.
  bool Last(std::string& tuple) {
    piece_ = {};
    if (carry_.empty()) return false;
    tuple.swap(carry_);
    carry_.clear();
    return true;
  }

 private:
  std::string_view piece_;
  std::string carry_;
};

// The <when> times of the Tracks, read by a second reader of the same file, each reader at its
// own place in it: for the times of a Track past those kept (KeptWhens), which memory bounds,
// and for times that come after their coordinates.
class KmlSource::Whens {
 public:
  explicit Whens(const std::string& path) : reader_(path) {}

  // Moves on to the Track of that number (from 1, counting every Track of the file).
  void Begin(int ordinal) {
    inTrack_ = false;
    while (seen_ < ordinal) {
      const XmlNode node = NextOf(reader_);
      if (node == XmlNode::End) return;
      if (node == XmlNode::EndElement) --depth_;
      if (node != XmlNode::StartElement) continue;
      ++depth_;
      if (IsTrack(reader_.LocalName(), reader_.NamespaceUri())) ++seen_;
    }
    inTrack_ = true;
    trackDepth_ = depth_;
  }

  // The text of the track's next <when>; nothing when the track has no more.
  std::optional<std::string_view> Next() {
    while (inTrack_) {
      switch (NextOf(reader_)) {
        case XmlNode::StartElement:
          ++depth_;
          CountTrack();
          if (depth_ == trackDepth_ + 1 && NameIs(reader_.LocalName(), "when") &&
              IsTrackNamespace(reader_.NamespaceUri())) {
            return ReadWhen();
          }
          break;
        case XmlNode::EndElement:
          if (--depth_ < trackDepth_) inTrack_ = false;
          break;
        case XmlNode::Text:
          break;
        case XmlNode::End:
          inTrack_ = false;
          break;
      }
    }
    return std::nullopt;
  }

 private:
  // A Track inside the one read (no valid file has one, but any file may) is counted too, or
  // the next Track asked for would be taken for a later one.
  void CountTrack() {
    if (IsTrack(reader_.LocalName(), reader_.NamespaceUri())) ++seen_;
  }

  std::string_view ReadWhen() {
    text_.clear();
    for (;;) {
      const XmlNode node = NextOf(reader_);
      if (node == XmlNode::Text) {
        if (text_.size() <= kMaxField) text_.append(reader_.Text());
      } else if (node == XmlNode::StartElement) {
        ++depth_;
        CountTrack();
      } else if (node == XmlNode::End || --depth_ == trackDepth_) {
        return text_;
      }
    }
  }

  XmlReader reader_;
  int seen_ = 0;
  int depth_ = 0;
  int trackDepth_ = 0;
  bool inTrack_ = false;
  std::string text_;
};

// The <when> times of the Track being read, as the reader of the points passes them, until its
// coordinates take them in order: a Track that writes all its times first is then read once.
// Each is kept as what it gives a coordinate: no time, one that cannot be read, or the very day
// number the text gives. A time of whole milliseconds, as ParseIsoMoment builds it from a
// text of at most 3 decimals, is kept in one word, its step from the time before; any other
// (more decimals) in three, its bits; a step beyond 24 days in three too, and a change of the
// zone the times are written in, in two.
class KmlSource::KeptWhens {
 public:
  explicit KeptWhens(size_t words) : most_(words) {}

  void Clear() {
    words_.clear();
    keptMs_ = takenMs_ = 0;
    keptZone_ = takenZone_ = 0;
    full_ = false;
  }

  // Keeps the next <when>'s text; false when the bound is reached: it and every later one of
  // the Track are not kept.
  bool Keep(std::string_view text) {
    if (full_ || words_.size() + 5 > most_) {
      full_ = true;
      return false;
    }
    if (TrimXmlBlanks(text).empty()) {
      words_.push_back(kBlank);
      return true;
    }
    const auto moment = ParseIsoMoment(text);
    if (!moment) {
      words_.push_back(kBroken);
      return true;
    }
    const double time = moment->time;
    const int zone = ZoneSeconds(text);
    const double ms = std::round(time * kMsPerDay + zone * 1000.0);  // as written
    if (std::fabs(ms) < 1e15 && std::bit_cast<uint64_t>(TimeOf(static_cast<int64_t>(ms), zone)) ==
                                    std::bit_cast<uint64_t>(time)) {
      if (zone != keptZone_) {
        words_.push_back(kZone);
        words_.push_back(static_cast<uint32_t>(zone));
        keptZone_ = zone;
      }
      const auto at = static_cast<int64_t>(ms);
      const int64_t step = at - keptMs_;
      keptMs_ = at;
      if (step > kLowestStep && step <= INT32_MAX) {
        words_.push_back(static_cast<uint32_t>(static_cast<int32_t>(step)));
      } else {
        PushMarked(kAt, static_cast<uint64_t>(at));
      }
    } else {
      PushMarked(kExact, std::bit_cast<uint64_t>(time));
    }
    return true;
  }

  // The next time kept, in turn, into the point: false when none is left.
  bool Take(TrackPoint& point, bool& broken) {
    if (words_.empty()) return false;
    const uint32_t word = words_.front();
    words_.pop_front();
    broken = word == kBroken;
    if (word == kBlank || word == kBroken) return true;
    if (word == kZone) {
      takenZone_ = static_cast<int32_t>(words_.front());
      words_.pop_front();
      return Take(point, broken);
    }
    if (word == kExact || word == kAt) {
      const uint64_t value = (uint64_t{words_[0]} << 32) | words_[1];
      words_.pop_front();
      words_.pop_front();
      if (word == kExact) {
        point.time = std::bit_cast<double>(value);
        return true;
      }
      takenMs_ = static_cast<int64_t>(value);
    } else {
      takenMs_ += static_cast<int32_t>(word);
    }
    point.time = TimeOf(takenMs_, takenZone_);
    return true;
  }

 private:
  static constexpr double kMsPerDay = 86400000.0;
  // The lowest steps are marks: no time, a broken one, a day number's bits, a time in
  // milliseconds that the next steps go on from, the zone of the times that follow (its
  // seconds east of UTC in the next word).
  static constexpr uint32_t kBlank = 0x80000000u, kBroken = 0x80000001u, kExact = 0x80000002u,
                            kAt = 0x80000003u, kZone = 0x80000004u;
  static constexpr int64_t kLowestStep = INT32_MIN + 4;

  // The offset a text ends in ("+hh:mm", "-hhmm", "+hh"), in seconds east of UTC; 0 for "Z",
  // none, or anything else (a time read wrongly here is only kept whole: see Keep).
  static int ZoneSeconds(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const auto digits = [&](size_t at) {
      return at + 1 < text.size() && text[at] >= '0' && text[at] <= '9' && text[at + 1] >= '0' &&
             text[at + 1] <= '9';
    };
    const auto number = [&](size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
    const auto signAt = [&](size_t back) {
      return text.size() >= back &&
                     (text[text.size() - back] == '+' || text[text.size() - back] == '-')
                 ? text.size() - back
                 : std::string_view::npos;
    };
    size_t sign = signAt(6);
    int seconds = 0;
    if (sign != std::string_view::npos && text[sign + 3] == ':' && digits(sign + 1) &&
        digits(sign + 4)) {
      seconds = number(sign + 1) * 3600 + number(sign + 4) * 60;
    } else if ((sign = signAt(5)) != std::string_view::npos && digits(sign + 1) &&
               digits(sign + 3)) {
      seconds = number(sign + 1) * 3600 + number(sign + 3) * 60;
    } else if ((sign = signAt(3)) != std::string_view::npos && digits(sign + 1)) {
      seconds = number(sign + 1) * 3600;
    } else {
      return 0;
    }
    return text[sign] == '-' ? -seconds : seconds;
  }

  void PushMarked(uint32_t mark, uint64_t value) {
    words_.push_back(mark);
    words_.push_back(static_cast<uint32_t>(value >> 32));
    words_.push_back(static_cast<uint32_t>(value));
  }

  // As ParseIsoMoment reckons a moment from the time as written: the day, then the seconds of
  // the day and their fraction summed digit by digit, then the zone taken away.
  static double TimeOf(int64_t ms, int zone) {
    const int64_t perDay = 86400000;
    int64_t day = ms / perDay, inDay = ms % perDay;
    if (inDay < 0) inDay += perDay, --day;
    const int milliseconds = static_cast<int>(inDay % 1000);
    const int digits[3] = {milliseconds / 100, milliseconds / 10 % 10, milliseconds % 10};
    double fraction = 0, scale = 1;
    for (int digit : digits) {
      scale /= 10;
      fraction += digit * scale;
    }
    const int seconds = static_cast<int>(inDay / 1000);
    double time = static_cast<int32_t>(day) + (seconds + fraction) / 86400.0;
    if (zone != 0) time -= zone / 86400.0;
    return time;
  }

  size_t most_;
  std::deque<uint32_t> words_;
  int64_t keptMs_ = 0, takenMs_ = 0;  // the last time kept, and taken, in milliseconds
  int keptZone_ = 0, takenZone_ = 0;  // their zones
  bool full_ = false;
};

void KmlSource::Fingerprint::Add(const TrackPoint& point) {
  if (points == 0) first[0] = point.latitude, first[1] = point.longitude;
  last[0] = point.latitude, last[1] = point.longitude;
  sum += point.latitude + point.longitude;
  ++points;
}

bool KmlSource::Fingerprint::Matches(const Fingerprint& other) const {
  // Writers may give the two a different number of digits, down to six.
  constexpr double kDegrees = 1e-6;
  const auto near = [](double a, double b, double slack) { return std::fabs(a - b) <= slack; };
  return points > 0 && points == other.points && near(first[0], other.first[0], kDegrees) &&
         near(first[1], other.first[1], kDegrees) && near(last[0], other.last[0], kDegrees) &&
         near(last[1], other.last[1], kDegrees) &&
         near(sum, other.sum, 2 * kDegrees * static_cast<double>(points));
}

// The length of a Placemark's lines, read by a third reader ahead of the points, which need it
// for their times: the lines are read twice rather than kept.
class KmlSource::Lengths {
 public:
  explicit Lengths(const std::string& path) : reader_(path) {}

  // The metres along the LineStrings of the Placemark of that number (from 1, counting the
  // Placemarks in none), and their usable points. The jump from one line to the next is no
  // distance along them.
  void Measure(int ordinal, double& metres, Fingerprint& points) {
    metres = 0;
    points = Fingerprint{};
    while (seen_ < ordinal) {
      const XmlNode node = NextOf(reader_);
      if (node == XmlNode::End) return;
      if (node == XmlNode::EndElement && depth_-- == placemarkDepth_) placemarkDepth_ = 0;
      if (node != XmlNode::StartElement) continue;
      ++depth_;
      if (placemarkDepth_ == 0 && IsPlacemark(reader_.LocalName(), reader_.NamespaceUri())) {
        ++seen_;
        placemarkDepth_ = depth_;
      }
    }
    // In the Placemark: its lines up to its end.
    int lineDepth = 0, coordinatesDepth = 0, trackDepth = 0;
    bool onLine = false;  // a point of the line was taken
    TrackPoint previous;
    const auto take = [&](std::string_view text) {
      TrackPoint point;
      if (ParseTuple(text, ',', point) != TupleRead::Point) return;
      if (onLine) {
        metres += GreatCircleDistance(previous.latitude, previous.longitude, point.latitude,
                                      point.longitude);
      }
      previous = point;
      onLine = true;
      points.Add(point);
    };
    for (;;) {
      switch (NextOf(reader_)) {
        case XmlNode::StartElement: {
          ++depth_;
          const std::string_view name = reader_.LocalName(), uri = reader_.NamespaceUri();
          if (trackDepth == 0 && lineDepth == 0 && IsTrack(name, uri)) {
            trackDepth = depth_;
          } else if (trackDepth == 0 && lineDepth == 0 && NameIs(name, "LineString") &&
                     IsKmlNamespace(uri)) {
            lineDepth = depth_;
            onLine = false;
          } else if (lineDepth > 0 && depth_ == lineDepth + 1 && NameIs(name, "coordinates") &&
                     IsKmlNamespace(uri)) {
            coordinatesDepth = depth_;
            tuples_.Start();
          }
          break;
        }
        case XmlNode::Text:
          if (coordinatesDepth > 0) {
            tuples_.Feed(reader_.Text());
            while (tuples_.Next(tuple_)) take(tuple_);
          }
          break;
        case XmlNode::EndElement:
          if (depth_ == coordinatesDepth) {
            coordinatesDepth = 0;
            if (tuples_.Last(tuple_)) take(tuple_);
          }
          if (depth_ == trackDepth) trackDepth = 0;
          if (depth_ == lineDepth) lineDepth = 0;
          if (depth_-- == placemarkDepth_) {
            placemarkDepth_ = 0;
            return;
          }
          break;
        case XmlNode::End:
          return;
      }
    }
  }

 private:
  XmlReader reader_;
  int seen_ = 0;
  int depth_ = 0;
  int placemarkDepth_ = 0;
  Tuples tuples_;
  std::string tuple_;
};

KmlSource::KmlSource(const std::string& path, int track, size_t whenWords)
    : path_(path),
      pick_(track),
      reader_(path),
      kept_(std::make_unique<KeptWhens>(whenWords)),
      tuples_(std::make_unique<Tuples>()) {}

KmlSource::~KmlSource() = default;

std::string KmlSource::SkippedWhy() const {
  return "a position out of range or a field that is no number";
}

SourceRead KmlSource::ReadRecord(TrackPoint& point) {
  while (!done_) {
    const SourceRead read = NextPoint(point);
    if (read == SourceRead::End) {
      done_ = true;
      break;
    }
    if (pick_ > 0 && tracks_ < pick_) continue;
    if (pick_ > 0 && tracks_ > pick_) {
      done_ = true;  // the picked track is over: the rest of the file is not read
      break;
    }
    wantedSeen_ = true;
    if (read == SourceRead::Point) {
      ++given_;
    } else {
      ++(unusable_ == Unusable::Position ? noPosition_ : brokenField_);
    }
    return read;
  }
  if (!wantedSeen_) {
    wantedSeen_ = true;  // said once
    if (pick_ > 0 && pick_ > tracks_) {
      throw Exception(path_ + ": no track " + std::to_string(pick_) + " (the file has " +
                      std::to_string(tracks_) + ")");
    }
    std::string found;
    if (pointPlacemarks_ > 0) found = "; " + Counted(pointPlacemarks_, "Point", "Points");
    throw Exception(path_ + ": no track: no gx:Track or LineString in a Placemark" + found);
  }
  if (given_ == 0 && !emptySaid_) {
    emptySaid_ = true;
    std::string why;
    if (noPosition_ > 0) why = std::to_string(noPosition_) + " had no usable position";
    if (brokenField_ > 0) {
      why += (why.empty() ? "" : ", ") + std::to_string(brokenField_) +
             " an altitude or a time that cannot be read";
    }
    throw Exception(path_ + ": no point in " +
                    Counted(noPosition_ + brokenField_, "coordinate", "coordinates") + ": " + why);
  }
  return SourceRead::End;
}

XmlNode KmlSource::NextNode() { return NextOf(reader_); }

SourceRead KmlSource::NextPoint(TrackPoint& point) {
  for (;;) {
    if (field_ == Field::Coordinates && tuples_->Next(tuple_)) {
      return ReadTuple(Field::Coordinates, tuple_, point);
    }
    switch (NextNode()) {
      case XmlNode::StartElement:
        Enter();
        break;
      case XmlNode::Text:
        if (whenDepth_ > 0 && whenText_.size() <= kMaxField) whenText_.append(reader_.Text());
        if (field_ == Field::Coordinates) {
          tuples_->Feed(reader_.Text());
        } else if (fieldDepth_ > 0 && text_.size() <= kMaxField) {
          text_.append(reader_.Text());
        }
        break;
      case XmlNode::EndElement:
        if (depth_ == whenDepth_) {
          whenDepth_ = 0;
          if (!kept_->Keep(whenText_)) whensKept_ = false;
        }
        if (depth_ == fieldDepth_) {
          const Field field = field_;
          Leave();
          switch (field) {
            case Field::Coord:
              return ReadTuple(Field::Coord, text_, point);
            case Field::Coordinates:
              if (tuples_->Last(tuple_)) return ReadTuple(Field::Coordinates, tuple_, point);
              break;
            case Field::Begin:
              ReadSpanTime(spanBegin_);
              break;
            case Field::End:
              ReadSpanTime(spanEnd_);
              break;
            case Field::When:
              ReadSpanTime(stamp_);
              break;
            case Field::PointCoordinates:
              pointAt_ = std::string(TrimXmlBlanks(text_));
              break;
            case Field::None:
              break;
          }
        } else {
          if (depth_ == spanDepth_ && spanBegin_ && spanEnd_ && *spanEnd_ < *spanBegin_) {
            throw Exception(reader_.MessageHere("a TimeSpan that ends before it begins"));
          }
          SourceRead read = SourceRead::NoPoint;
          const bool timed = depth_ == placemarkDepth_ && TimedPoint(read, point);
          if (depth_ == placemarkDepth_ && !timed) EndTimedPoints();
          Leave();
          if (timed) return read;
        }
        break;
      case XmlNode::End:
        EndTimedPoints();
        return SourceRead::End;
    }
  }
}

void KmlSource::ReadSpanTime(std::optional<double>& time) {
  std::string text(TrimXmlBlanks(text_));
  if (text.size() == 10) text += "T00:00:00Z";  // a date alone: its first moment
  const auto moment = ParseIsoMoment(text);
  if (moment) time = moment->time;
}

bool KmlSource::TimedPoint(SourceRead& read, TrackPoint& point) {
  if (!stamp_ || !pointAt_ || placemarkCounted_) return false;
  if (!fileHoldsATrack_) fileHoldsATrack_ = HoldsATrack(path_);
  if (*fileHoldsATrack_) return false;
  if (!inTimedPoints_) {
    inTimedPoints_ = true;
    timedPoints_ = Fingerprint{};
    ++tracks_;
  }
  TrackPoint parsed;
  const TupleRead tuple = ParseTuple(*pointAt_, ',', parsed);
  if (tuple != TupleRead::Point) {
    unusable_ = tuple == TupleRead::NoPosition ? Unusable::Position : Unusable::Field;
    read = SourceRead::NoPoint;
    return true;
  }
  timedPoints_.Add(parsed);
  point = parsed;
  point.time = *stamp_;
  read = SourceRead::Point;
  return true;
}

void KmlSource::EndTimedPoints() {
  if (!inTimedPoints_) return;
  inTimedPoints_ = false;
  if (tracksRead_.size() < kMaxTracksCompared) tracksRead_.push_back(timedPoints_);
}

void KmlSource::Enter() {
  ++depth_;
  const std::string_view name = reader_.LocalName(), uri = reader_.NamespaceUri();
  if (depth_ == 1) {
    if (name != "kml") {
      throw Exception(
          reader_.MessageHere("not a KML file: its root element is <" + std::string(name) + ">"));
    }
    return;
  }
  const bool track = IsTrack(name, uri);
  if (track) ++tracksInFile_;
  if (placemarkDepth_ == 0) {
    if (IsPlacemark(name, uri)) {
      placemarkDepth_ = depth_;
      ++placemarks_;
      placemarkCounted_ = pointCounted_ = false;
      stamp_.reset();
      pointAt_.reset();
      spanBegin_.reset();
      spanEnd_.reset();
      lineMetres_.reset();
    }
    return;
  }
  const bool kml = IsKmlNamespace(uri);
  if (trackDepth_ == 0 && lineDepth_ == 0 && (track || (kml && NameIs(name, "LineString")))) {
    EndTimedPoints();
    if (!placemarkCounted_) {
      placemarkCounted_ = true;
      ++tracks_;
    }
    if (track) {
      trackDepth_ = depth_;
      track_ = Fingerprint{};
      trackOrdinal_ = tracksInFile_;
      coords_ = 0;
      whensFromReader_ = false;
      whensKept_ = true;
      kept_->Clear();
    } else {
      EnterLine();
    }
  } else if (kml && NameIs(name, "Point") && !pointCounted_) {
    pointCounted_ = true;
    ++pointPlacemarks_;
    if (depth_ == placemarkDepth_ + 1) pointDepth_ = depth_;
  } else if (kml && NameIs(name, "coordinates") && pointDepth_ > 0 && depth_ == pointDepth_ + 1) {
    fieldDepth_ = depth_;
    field_ = Field::PointCoordinates;
    text_.clear();
  } else if (kml && NameIs(name, "TimeStamp") && depth_ == placemarkDepth_ + 1) {
    stampDepth_ = depth_;
  } else if (kml && NameIs(name, "when") && stampDepth_ > 0 && depth_ == stampDepth_ + 1) {
    fieldDepth_ = depth_;
    field_ = Field::When;
    text_.clear();
  } else if (kml && NameIs(name, "TimeSpan") && depth_ == placemarkDepth_ + 1) {
    spanDepth_ = depth_;
  } else if (kml && (NameIs(name, "begin") || NameIs(name, "end")) && spanDepth_ > 0 &&
             depth_ == spanDepth_ + 1) {
    fieldDepth_ = depth_;
    field_ = NameIs(name, "begin") ? Field::Begin : Field::End;
    text_.clear();
  } else if (whensKept_ && IsTrackNamespace(uri) && NameIs(name, "when") && trackDepth_ > 0 &&
             depth_ == trackDepth_ + 1) {
    whenDepth_ = depth_;
    whenText_.clear();
  } else if (IsTrackNamespace(uri) && NameIs(name, "coord") && trackDepth_ > 0 &&
             depth_ == trackDepth_ + 1) {
    fieldDepth_ = depth_;
    field_ = Field::Coord;
    text_.clear();
  } else if (kml && NameIs(name, "coordinates") && lineDepth_ > 0 && !linePassed_ &&
             depth_ == lineDepth_ + 1) {
    fieldDepth_ = depth_;
    field_ = Field::Coordinates;
    tuples_->Start();
  }
}

void KmlSource::EnterLine() {
  lineDepth_ = depth_;
  lineTimed_ = spanBegin_ && spanEnd_;
  previousOnLine_.reset();
  const bool compared = !lineTimed_ && pick_ == 0 && !tracksRead_.empty();
  if ((lineTimed_ || compared) && !lineMetres_) {
    // Once for the Placemark's lines.
    if (!lengths_) lengths_ = std::make_unique<Lengths>(path_);
    double metres = 0;
    lengths_->Measure(placemarks_, metres, lines_);
    lineMetres_ = metres;
    alongMetres_ = 0;
    alongPoints_ = 0;
  }
  linePassed_ = compared && RepeatsATrack(lines_);
}

bool KmlSource::RepeatsATrack(const Fingerprint& lines) const {
  for (const Fingerprint& track : tracksRead_)
    if (track.Matches(lines)) return true;
  return false;
}

void KmlSource::Leave() {
  if (depth_ == fieldDepth_) {
    fieldDepth_ = 0;
    field_ = Field::None;
  }
  if (depth_ == trackDepth_) {
    trackDepth_ = 0;
    kept_->Clear();
    if (placemarkDepth_ > 0 && tracksRead_.size() < kMaxTracksCompared) {
      tracksRead_.push_back(track_);
    }
  }
  if (depth_ == lineDepth_) lineDepth_ = 0;
  if (depth_ == spanDepth_) spanDepth_ = 0;
  if (depth_ == stampDepth_) stampDepth_ = 0;
  if (depth_ == pointDepth_) pointDepth_ = 0;
  if (depth_ == placemarkDepth_) placemarkDepth_ = 0;
  --depth_;
}

SourceRead KmlSource::ReadTuple(Field kind, std::string_view text, TrackPoint& point) {
  TrackPoint parsed;
  const TupleRead read = ParseTuple(text, kind == Field::Coord ? ' ' : ',', parsed);
  if (kind == Field::Coord && read == TupleRead::Point) track_.Add(parsed);
  // The times are paired with the coordinates in order, whether the point is usable or not.
  bool brokenWhen = false;
  if (kind == Field::Coord) NextWhen(parsed, brokenWhen);
  if (read != TupleRead::Point) {
    unusable_ = read == TupleRead::NoPosition ? Unusable::Position : Unusable::Field;
    return SourceRead::NoPoint;
  }
  if (brokenWhen) {
    unusable_ = Unusable::Field;
    return SourceRead::NoPoint;
  }
  point = parsed;
  if (kind == Field::Coordinates && lineTimed_) TimeAlongLine(point);
  return SourceRead::Point;
}

void KmlSource::NextWhen(TrackPoint& point, bool& broken) {
  ++coords_;
  if (!whensFromReader_) {
    if (kept_->Take(point, broken)) return;
    // The times not kept, or not yet come: from the second reader, past those taken.
    whensFromReader_ = true;
    whensKept_ = false;
    kept_->Clear();
    if (!whens_) whens_ = std::make_unique<Whens>(path_);
    whens_->Begin(trackOrdinal_);
    for (int64_t i = 1; i < coords_ && whens_->Next(); ++i) {
    }
  }
  const std::optional<std::string_view> when = whens_->Next();
  if (!when || TrimXmlBlanks(*when).empty()) return;
  const auto moment = ParseIsoMoment(*when);
  if (moment) {
    point.time = moment->time;
  } else {
    broken = true;
  }
}

void KmlSource::TimeAlongLine(TrackPoint& point) {
  if (previousOnLine_) {
    alongMetres_ += GreatCircleDistance(previousOnLine_->latitude, previousOnLine_->longitude,
                                        point.latitude, point.longitude);
  }
  previousOnLine_ = point;
  // A line of no length spreads its points evenly over the span.
  double share = 0;
  if (*lineMetres_ > 0) {
    share = alongMetres_ / *lineMetres_;
  } else if (lines_.points > 1) {
    share = static_cast<double>(alongPoints_) / static_cast<double>(lines_.points - 1);
  }
  ++alongPoints_;
  point.time = *spanBegin_ + (*spanEnd_ - *spanBegin_) * std::clamp(share, 0.0, 1.0);
}

bool LooksLikeKml(std::string_view head) { return XmlRootName(head) == "kml"; }
