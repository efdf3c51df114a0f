#pragma once
// A KML 2.2 file as a source of points: the gx:Track (a <when> time for each <gx:coord>
// "lon lat alt", paired in order) and LineString (<coordinates> "lon,lat[,alt]" tuples, no times)
// geometries of its Placemarks, in document order. A Placemark that holds such geometries is a
// track; one can be picked by its number. Altitudes are turned into feet, times (UTC) into day
// numbers; what is missing is kMissingField.
#include <memory>
#include <string>
#include <string_view>

#include "formats/ReadAheadSource.h"
#include "platform/XmlReader.h"

class KmlSource : public ReadAheadSource {
 public:
  // Opens the file, raising EInOutError when it cannot. `track` (from 1) picks one Placemark's
  // track; 0 reads them all. What is wrong with the file comes from Next in its turn, after the
  // points before it, as GpxSource tells.
  explicit KmlSource(const std::string& path, int track = 0);
  ~KmlSource() override;

 protected:
  SourceRead ReadRecord(TrackPoint& point) override;

 private:
  class Whens;
  enum class Tuple { Coord, Coordinates };

  // The next point of the geometries, of whichever track.
  SourceRead NextPoint(TrackPoint& point);
  void Enter();
  void Leave();
  // The next tuple of a LineString's <coordinates> from the current text; false when the text is
  // used up (a tuple it ends in may go on in the next text).
  bool NextCoordinatesTuple();
  SourceRead ReadTuple(Tuple kind, std::string_view text, TrackPoint& point);

  std::string path_;
  int pick_;
  XmlReader reader_;
  std::unique_ptr<Whens> whens_;  // opened at the first gx:Track
  int depth_ = 0;
  int placemarkDepth_ = 0;  // 0: outside a Placemark
  bool placemarkCounted_ = false;
  int tracks_ = 0;              // Placemarks with a track or line so far
  int gxTrackDepth_ = 0;        // of the gx:Track being read, 0 for none
  int gxTracks_ = 0;            // every gx:Track of the file so far
  bool whensBegun_ = false;     // for the current gx:Track
  int lineDepth_ = 0;           // of the LineString being read
  int fieldDepth_ = 0;          // of the <gx:coord> or <coordinates> being read
  bool inCoordinates_ = false;  // the field is a <coordinates>
  std::string field_;           // a <gx:coord>'s text
  std::string_view piece_;      // what is left of the current text of a <coordinates>
  std::string carry_;           // a tuple that the last text ended in
  std::string tuple_;
  bool wantedSeen_ = false;
  bool done_ = false;
};

// Whether the first bytes of a file (up to 4 KiB) look like KML: a root element named kml.
bool LooksLikeKml(std::string_view head);
