// KML read as a source of points: gx:Track times paired with their coordinates in order, however
// the two are laid out; LineString coordinates however the file's blocks cut them; a Placemark's
// track picked by its number; unusable tuples skipped and counted.
#include "formats/KmlSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/XmlText.h"
#include "tests/formats/ExpectedPoints.h"
#include "tests/formats/ReadAll.h"
#include "tests/formats/UnderWine.h"
#include "tests/support/Paths.h"
#include "tests/support/TempFiles.h"
#include "track/IsoTime.h"

namespace {

std::string Kml(const std::string& placemarks) {
  return "<?xml version='1.0'?>\n<kml xmlns='http://www.opengis.net/kml/2.2' "
         "xmlns:gx='http://www.google.com/kml/ext/2.2'><Document>\n" +
         placemarks + "</Document></kml>\n";
}

TrackPoint Untimed(double latitude, double longitude, double metres = kMissingField) {
  return Expected(latitude, longitude, metres, kMissingField);
}

// The source is opened with this very string, so the fault expected for a missing track can be
// built from it and compared whole.
const std::string kFixture = SourcePath("tests/formats/fixtures/tracks.kml");

// The altitudes are below zero, left out, and zero: an altitude of 0 must stay apart from
// kMissingField.
std::vector<TrackPoint> Drawn() {
  return {Untimed(-33.5, -70.25, -12), Untimed(-33.51, -70.26), Untimed(-33.52, -70.27, 0)};
}

// Pick 0 reads every track one after another, 1 to 3 read one alone, and 4 lies past the last and
// must give a fault and no points.
TEST(KmlSource, ReadsTracksAndLinesOfPlacemarksInDocumentOrderOrOnePickedTrack) {
  std::vector<TrackPoint> all = AlpineThree();
  for (const TrackPoint& point : Drawn()) all.push_back(point);
  for (const TrackPoint& point : {Untimed(1, 1), Untimed(2, 2), Untimed(3, 3)}) {
    all.push_back(point);
  }
  struct Case {
    int pick;
    std::vector<TrackPoint> points;
    std::string fault;
  } cases[] = {
      {0, all, ""},
      {1, AlpineThree(), ""},
      {2, Drawn(), ""},
      {3, {Untimed(1, 1), Untimed(2, 2), Untimed(3, 3)}, ""},
      {4, {}, kFixture + ": no track 4 (the file has 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("track " + std::to_string(c.pick));
    KmlSource source(kFixture, c.pick);
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.fault, c.fault);
    EXPECT_EQ(out.skipped, 0);
    ExpectPoints(out.points, c.points);
    // Asked after reading, since the answer depends on the points given. Pick 1 has times
    // throughout; pick 0 mixes in untimed lines, so it is false; pick 4 gave no point at all, and
    // with nothing untimed seen the answer stays true.
    EXPECT_EQ(source.HasTimes(), c.pick == 1 || c.points.empty());
  }
}

TEST(KmlSource, ReadsTheTrackAndTheLineGpsBabelWrites) {
  const std::string path = BesideThisProgram("gpsbabel-fixtures/track.kml");
  KmlSource track(path, 1);
  ReadOut out = ReadAll(track);
  EXPECT_EQ(out.fault, "");
  ExpectPoints(out.points, AlpineThree());
  KmlSource line(path, 2);
  out = ReadAll(line);
  EXPECT_EQ(out.fault, "");
  std::vector<TrackPoint> untimed = AlpineThree();
  for (TrackPoint& point : untimed) point.time = kMissingField;
  ExpectPoints(out.points, untimed);
  // Without a pick the line, the track's path drawn again, is passed over.
  KmlSource whole(path);
  out = ReadAll(whole);
  EXPECT_EQ(out.fault, "");
  EXPECT_EQ(out.skipped, 0);
  ExpectPoints(out.points, AlpineThree());
  EXPECT_TRUE(whole.HasTimes());
}

TEST(KmlSource, ReadsTheTrackOfKml23AndTimesLinesByTheirPlacemarksTimeSpan) {
  const std::string kml23 = "<?xml version='1.0'?>\n<kml xmlns='http://www.opengis.net/kml/2.3'>";
  const std::string span =
      "<TimeSpan><begin>2024-05-01T08:00:00Z</begin><end>2024-05-01T08:00:30Z</end></TimeSpan>";
  // Along a meridian the distance goes with the latitude: 0.01 then 0.02 degrees.
  const std::string line =
      "<LineString><coordinates>0,0 0,0.01,5 0,0.03</coordinates></LineString>";
  const std::vector<TrackPoint> timed = {Expected(0, 0, kMissingField, MayFirst2024(8, 0, 0)),
                                         Expected(0.01, 0, 5, MayFirst2024(8, 0, 10)),
                                         Expected(0.03, 0, kMissingField, MayFirst2024(8, 0, 30))};
  struct Case {
    const char* what;
    std::string text;
    std::vector<TrackPoint> points;
    std::string fault;  // after the file's name
  } cases[] = {
      {"KML 2.3's Track",
       kml23 + "<Placemark><Track><when>2024-05-01T08:00:00Z</when>"
               "<when>2024-05-01T08:00:05Z</when><coord>1 2 3</coord>"
               "<coord>1 2.5</coord></Track></Placemark></kml>",
       {Expected(2, 1, 3, MayFirst2024(8, 0, 0)),
        Expected(2.5, 1, kMissingField, MayFirst2024(8, 0, 5))},
       ""},
      {"a span over a line", Kml("<Placemark>" + span + line + "</Placemark>"), timed, ""},
      {"a span over two lines: the jump between them is no distance",
       Kml("<Placemark>" + span +
           "<MultiGeometry><LineString><coordinates>0,0 0,0.01,5</coordinates></LineString>"
           "<LineString><coordinates>5,0.01 5,0.03</coordinates></LineString></MultiGeometry>"
           "</Placemark>"),
       {timed[0], timed[1], Expected(0.01, 5, kMissingField, MayFirst2024(8, 0, 10)),
        Expected(0.03, 5, kMissingField, MayFirst2024(8, 0, 30))},
       ""},
      {"a span of a folder is not the Placemark's",
       Kml("<Folder>" + span + "<Placemark>" + line + "</Placemark></Folder>"),
       {Untimed(0, 0), Untimed(0.01, 0, 5), Untimed(0.03, 0)},
       ""},
      {"a line other than the track's is read beside it",
       Kml("<Placemark><gx:Track><when>2024-05-01T08:00:00Z</when><gx:coord>0 0</gx:coord>"
           "</gx:Track></Placemark><Placemark>" +
           line + "</Placemark>"),
       {Expected(0, 0, kMissingField, MayFirst2024(8, 0, 0)), Untimed(0, 0), Untimed(0.01, 0, 5),
        Untimed(0.03, 0)},
       ""},
      {"a span that ends before it begins",
       Kml("<Placemark><TimeSpan><begin>2024-05-01T09:00:00Z</begin><end>2024-05-01T08:00:00Z"
           "</end></TimeSpan>" +
           line + "</Placemark>"),
       {},
       ":3:"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".kml");
    KmlSource source(file.Path());
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.fault.substr(0, file.Path().size() + c.fault.size()),
              c.fault.empty() ? "" : file.Path() + c.fault)
        << out.fault;
    ExpectPoints(out.points, c.points);
  }
}

