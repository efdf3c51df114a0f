/*
 * Walks the XML nodes of a file and gives out one record for each coordinate tuple. ReadRecord
 * asks NextPoint for records and applies the track pick to them; NextPoint calls Enter and Leave
 * at element starts and ends, and sends the finished text through ReadTuple. Where the reader
 * stands is kept as depth numbers, with 0 for an element that is not open. For a <gx:coord> a
 * second reader supplies the time, and it finds its gx:Track by number, so both readers must count
 * those elements alike.
 */
#include "formats/KmlSource.h"

#include <optional>

#include "formats/XmlText.h"
#include "platform/Exceptions.h"
#include "track/IsoTime.h"

namespace {

constexpr std::string_view kGx = "http://www.google.com/kml/ext/2.2";
// The longest tuple or time that is read; a longer one is not usable.
constexpr size_t kMaxField = 256;

// Elements without a namespace pass too. The 28 is the length of the prefix compared, so whatever
// version follows it is accepted.
bool IsKmlNamespace(std::string_view uri) {
  return uri.empty() || uri == "http://www.opengis.net/kml/2.2" ||
         uri.substr(0, 28) == "http://earth.google.com/kml/";
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "lon<separator>lat[<separator>alt]"; blanks around the tuple are allowed.
std::optional<TrackPoint> ParseTuple(std::string_view text, char separator) {
  text = TrimXmlBlanks(text);
  std::string_view parts[3];
  int count = 0;
  for (;;) {
    size_t at = separator == ' ' ? text.find_first_of(" \t\r\n") : text.find(separator);
    // A fourth part refuses the tuple: "8,47,500" leaves the loop with count 3, while "8,47,500,1"
    // comes back here with text still to place.
    if (count == 3) return std::nullopt;
    parts[count++] = text.substr(0, at);
    if (at == std::string_view::npos) break;
    text.remove_prefix(at + 1);
    // A run of blanks counts as one separator, so "8  47" has two parts and no empty one between
    // them.
    if (separator == ' ') text = TrimXmlBlanks(text);
  }
  if (count < 2) return std::nullopt;
  const auto longitude = ParseXmlDecimal(parts[0]);
  const auto latitude = ParseXmlDecimal(parts[1]);
  if (!longitude || !latitude || !IsUsablePosition(*latitude, *longitude)) return std::nullopt;
  TrackPoint point;
  point.latitude = *latitude;
  point.longitude = *longitude;
  point.altitude = kMissingField;
  point.time = kMissingField;
  if (count == 3) {
    const auto metres = ParseXmlDecimal(parts[2]);
    if (!metres) return std::nullopt;
    point.altitude = FeetFromMetres(*metres);
  }
  return point;
}

}  // namespace

// The <when> times of the gx:Tracks, read by a second reader of the same file. A gx:Track gives
// all its times before all its coordinates, so pairing them in one pass would keep every time of
// the track in memory; two readers, each at its own place in the file, keep only one of each.
class KmlSource::Whens {
 public:
  explicit Whens(const std::string& path) : reader_(path) {}

  // Moves on to the gx:Track of that number (from 1, counting every gx:Track of the file).
  void Begin(int ordinal) {
    // The reader only moves forward, so the numbers asked for must rise from call to call. Tracks
    // in between are passed over: after 1, Begin(3) reads through the whole of track 2. If the
    // file ends first, inTrack_ stays false and Next gives nothing.
    inTrack_ = false;
    while (seen_ < ordinal) {
      const XmlNode node = reader_.Next();
      if (node == XmlNode::End) return;
      if (node == XmlNode::EndElement) --depth_;
      if (node != XmlNode::StartElement) continue;
      ++depth_;
      if (reader_.LocalName() == "Track" && reader_.NamespaceUri() == kGx) ++seen_;
    }
    inTrack_ = true;
    trackDepth_ = depth_;
  }

