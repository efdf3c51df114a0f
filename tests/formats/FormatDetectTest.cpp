// The format of a file told from its first bytes and its name, and the names --format takes.
#include "formats/FormatDetect.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"

namespace {

// `text` (ASCII) as a Windows tool saves it in UTF-16, with the byte-order mark.
std::string Utf16(const std::string& text, bool littleEndFirst) {
  std::string bytes = littleEndFirst ? "\xFF\xFE" : "\xFE\xFF";
  for (const char c : text) {
    bytes += littleEndFirst ? std::string{c, '\0'} : std::string{'\0', c};
  }
  return bytes;
}

// A track file as the program's tests and users write it: six header lines, then points.
const std::string kTrackFile =
    "Fault track\r\nWGS 84\r\nAltitude is in feet\r\nName\r\nNote\r\nFields\r\n"
    "47.100000,8.500000,0,1500,45000.5\r\n47.101000,8.501000,0,1501,45000.500694\r\n";

TEST(FormatDetect, TellsEachFormatFromItsFirstBytes) {
  struct Case {
    std::string head;
    std::optional<TrackFormat> format;
    std::string name = "track";
  };
  const std::string csv = "lat,lon,ele,time\r\n47,8,100,2024-05-01T10:00:00Z\r\n";
  const std::string nmea = "$GPRMC,120000,A,4706.000,N,00830.000,E,,,010524,,*00\r\n";
  const Case cases[] = {
      {"<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"x\">", TrackFormat::Gpx},
      {"\xEF\xBB\xBF<gpx>", TrackFormat::Gpx},
      {"<?xml version='1.0'?><!-- made by <hand> --><?pi x?>\r\n<!DOCTYPE gpx>\n<gpx/>",
       TrackFormat::Gpx},
      {"<!DOCTYPE kml [ <!ENTITY a \"b\"> ]><kml xmlns=\"http://www.opengis.net/kml/2.2\">",
       TrackFormat::Kml},
      {"<?xml version=\"1.0\"?><kml:kml xmlns:kml=\"http://www.opengis.net/kml/2.2\">",
       TrackFormat::Kml},
      {"<?xml version=\"1.0\"?><gpxx>", std::nullopt},
      {"<?xml version=\"1.0\"?><!-- unclosed comment", std::nullopt},
      {"  \r\n{\"type\": \"FeatureCollection\"", TrackFormat::GeoJson},
      {nmea, TrackFormat::Nmea},
      {"# gpsfake log\n\n!AIVDM,1,1,,B,15M67FC000G?ufbE`FepT@3n00Sa,0*5C\n", TrackFormat::Nmea},
      {"$PGRME,15.0,M", TrackFormat::Nmea},
      {"$GP\n", std::nullopt},
      {csv, TrackFormat::Csv},
      {"No;Latitude;Longitude\n", TrackFormat::Csv},
      {"\"time\"\t\"LAT\"\t\"lng\"", TrackFormat::Csv},
      // A CSV of grid coordinates has no position the program could send.
      {"Easting,Northing,Elevation\r\n512345.1,6123456.2,100\r\n", std::nullopt},
      {"latitude,height\n", std::nullopt},
      // Binary messages of a protocol that is not NMEA 0183.
      {std::string("\xB5\x62\x01\x07\x5C\x00\x10\x2C\x00\x00", 10) + "\r\n,941.2,\r\n",
       std::nullopt, "capture.ubx"},
      {"", std::nullopt},
      {std::string(5000, ' ') + "{", std::nullopt},  // beyond the first 4 KiB
      // Saved in UTF-16, as Windows tools save logs: told from the decoded text.
      {Utf16(csv, true), TrackFormat::Csv},
      {Utf16(csv, false), TrackFormat::Csv},
      {Utf16(nmea, true), TrackFormat::Nmea},
      {Utf16(nmea, false), TrackFormat::Nmea},
      {Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?><gpx>", true), TrackFormat::Gpx},
      {Utf16("{\"type\": \"Feature\"", false), TrackFormat::GeoJson},
      {Utf16(kTrackFile, true), TrackFormat::Plt},
      {Utf16("Easting,Northing\r\n", true), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.head.substr(0, 80));
    EXPECT_EQ(DetectFormat(c.head, c.name), c.format);
  }
}

TEST(FormatDetect, TakesTheTrackFormatByItsExtensionOrItsShapeOnly) {
  struct Case {
    std::string head;
    std::string name;
    std::optional<TrackFormat> format;
  };
  std::string cutOff = kTrackFile;
  while (cutOff.size() < kFormatHeadBytes) cutOff += "47.100000,8.500000,0,1500,45000.5\r\n";
  cutOff = cutOff.substr(0, kFormatHeadBytes - 3) + "x,y";  // the head ends inside a line
  const Case cases[] = {
      // By the extension, in any case, whatever the content.
      {"", "empty.plt", TrackFormat::Plt},
      {"just words", "C:\\Tracks\\RIDE.PLT", TrackFormat::Plt},
      {"\xB5\x62\x01\x07", "odd.Plt", TrackFormat::Plt},
      {"just words", "ride.plt.txt", std::nullopt},
      // By the shape.
      {kTrackFile, "-", TrackFormat::Plt},
      {"OziExplorer Track Point File Version 2.1\r\nWGS 84\r\n", "track", TrackFormat::Plt},
      {"a\rb\rc\rd\re\rf\r 1.965000 N, 179.610000,0, 31000 ft ,46025.91666667\r", "track",
       TrackFormat::Plt},
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n-34.6,-58.38,0,24.7,0,120326,100000", "track",
       TrackFormat::Plt},
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n\r\n,,\r\n47.1,8.5\r\n", "track", TrackFormat::Plt},
      {cutOff, "track", TrackFormat::Plt},
      // Not the shape: no point after the header, a position out of range, a field that is no
      // number, lines that end in LF alone (one line to the track file's reader), control bytes.
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n", "track", std::nullopt},
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n47.1,941.2,0\r\n", "track", std::nullopt},
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n95.0,8.5,0\r\n", "track", std::nullopt},
      {"a\r\nb\r\nc\r\nd\r\ne\r\nf\r\n47.1,8.5\r\nGPS,8.5\r\n", "track", std::nullopt},
      {"a\nb\nc\nd\ne\nf\n47.1,8.5\n", "track", std::nullopt},
      {"a\r\nb\x01\r\nc\r\nd\r\ne\r\nf\r\n47.1,8.5\r\n", "track", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + ": " + c.head.substr(0, 80));
    EXPECT_EQ(DetectFormat(c.head, c.name), c.format);
  }
}

TEST(FormatDetect, EveryTrackFileOfTheSamplesIsATrackFileByItsShapeAlone) {
  for (const char* name : {"alpine-ride.plt", "harbour-walk-south-west.plt", "pacific-hop.plt"}) {
    const std::string bytes = ReadFileBytes(SourcePath(std::string("samples/") + name));
    EXPECT_EQ(DetectFormat(std::string_view(bytes).substr(0, kFormatHeadBytes), "-"),
              TrackFormat::Plt)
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