TEST(KmlSource, PairsTimesWithCoordinatesInOrderHoweverTheyAreLaidOut) {
  const std::string when = "<when>2024-05-01T08:00:0";
  const std::string coord = "<gx:coord>1 ";
  struct Case {
    const char* what;
    std::string placemarks;
    std::vector<TrackPoint> points;
  } cases[] = {
      {"interleaved",
       "<Placemark><gx:Track>" + when + "0Z</when><gx:coord>1 1 1</gx:coord>" + when +
           "5Z</when><gx:coord>2 2</gx:coord></gx:Track></Placemark>",
       {Expected(1, 1, 1, MayFirst2024(8, 0, 0)),
        Expected(2, 2, kMissingField, MayFirst2024(8, 0, 5))}},
      {"more coordinates than times",
       "<Placemark><gx:Track>" + when +
           "1Z</when><gx:coord>1 1</gx:coord>"
           "<gx:coord>2 2</gx:coord></gx:Track></Placemark>",
       {Expected(1, 1, kMissingField, MayFirst2024(8, 0, 1)), Untimed(2, 2)}},
      {"more times than coordinates, then a second track of its own times",
       "<Placemark><gx:MultiTrack><gx:Track>" + when + "1Z</when>" + when +
           "2Z</when><gx:coord>1 1</gx:coord></gx:Track>"
           "<gx:Track>" +
           when +
           "3Z</when><gx:coord>2 2</gx:coord></gx:Track>"
           "</gx:MultiTrack></Placemark>",
       {Expected(1, 1, kMissingField, MayFirst2024(8, 0, 1)),
        Expected(2, 2, kMissingField, MayFirst2024(8, 0, 3))}},
      {"a Track inside the track: its times are its own, and the next track's its own",
       "<Placemark><gx:Track>" + when + "1Z</when><gx:Track>" + when +
           "5Z</when><gx:coord>9 9</gx:coord></gx:Track>" + when +
           "2Z</when><gx:coord>1 1</gx:coord><gx:coord>2 2</gx:coord></gx:Track></Placemark>"
           "<Placemark><gx:Track>" +
           when + "7Z</when><gx:coord>3 3</gx:coord></gx:Track></Placemark>",
       {Expected(1, 1, kMissingField, MayFirst2024(8, 0, 1)),
        Expected(2, 2, kMissingField, MayFirst2024(8, 0, 2)),
        Expected(3, 3, kMissingField, MayFirst2024(8, 0, 7))}},
      {"a gx:Track outside a Placemark is not read but still counted in pairing",
       "<gx:Track>" + when +
           "1Z</when><gx:coord>9 9</gx:coord></gx:Track>"
           "<Placemark><gx:Track>" +
           when + "4Z</when><gx:coord>1 1</gx:coord></gx:Track></Placemark>",
       {Expected(1, 1, kMissingField, MayFirst2024(8, 0, 4))}},
  };
  for (const Case& c : cases) {
    TempFile file(Kml(c.placemarks), ".kml");
    // The times kept as they come, and none kept: all from the second reader.
    for (const size_t whenWords : {kKmlWhenWordsKept, size_t{0}}) {
      SCOPED_TRACE(std::string(c.what) + ", words kept " + std::to_string(whenWords));
      KmlSource source(file.Path(), 0, whenWords);
      const ReadOut out = ReadAll(source);
      EXPECT_EQ(out.fault, "");
      ExpectPoints(out.points, c.points);
    }
  }
}