  // The text of the track's next <when>; nothing when the track has no more.
  std::optional<std::string_view> Next() {
    while (inTrack_) {
      switch (reader_.Next()) {
        case XmlNode::StartElement:
          ++depth_;
          // Only a direct child of the gx:Track counts; a <when> nested deeper is passed over.
          if (depth_ == trackDepth_ + 1 && reader_.LocalName() == "when" &&
              IsKmlNamespace(reader_.NamespaceUri())) {
            return ReadWhen();
          }
          break;
        case XmlNode::EndElement:
          // The end of the gx:Track itself takes the depth below its own: for a track at depth 4
          // it becomes 3. Ends of its children only come back to 4.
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
  // Collects the text up to the end tag of the <when>, which brings depth_ back to trackDepth_;
  // elements inside it are counted so that their ends do not stop the loop. The result looks into
  // text_ and holds until the next call.
  std::string_view ReadWhen() {
    text_.clear();
    for (;;) {
      const XmlNode node = reader_.Next();
      if (node == XmlNode::Text) {
        if (text_.size() <= kMaxField) text_.append(reader_.Text());
      } else if (node == XmlNode::StartElement) {
        ++depth_;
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

KmlSource::KmlSource(const std::string& path, int track)
    : path_(path), pick_(track), reader_(path) {}

KmlSource::~KmlSource() = default;

SourceRead KmlSource::ReadRecord(TrackPoint& point) {
  while (!done_) {
    const SourceRead read = NextPoint(point);
    if (read == SourceRead::End) {
      done_ = true;
      break;
    }
    // tracks_ already includes the Placemark this record came from, so records of earlier tracks
    // are dropped here, and the first record of a later one ends the reading.
    if (pick_ > 0 && tracks_ < pick_) continue;
    if (pick_ > 0 && tracks_ > pick_) {
      done_ = true;  // the picked track is over: the rest of the file is not read
      break;
    }
    // Set for an unusable position as well: a track holding nothing but those is still a track,
    // and no exception is raised for it at the end.
    wantedSeen_ = true;
    return read;
  }
  if (!wantedSeen_) {
    wantedSeen_ = true;  // said once
    if (pick_ > 0 && pick_ > tracks_) {
      throw Exception(path_ + ": no track " + std::to_string(pick_) + " (the file has " +
                      std::to_string(tracks_) + ")");
    }
    throw Exception(path_ + ": no track: no gx:Track or LineString in a Placemark");
  }
  return SourceRead::End;
}

SourceRead KmlSource::NextPoint(TrackPoint& point) {
  for (;;) {
    // The text at hand is used up before the reader moves on, since the next text replaces piece_
    // and the tuples left in it would be lost.
    if (inCoordinates_ && NextCoordinatesTuple()) {
      return ReadTuple(Tuple::Coordinates, tuple_, point);
    }
    switch (reader_.Next()) {
      case XmlNode::StartElement:
        Enter();
        break;
      case XmlNode::Text:
        if (inCoordinates_) {
          piece_ = reader_.Text();
        } else if (fieldDepth_ > 0 && field_.size() <= kMaxField) {
          field_.append(reader_.Text());
        }
        break;
      case XmlNode::EndElement:
        if (depth_ == fieldDepth_) {
          // Leave clears inCoordinates_, so it is noted first.
          const bool coordinates = inCoordinates_;
          Leave();
          if (!coordinates) return ReadTuple(Tuple::Coord, field_, point);
          // The last tuple often has no blank after it and is still waiting in carry_. In "8,47
          // 9,48" the first tuple comes from NextCoordinatesTuple, and "9,48" comes out here at
          // the end tag.
          if (!carry_.empty()) {
            tuple_.swap(carry_);
            carry_.clear();
            return ReadTuple(Tuple::Coordinates, tuple_, point);
          }
        } else {
          Leave();
        }
        break;
      case XmlNode::End:
        return SourceRead::End;
    }
  }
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
  const bool gx = uri == kGx;
  // Counted before the Placemark test, because Whens counts each gx:Track wherever it stands.
  // Counting only those inside Placemarks would pair coordinates with the times of another track.
  if (gx && name == "Track") ++gxTracks_;
  if (placemarkDepth_ == 0) {
    if (name == "Placemark" && IsKmlNamespace(uri)) {
      placemarkDepth_ = depth_;
      placemarkCounted_ = false;
    }
    return;
  }
  const bool kml = IsKmlNamespace(uri);
  if (gxTrackDepth_ == 0 && lineDepth_ == 0 &&
      ((gx && name == "Track") || (kml && name == "LineString"))) {
    // A Placemark with several geometries is one track: two LineStrings in it raise tracks_ once.
    if (!placemarkCounted_) {
      placemarkCounted_ = true;
      ++tracks_;
    }
    (gx ? gxTrackDepth_ : lineDepth_) = depth_;
    // Makes the next <gx:coord> move the times on to this track.
    whensBegun_ = false;
  } else if (gx && name == "coord" && gxTrackDepth_ > 0 && depth_ == gxTrackDepth_ + 1) {
    fieldDepth_ = depth_;
    field_.clear();
  } else if (kml && name == "coordinates" && lineDepth_ > 0 && depth_ == lineDepth_ + 1) {
    fieldDepth_ = depth_;
    inCoordinates_ = true;
    piece_ = {};
    carry_.clear();
  }
}

// Undoes Enter. The marks are compared with the depth of the element being closed, so depth_ is
// lowered last.
void KmlSource::Leave() {
  if (depth_ == fieldDepth_) {
    fieldDepth_ = 0;
    inCoordinates_ = false;
    piece_ = {};
  }
  if (depth_ == gxTrackDepth_) gxTrackDepth_ = 0;
  if (depth_ == lineDepth_) lineDepth_ = 0;
  if (depth_ == placemarkDepth_) placemarkDepth_ = 0;
  --depth_;
}

// Cuts the next blank-separated tuple out of piece_, joining one that is split between two texts.
// With "8,47 9," and then "48 10,49", the first text gives "8,47" and leaves "9," in carry_; the
// second adds "48", which gives "9,48", and "10,49" waits in carry_ in turn.
bool KmlSource::NextCoordinatesTuple() {
  if (!carry_.empty()) {
    // The tuple the last text ended in goes on while this one starts with no blank.
    size_t size = 0;
    while (size < piece_.size() && !IsBlank(piece_[size])) ++size;
    if (carry_.size() <= kMaxField) carry_.append(piece_.substr(0, size));
    piece_.remove_prefix(size);
    // The text ended before a blank came, so the tuple may go on and stays in carry_.
    if (piece_.empty()) return false;
    tuple_.swap(carry_);
    carry_.clear();
    return true;
  }
  while (!piece_.empty() && IsBlank(piece_.front())) piece_.remove_prefix(1);
  if (piece_.empty()) return false;
  size_t size = 0;
  while (size < piece_.size() && !IsBlank(piece_[size])) ++size;
  if (size == piece_.size()) {
    // One character more than the limit is kept, enough for ReadTuple to see that the tuple is too
    // long without storing all of it.
    carry_.assign(piece_.substr(0, kMaxField + 1));
    piece_ = {};
    return false;
  }
  tuple_.assign(piece_.substr(0, size));
  piece_.remove_prefix(size);
  return true;
}

SourceRead KmlSource::ReadTuple(Tuple kind, std::string_view text, TrackPoint& point) {
  if (text.size() > kMaxField) return SourceRead::NoPoint;
  const std::optional<TrackPoint> parsed = ParseTuple(text, kind == Tuple::Coord ? ' ' : ',');
  std::optional<std::string_view> when;
  if (kind == Tuple::Coord) {
    // The times are paired with the coordinates in order, whether the point is usable or not.
    if (!whens_) whens_ = std::make_unique<Whens>(path_);
    if (!whensBegun_) {
      whens_->Begin(gxTracks_);
      whensBegun_ = true;
    }
    when = whens_->Next();
  }
  if (!parsed) return SourceRead::NoPoint;
  point = *parsed;
  // A coordinate without a <when>, or with a blank one, is still a point, its time left at
  // kMissingField. A time that cannot be read makes the record unusable.
  if (when && !TrimXmlBlanks(*when).empty()) {
    const auto moment = ParseIsoMoment(*when);
    if (!moment) return SourceRead::NoPoint;
    point.time = moment->time;
  }
  return SourceRead::Point;
}

bool LooksLikeKml(std::string_view head) { return XmlRootName(head) == "kml"; }
