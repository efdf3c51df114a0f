#pragma once
// A KML file (2.2 and 2.3) as a source of points: the Track (gx:Track in 2.2, Track in 2.3: a
// <when> time for each <coord> "lon lat alt", paired in order) and LineString (<coordinates>
// "lon,lat[,alt]" tuples) geometries of its Placemarks, in document order. A Placemark that holds
// such geometries is a track; one can be picked by its number. Altitudes are turned into feet,
// times (UTC) into day numbers; what is missing is kMissingField.
//
// A LineString has no times of its own. Its Placemark's TimeSpan (<begin>, <end>, read before the
// line) gives them: from the span's beginning to its end, in proportion to the distance along the
// Placemark's lines. Without one, and with no track picked, lines whose points are those of a
// Track before them (as many, the same first and last, the same sum) are passed over: tools that
// write a timed track draw its path again as a line, after all the tracks.
//
// Placemarks of a Point that their TimeStamp times, one after the other, are a track too (one
// track for the --track count), as GPSBabel writes a track's points by default; a Placemark of
// any other kind ends it. In a file that holds a Track they stay marks: the Tracks are replayed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/ReadAheadSource.h"
#include "platform/XmlReader.h"

// How much of a Track's <when> times is kept in memory while its coordinates are waited for: in
// 4-byte words (a time a word when its seconds have at most 3 decimals, else 3).
inline constexpr size_t kKmlWhenWordsKept = size_t{5} << 18;

class KmlSource : public ReadAheadSource {
 public:
  // Opens the file, raising EInOutError when it cannot. `track` (from 1) picks one Placemark's
  // track; 0 reads them all. What is wrong with the file comes from Next in its turn, after the
  // points before it, as GpxSource tells; at the end "FILE: no point in N coordinates: ..." for
  // a track none of whose coordinates can be used. `whenWords` bounds the times kept of a Track
  // (kKmlWhenWordsKept); beyond it, or when the times come after their coordinates, a second
  // reader of the file pairs them.
  explicit KmlSource(const std::string& path, int track = 0, size_t whenWords = kKmlWhenWordsKept);
  ~KmlSource() override;

  std::string SkippedWhy() const override;

 protected:
  SourceRead ReadRecord(TrackPoint& point) override;

 private:
  class Whens;
  class KeptWhens;
  class Lengths;
  enum class Field { None, Coord, Coordinates, Begin, End, When, PointCoordinates };
  enum class Unusable { Position, Field };
  // The usable points of a track or of a Placemark's lines, told apart from others' in little
  // memory.
  struct Fingerprint {
    int64_t points = 0;
    double first[2] = {0, 0}, last[2] = {0, 0};
    double sum = 0;
    void Add(const TrackPoint& point);
    bool Matches(const Fingerprint& other) const;
  };

  // The next point of the geometries, of whichever track.
  SourceRead NextPoint(TrackPoint& point);
  XmlNode NextNode();
  // The time of the Track's next coordinate: kept, or from the second reader.
  void NextWhen(TrackPoint& point, bool& broken);
  void Enter();
  void EnterLine();
  void Leave();
  SourceRead ReadTuple(Field kind, std::string_view text, TrackPoint& point);
  // Times the point of a line its Placemark's TimeSpan covers.
  void TimeAlongLine(TrackPoint& point);
  // Whether the Placemark's lines are a Track's before them.
  bool RepeatsATrack(const Fingerprint& lines) const;
  void ReadSpanTime(std::optional<double>& time);
  // At the end of a Placemark: its Point, when its TimeStamp times it, as the next point of a
  // track of such Placemarks; false for any other Placemark.
  bool TimedPoint(SourceRead& read, TrackPoint& point);
  // A track of timed Points ends at a Placemark of any other kind.
  void EndTimedPoints();

  std::string path_;
  int pick_;
  XmlReader reader_;
  std::unique_ptr<Whens> whens_;      // opened at the first Track whose times are not all kept
  std::unique_ptr<KeptWhens> kept_;   // of the Track being read
  std::unique_ptr<Lengths> lengths_;  // opened at the first line a TimeSpan covers
  int depth_ = 0;
  int placemarkDepth_ = 0;  // 0: outside a Placemark
  int placemarks_ = 0;      // Placemarks so far
  bool placemarkCounted_ = false;
  bool pointCounted_ = false;
  int tracks_ = 0;                       // Placemarks with a track or line so far
  int pointPlacemarks_ = 0;              // Placemarks with a Point
  int trackDepth_ = 0;                   // of the Track being read, 0 for none
  int tracksInFile_ = 0;                 // every Track of the file so far
  Fingerprint track_;                    // of the Track being read
  std::vector<Fingerprint> tracksRead_;  // of the Tracks in Placemarks so far, up to a cap
  int trackOrdinal_ = 0;                 // its number among every Track of the file
  int64_t coords_ = 0;                   // its coordinates so far
  bool whensFromReader_ = false;         // its times come from the second reader
  bool whensKept_ = true;                // its <when> are kept as they come
  int whenDepth_ = 0;                    // of its <when> being read and kept
  std::string whenText_;
  int lineDepth_ = 0;        // of the LineString being read
  bool linePassed_ = false;  // its coordinates are not read
  int spanDepth_ = 0;        // of the Placemark's TimeSpan
  std::optional<double> spanBegin_, spanEnd_;
  bool lineTimed_ = false;            // the line being read has the span's times
  std::optional<double> lineMetres_;  // of the Placemark's lines, measured
  Fingerprint lines_;                 // their usable points
  double alongMetres_ = 0;            // so far
  int64_t alongPoints_ = 0;
  std::optional<TrackPoint> previousOnLine_;
  int stampDepth_ = 0;                   // of the Placemark's TimeStamp
  int pointDepth_ = 0;                   // of the Placemark's Point
  std::optional<double> stamp_;          // the TimeStamp's <when>
  std::optional<std::string> pointAt_;   // the Point's <coordinates>
  std::optional<bool> fileHoldsATrack_;  // asked at the first timed Point
  bool inTimedPoints_ = false;           // a track of timed Points is being read
  Fingerprint timedPoints_;              // its usable points
  int fieldDepth_ = 0;  // of the <coord>, <coordinates>, <begin>, <end> or <when> being read
  Field field_ = Field::None;
  std::string text_;  // a <coord>'s, <begin>'s or <end>'s text
  class Tuples;
  std::unique_ptr<Tuples> tuples_;  // of the <coordinates> being read
  std::string tuple_;
  Unusable unusable_ = Unusable::Position;                // why the last tuple answered NoPoint
  int64_t given_ = 0, noPosition_ = 0, brokenField_ = 0;  // of the tracks wanted
  bool wantedSeen_ = false;
  bool emptySaid_ = false;
  bool done_ = false;
};

// Whether the first bytes of a file (up to 4 KiB) look like KML: a root element named kml.
bool LooksLikeKml(std::string_view head);