// The times a Track gives first are kept until its coordinates take them, up to a bound; past
// it, or when they come after the coordinates, a second reader pairs them. Either way each
// coordinate gets the very day number its text gives.
TEST(KmlSource, GivesEveryTrackTimeExactlyWhetherKeptOrReadAgain) {
  const std::vector<std::string> whens = {
      "2024-05-01T08:00:00Z",
      "2024-05-01T08:00:01Z",
      "2024-05-01T08:00:01.5Z",
      "2024-05-01T08:00:01.123Z",
      "2024-05-01T08:00:01.1234Z",
      "2024-05-01T08:00:00.999Z",  // back in time
      "2024-05-01T10:00:00+02:00",
      "2024-05-01T07:30:00-0030",
      "",
      "never",
      " 2024-05-01T08:00:02Z ",
      "\n2024-05-01T08:00:03Z",  // no time: a line break
      "2024-07-01T08:00:04Z",
      "1850-01-01T00:00:00Z",  // far apart, before day 0
      "9999-12-31T23:59:59.999Z",
      "2024-05-01T08:00:05",
      "2024-05-01T13:00:06+05",
      "2024-05-01T13:00:07.25+05",  // a zone kept on
      "2024-05-01T09:00:08+0100",
      "2024-05-01T08:00:09+00:00",
      "2024-05-01T08:00:10-00:00 ",
      "2024-05-01T08:00:11+5",  // no time: half a zone
  };
  std::string whenTags, coordTags;
  std::vector<std::string> interleaved;
  std::vector<TrackPoint> want;
  for (size_t i = 0; i < whens.size(); ++i) {
    const std::string& text = whens[i];
    const std::string when = "<when>" + text + "</when>";
    const std::string coord = "<gx:coord>" + std::to_string(i) + " 1</gx:coord>";
    whenTags += when;
    coordTags += coord;
    interleaved.push_back(when + coord);
    if (TrimXmlBlanks(text).empty()) {
      want.push_back(Untimed(1, static_cast<double>(i)));
    } else if (const auto moment = ParseIsoMoment(text)) {
      want.push_back(Expected(1, static_cast<double>(i), kMissingField, moment->time));
    }
  }
  std::string mixed;
  for (const std::string& pair : interleaved) mixed += pair;
  struct Layout {
    const char* what;
    std::string track;
  } layouts[] = {
      {"times first", whenTags + coordTags},
      {"coordinates first", coordTags + whenTags},
      {"interleaved", mixed},
  };
  const size_t bounds[] = {kKmlWhenWordsKept, 0, 10};
  for (const Layout& layout : layouts) {
    // A second Track after it, of the same times, read after the first.
    TempFile file(Kml("<Placemark><gx:Track>" + layout.track +
                      "</gx:Track></Placemark>"
                      "<Placemark><gx:Track>" +
                      whenTags + coordTags + "</gx:Track></Placemark>"),
                  ".kml");
    for (const size_t bound : bounds) {
      SCOPED_TRACE(std::string(layout.what) + ", words kept " + std::to_string(bound));
      KmlSource source(file.Path(), 0, bound);
      const ReadOut out = ReadAll(source);
      EXPECT_EQ(out.fault, "");
      EXPECT_EQ(out.skipped, 2 * static_cast<int>(whens.size() - want.size()));
      ASSERT_EQ(out.points.size(), 2 * want.size());
      for (size_t i = 0; i < out.points.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_EQ(out.points[i].longitude, want[i % want.size()].longitude);
        EXPECT_EQ(out.points[i].time, want[i % want.size()].time);  // to the bit
      }
    }
  }
}

