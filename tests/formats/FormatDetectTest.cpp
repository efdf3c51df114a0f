// The format of a file told from its first bytes, and the names --format takes.
#include "formats/FormatDetect.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"

namespace {

// Checks the two ways to a TrackFormat: DetectFormat, from the first bytes of a file, and
// FormatNamed, from a name. Plt is also the answer for a head that fits no other format, so the
// table holds near misses that must fall back to it. An unknown name, in contrast, gives no format
// at all.
TEST(FormatDetect, TellsEachFormatFromItsFirstBytes) {
  struct Case {
    std::string head;
    TrackFormat format;
  };
  // An XML head is judged by its root element, after any declaration, comment, processing
  // instruction and DOCTYPE; the <hand> inside a comment must not pass for the root, nor gpxx for
  // gpx. A CSV header needs both a latitude and a longitude, so "latitude,height" falls back to
  // Plt.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\">", TrackFormat::Gpx},
      {"\xEF\xBB\xBF<gpx>", TrackFormat::Gpx},
      {"<?xml version='1.0'?><!-- made by <hand> --><?pi x?>\r\n<!DOCTYPE gpx>\n<gpx/>",
       TrackFormat::Gpx},
      {"<!DOCTYPE kml [ <!ENTITY a \"b\"> ]><kml xmlns=\"http://www.opengis.net/kml/2.2\">",
       TrackFormat::Kml},
      {"<?xml version=\"1.0\"?><kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\">",
       TrackFormat::Kml},
      {"<?xml version=\"1.0\"?><gpxx>", TrackFormat::Plt},
      {"<?xml version=\"1.0\"?><!-- unclosed comment", TrackFormat::Plt},
      {"  \r\n{\"type\": \"FeatureCollection\"", TrackFormat::GeoJson},
      {"$GPRMC,120000,A,4706.000,N,00830.000,E,,,010524,,*00\r\n", TrackFormat::Nmea},
      {"# gpsfake log\n\n!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C\n", TrackFormat::Nmea},
      {"$PGRME,15.0,M", TrackFormat::Nmea},
      {"$GP\n", TrackFormat::Plt},
      {"lat,lon,ele,time\n47,8,100,2024-05-01T10:00:00Z\n", TrackFormat::Csv},
      {"No;Latitude;Longitude\n", TrackFormat::Csv},
      {"\"time\"\t\"LAT\"\t\"lng\"", TrackFormat::Csv},
      {"latitude,height\n", TrackFormat::Plt},
      {"OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n", TrackFormat::Plt},
      {"", TrackFormat::Plt},
      {std::string(5000, ' ') + "{", TrackFormat::Plt},  // beyond the first 4 KiB
  };
  for (const Case& c : cases) {
    // Cut short because one head is 5001 characters long.
    SCOPED_TRACE(c.head.substr(0, 80));
    EXPECT_EQ(DetectFormat(c.head), c.format);
  }
}

TEST(FormatDetect, EveryTrackFileOfTheSamplesIsATrackFile) {
  for (const char* name : {"alpine-ride.plt", "harbour-walk-south-west.plt", "pacific-hop.plt"}) {
    const std::string bytes = ReadFileBytes(SourcePath(std::string("samples/") + name));
    // Plt being the fallback, this shows that no sample is mistaken for another format.
    EXPECT_EQ(DetectFormat(std::string_view(bytes).substr(0, kFormatHeadBytes)), TrackFormat::Plt)
        << name;
  }
}

TEST(FormatDetect, NamesTheFormatsInAnyCase) {
  EXPECT_EQ(FormatNamed("plt"), TrackFormat::Plt);
  EXPECT_EQ(FormatNamed("GPX"), TrackFormat::Gpx);
  EXPECT_EQ(FormatNamed("kml"), TrackFormat::Kml);
  EXPECT_EQ(FormatNamed("GeoJSON"), TrackFormat::GeoJson);
  EXPECT_EQ(FormatNamed("csv"), TrackFormat::Csv);
  EXPECT_EQ(FormatNamed("Nmea"), TrackFormat::Nmea);
  // Only the full name GeoJSON is taken, and an empty name is unknown as well.
  EXPECT_EQ(FormatNamed("json"), std::nullopt);
  EXPECT_EQ(FormatNamed(""), std::nullopt);
}

}  // namespace
