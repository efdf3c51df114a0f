// The table of input formats: the texts made of its rows, the names --format takes, and which
// format wins where two formats' tests would both take a file.
#include "formats/InputFormats.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "formats/FormatDetect.h"

namespace {

TEST(InputFormats, ListsTheFormatsInEveryTextAsTheyAreWritten) {
  struct Case {
    const char* what;
    std::string made;
    std::string written;
  };
  const Case cases[] = {
      {"--format's names in the help", FormatNamesInHelp(), "plt|gpx|kml|geojson|csv|nmea"},
      {"--format's names for a bad value", FormatNamesInMessage(),
       "plt, gpx, kml, geojson, csv or nmea"},
      {"the help's description", FormatWordsInHelp(),
       "a .plt track file, GPX, KML, GeoJSON, CSV or an NMEA log"},
      {"a refused file", FormatsRefusedIn(), "GPX, KML, GeoJSON, CSV, NMEA log, .plt"},
      {"the file dialog", FormatsDialogFilter(),
       "Aqm Track Files|*.plt|All track files|*.plt;*.gpx;*.kml;*.geojson;*.json;*.csv;*.nmea;"
       "*.nma;*.log|GPX files|*.gpx|KML files|*.kml|GeoJSON files|*.geojson;*.json|CSV files|"
       "*.csv|NMEA logs|*.nmea;*.nma;*.log"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.made, c.written);
  }
}

TEST(InputFormats, EachFormatHasOneRowThatItsNameAndItsTurnPickAlone) {
  std::set<int> turns;
  std::set<TrackFormat> formats;
  for (const InputFormat& row : InputFormats()) {
    SCOPED_TRACE(std::string(row.name));
    EXPECT_TRUE(formats.insert(row.format).second);
    EXPECT_TRUE(turns.insert(row.turn).second) << "detection would depend on the rows' order";
    EXPECT_EQ(&InputFormatOf(row.format), &row);
    EXPECT_EQ(FormatNamed(row.name), row.format);
    EXPECT_EQ(row.open == nullptr, row.format == TrackFormat::Plt);
  }
  for (const TrackFormat format : {TrackFormat::Plt, TrackFormat::Gpx, TrackFormat::Kml,
                                   TrackFormat::GeoJson, TrackFormat::Csv, TrackFormat::Nmea}) {
    EXPECT_TRUE(formats.count(format)) << static_cast<int>(format);
  }
}

TEST(InputFormats, TheTimesOfTheFormatsThatDefineThemAsUtcAreUtc) {
  struct Case {
    TrackFormat format;
    bool utc;
  };
  const Case cases[] = {
      {TrackFormat::Plt, false},    {TrackFormat::Gpx, true},  {TrackFormat::Kml, true},
      {TrackFormat::GeoJson, true}, {TrackFormat::Csv, false}, {TrackFormat::Nmea, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(InputFormatOf(c.format).name));
    EXPECT_EQ(FormatTimesAreUtc(c.format), c.utc);
  }
}

TEST(InputFormats, WhereTwoFormatsWouldTakeAFileTheTighterTestWins) {
  struct Case {
    const char* why;
    std::string head;
    std::string name;
    TrackFormat format;
  };
  std::string csvOfNumbers = "lat,lon\r\n";
  for (int i = 0; i < 8; ++i) csvOfNumbers += "47.1,8.5\r\n";
  const Case cases[] = {
      {"an XML root over the track file's name", "<?xml version=\"1.0\"?><gpx>", "ride.plt",
       TrackFormat::Gpx},
      {"a JSON object over the track file's name", "{\"type\": \"Feature\"", "ride.PLT",
       TrackFormat::GeoJson},
      {"a log's checked sentences over a CSV header",
       "time,lat,lon,sentence\r\n"
       "12:00:00,47.1,8.5,$GPRMC,120000,A,4706.000,N,00830.000,E,,,010524,,*12\r\n",
       "log", TrackFormat::Nmea},
      {"a CSV header over the track file's shape", csvOfNumbers, "points", TrackFormat::Csv},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(DetectFormat(c.head, c.name), c.format);
  }
}

TEST(InputFormats, NamesMatchTheirPatternsInAnyCase) {
  struct Case {
    std::string name;
    const char* patterns;
    bool matches;
  };
  const Case cases[] = {
      {"ride.plt", "*.plt", true},
      {"C:\\T\\RIDE.PLT", "*.plt", true},
      {"ride.plt.txt", "*.plt", false},
      {"plt", "*.plt", false},
      {"a.JSON", "*.geojson;*.json", true},
      {"a.log", "*.nmea;*.nma;*.log", true},
      {"a.nmeax", "*.nmea;*.nma;*.log", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.patterns);
    EXPECT_EQ(NameMatches(c.name, c.patterns), c.matches);
  }
}

}  // namespace