TEST(KmlSource, ReadsCoordinatesCutAnywhereByTheBlocksOfTheFile) {
  // Tuples of varied length and blanks, so that the reader's blocks end at every kind of place.
  std::string coordinates;
  std::vector<TrackPoint> points;
  for (int i = 0; i < 30000; ++i) {
    // Latitude runs from -45 to 44.95 and longitude from -90 to 89.95, so no tuple is out of range
    // and none may be skipped.
    const double latitude = (i % 1800) / 20.0 - 45, longitude = (i % 3600) / 20.0 - 90;
    std::string tuple = std::to_string(longitude) + "," + std::to_string(latitude);
    const bool altitude = i % 3 == 0;
    if (altitude) tuple += "," + std::to_string(i % 500);
    coordinates += tuple + (i % 7 == 0 ? "\n  " : " ");
    // Six decimals are written to the file, so the expected value is read back from that same
    // text; the computed double could differ from it in the last bits.
    points.push_back(Untimed(std::stod(std::to_string(latitude)),
                             std::stod(std::to_string(longitude)),
                             altitude ? i % 500 : kMissingField));
  }
  TempFile file(Kml("<Placemark><LineString><coordinates>" + coordinates +
                    "</coordinates></LineString></Placemark>"),
                ".kml");
  KmlSource source(file.Path());
  const ReadOut out = ReadAll(source);
  EXPECT_EQ(out.fault, "");
  EXPECT_EQ(out.skipped, 0);
  ExpectPoints(out.points, points);
}

TEST(KmlSource, SkipsAndCountsTuplesThatCannotBeUsed) {
  TempFile file(Kml("<Placemark><LineString><coordinates>1,2 1,2,x 200,1 1,91 1 1,2,3,4 a,b "
                    ",1 1,,2 3,4</coordinates></LineString></Placemark>"
                    "<Placemark><gx:Track><when>never</when><when>2024-05-01T08:00:00Z</when>"
                    "<gx:coord>5 6</gx:coord><gx:coord>5</gx:coord></gx:Track></Placemark>"),
                ".kml");
  KmlSource source(file.Path());
  const ReadOut out = ReadAll(source);
  EXPECT_EQ(out.fault, "");
  // Eight tuples of the line fail: a bad altitude, longitude 200, latitude 91, a lone number, four
  // numbers, letters, and two with an empty part. In the track, 5 6 is paired with the unreadable
  // time and a lone 5 has no latitude, which makes ten.
  EXPECT_EQ(out.skipped, 10);
  // The source's own count must agree with the NoPoint answers that ReadAll counted.
  EXPECT_EQ(source.SkippedPoints(), 10);
  ExpectPoints(out.points, {Untimed(2, 1), Untimed(4, 3)});
}

TEST(KmlSource, SaysWhenTheFileIsNotKmlHasNoTrackOrIsMalformed) {
  struct Case {
    std::string text;
    std::string fault;  // after the file's name
    // Points given before the fault: the malformed file still yields its two good ones, as reading
    // goes on until the error is met.
    size_t points;
  } cases[] = {
      {Kml("<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>"),
       ": no track: no gx:Track or LineString in a Placemark", 0},
      {"<gpx/>", ":1:", 0},
      {Kml("<Placemark><LineString><coordinates>1,2 3,4</coordinates></LineString>\n"
           "</Placemark>\n<Placemark></Document>"),
       ":5:", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TempFile file(c.text, ".kml");
    KmlSource source(file.Path());
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.points.size(), c.points);
    EXPECT_EQ(out.fault.substr(0, file.Path().size() + c.fault.size()), file.Path() + c.fault)
        << out.fault;
  }
  // A missing file fails in the constructor, whereas bad contents show up only when Next is
  // called.
  EXPECT_THROW(KmlSource("no such track.kml"), EInOutError);
}

TEST(KmlSource, SaysWhatItFoundWhenItHasNothingToReplayOrIsCutShort) {
  struct Case {
    const char* what;
    std::string text;
    std::string fault;  // after the file's name
    size_t points = 0;
  } cases[] = {
      {"points only",
       Kml("<Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>\n"
           "<Placemark><Point><coordinates>3,4</coordinates></Point></Placemark>"),
       ": no track: no gx:Track or LineString in a Placemark; 2 Points"},
      {"no coordinate that can be used",
       Kml("<Placemark><LineString><coordinates>1,91 nan,1 1,2,x</coordinates></LineString>"
           "</Placemark>"),
       ": no point in 3 coordinates: 2 had no usable position, 1 an altitude or a time that "
       "cannot be read"},
      {"empty", "\n", ": the file is empty"},
      {"cut short",
       Kml("<Placemark><LineString><coordinates>1,2 3,4</coordinates></LineString></Placemark>")
           .substr(0, 200),
       ":3:", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFile file(c.text, ".kml");
    KmlSource source(file.Path());
    const ReadOut out = ReadAll(source);
    EXPECT_EQ(out.points.size(), c.points);
    if (c.fault.back() == ':') {
      // Where the parser places the end of the input is its own: Wine's XmlLite may place it at
      // the element left open.
      if (!UnderWine()) {
        EXPECT_EQ(out.fault.substr(0, file.Path().size() + c.fault.size()), file.Path() + c.fault);
      }
      EXPECT_NE(out.fault.find("the file ends before its <kml> element does: it is cut short"),
                std::string::npos)
          << out.fault;
    } else {
      EXPECT_EQ(out.fault, file.Path() + c.fault);
    }
  }
}

// Placemarks of a Point and a TimeStamp, one after the other, are a track, as GPSBabel writes a
// track's points by default; the line after them that repeats them is passed over. Points
// without times, or of a Placemark that holds a line, are no part of it.
TEST(KmlSource, ReadsPlacemarksOfTimedPointsAsATrack) {
  const auto timed = [](const char* at, const char* when) {
    return std::string("<Placemark><TimeStamp><when>") + when + "</when></TimeStamp><Point>" +
           "<coordinates>" + at + "</coordinates></Point></Placemark>";
  };
  TempFile file(
      Kml("<Folder>" + timed("8.5,47.1,100", "2024-06-15T08:00:00Z") +
          timed("8.6,47.2", "2024-06-15T08:00:10Z") + timed("8.7,47.3", "2024-06-15T08:00:20Z") +
          "</Folder><Placemark><Point><coordinates>1,2</coordinates></Point></Placemark>"
          "<Placemark><LineString><coordinates>8.5,47.1 8.6,47.2 8.7,47.3</coordinates>"
          "</LineString></Placemark>"),
      ".kml");
  KmlSource source(file.Path());
  const ReadOut out = ReadAll(source);
  ASSERT_EQ(out.fault, "");
  ASSERT_EQ(out.points.size(), 3u);
  EXPECT_DOUBLE_EQ(out.points[0].latitude, 47.1);
  EXPECT_NEAR(out.points[0].altitude, 100 / 0.3048, 1e-9);
  EXPECT_EQ(out.points[1].altitude, kMissingField);
  EXPECT_NEAR((out.points[2].time - out.points[0].time) * 86400, 20, 1e-6);
  // Picked by number, the timed Points are the first track, the line the second.
  KmlSource second(file.Path(), 2);
  const ReadOut line = ReadAll(second);
  EXPECT_EQ(line.points.size(), 3u);
  EXPECT_EQ(line.points[0].time, kMissingField);

  // Beside a Track, timed Points are marks: the Track alone is replayed.
  TempFile marks(Kml(timed("1,2", "2024-06-15T07:00:00Z") +
                     "<Placemark><gx:Track><when>2024-06-15T08:00:00Z</when>"
                     "<gx:coord>8.5 47.1 0</gx:coord></gx:Track></Placemark>"),
                 ".kml");
  KmlSource beside(marks.Path());
  const ReadOut tracked = ReadAll(beside);
  ASSERT_EQ(tracked.points.size(), 1u);
  EXPECT_DOUBLE_EQ(tracked.points[0].latitude, 47.1);
}

// The texts stop after the root's start tag, so that much must be enough to decide. A namespace
// prefix is allowed, but the rest of the name must match whole: "kmlx" is refused.
TEST(KmlSource, KnowsKmlByItsRootElement) {
  EXPECT_TRUE(LooksLikeKml("<?xml version='1.0'?>\n<kml xmlns='http://www.opengis.net/kml/2.2'>"));
  EXPECT_TRUE(LooksLikeKml("<kml:kml xmlns:kml='http://www.opengis.net/kml/2.2'>"));
  EXPECT_FALSE(LooksLikeKml("<gpx>"));
  EXPECT_FALSE(LooksLikeKml("<kmlx>"));
}

}  // namespace
