// The page's event texts: JSON that stays on one line, a fix's fields, the sky only with a GSV, a
// lost fix; and the reader of sentences that the page's fixes are held against (PageFixTest).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/web/SentenceFix.h"
#include "web/EventTexts.h"

namespace {

// "$" + body + "*" + its checksum.
std::string Sentence(const std::string& body) {
  // XOR of the bytes between "$" and "*", as NMEA 0183 defines it. The cast keeps a char above 127
  // from being sign-extended, so the sum stays within 0xFF and fits two hex digits.
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  char tail[8];
  std::snprintf(tail, sizeof tail, "*%02X", sum);
  return "$" + body + tail;
}

// Latitude is ddmm.mmmmm: 5907.40736 is 59 degrees and 7.40736 minutes, and 7.40736 / 60 =
// 0.123456, so 59.123456. Longitude has three digits of degrees.
const std::string kGga = Sentence("GPGGA,080017.00,5907.40736,N,01807.40736,E,1,08,1.0,12.0,M,,,,");
const std::string kRmc =
    Sentence("GPRMC,080017.00,A,5907.40736,N,01807.40736,E,5.2,123.4,150624,,,A");

TEST(RunEventText, EscapesWhatWouldBreakTheLineOrTheString) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"walk.txt", "\"walk.txt\""},
      {"a \"quoted\" name", "\"a \\\"quoted\\\" name\""},
      {"C:\\tracks\\walk.plt", "\"C:\\\\tracks\\\\walk.plt\""},
      {"two\nlines\r", "\"two\\nlines\\r\""},
      {std::string("nul\0tab\t", 8), "\"nul\\u0000tab\\t\""},
      {"Åre – Östersund", "\"Åre – Östersund\""},
      // No UTF-8: what a browser would show in its place.
      {"walk\xE9.plt", "\"walk\xEF\xBF\xBD.plt\""},
  };
  for (const Case& c : cases) {
    const std::string event = RunEventText({c.text, 0, "1x", "", ""});
    EXPECT_NE(event.find("{\"file\":" + c.json + ","), std::string::npos) << event;
    EXPECT_EQ(event.find('\n'), event.find("\ndata:")) << "one line of data";
  }
}

TEST(EventText, IsOneEventWithOneDataLine) {
  EXPECT_EQ(EventText("end", "{\"result\":\"finished\"}"),
            "event: end\ndata: {\"result\":\"finished\"}\n\n");
  EXPECT_EQ(EndEventText(false), "event: end\ndata: {\"result\":\"cancelled\"}\n\n");
}

TEST(RunEventText, CarriesTheRunAndTheTiles) {
  // The quote in the file name must come out escaped; the attribution's HTML entity stays as it
  // is.
  RunInfo run{"wa\"lk.txt", 1234, "20x", "https://tile.example/{z}/{x}/{y}.png", "&copy; X"};
  EXPECT_EQ(RunEventText(run),
            "event: run\ndata: {\"file\":\"wa\\\"lk.txt\",\"total\":1234,\"pace\":\"20x\","
            "\"tiles\":\"https://tile.example/{z}/{x}/{y}.png\",\"attribution\":\"&copy; X\"}\n\n");
}

TEST(TrackEventText, SixDecimalsBothSidesOfZero) {
  // 59.1234564 rounds to 59.123456, and -0.0000004 to zero without a minus sign. -0.25 checks the
  // sign below one degree: -250000 / 1000000 is 0 in whole numbers, so the degrees part can't
  // supply it.
  const MicroDegrees points[] = {ToMicroDegrees(59.1234564, 18.5),
                                 ToMicroDegrees(-0.0000004, -0.25),
                                 ToMicroDegrees(-33.9, -151.123456)};
  EXPECT_EQ(TrackEventText(points, 3),
            "event: track\ndata: {\"points\":[[59.123456,18.500000],[0.000000,-0.250000],"
            "[-33.900000,-151.123456]]}\n\n");
}

// The millionths of the line's points are those std::lround gives: halves away from zero on
// both sides, the doubles next to a half on their own side, the bounds and beyond them.
TEST(TrackEventText, MillionthsRoundAsLround) {
  const double below = std::nextafter(0.5, 0.0), above = std::nextafter(0.5, 1.0);
  const double degrees[] = {0.0,           -0.0,          0.5e-6,       -0.5e-6,       2.5e-6,
                            -2.5e-6,       below * 1e-6,  above * 1e-6, -below * 1e-6, 47.1234565,
                            -47.1234565,   89.9999995,    90,           -90,           179.9999995,
                            -179.9999995,  180,           -180,         1e300,         -1e300,
                            12.3456784999, -12.3456785001};
  for (const double d : degrees) {
    SCOPED_TRACE(d);
    const MicroDegrees micro = ToMicroDegrees(d, d);
    EXPECT_EQ(micro.lat, std::lround(std::fmax(-90.0, std::fmin(90.0, d)) * 1e6));
    EXPECT_EQ(micro.lon, std::lround(std::fmax(-180.0, std::fmin(180.0, d)) * 1e6));
  }
  // Every millionth and its halves over a stretch of the range.
  for (int64_t n = -2000000; n <= 2000000; n += 7) {
    for (const double d : {n * 1e-6, (n + 0.5) * 1e-6, std::nextafter((n + 0.5) * 1e-6, 0.0)}) {
      ASSERT_EQ(ToMicroDegrees(d, 0).lat, std::lround(d * 1e6)) << d;
    }
  }
}

TEST(ReadFix, TheFieldsOfGgaAndRmc) {
  const PageFix fix = ReadFix({kGga, kRmc});
  ASSERT_TRUE(fix.time && fix.latitude && fix.longitude && fix.knots && fix.course);
  EXPECT_EQ(*fix.time, "2024-06-15T08:00:17Z");
  EXPECT_NEAR(*fix.latitude, 59 + 7.40736 / 60, 1e-9);
  EXPECT_NEAR(*fix.longitude, 18 + 7.40736 / 60, 1e-9);
  EXPECT_DOUBLE_EQ(*fix.knots, 5.2);
  EXPECT_NEAR(*fix.kmh, 5.2 * 1.852, 1e-9);
  EXPECT_DOUBLE_EQ(*fix.course, 123.4);
  EXPECT_DOUBLE_EQ(*fix.altitude, 12.0);
  EXPECT_TRUE(fix.valid);
  EXPECT_FALSE(fix.satellites);
}

TEST(ReadFix, HemispheresFractionsAndMissingParts) {
  struct Case {
    std::vector<std::string> sentences;
    const char* time;  // nullptr: none
    double latitude, longitude;
  } cases[] = {
      // South and west are negative; a time's hundredths are kept.
      {{Sentence("GPRMC,235959.50,A,3354.00000,S,15107.40736,W,0.0,0.0,311299,,,A")},
       "1999-12-31T23:59:59.50Z",
       -33.9,
       -(151 + 7.40736 / 60)},
      // GGA alone has no date: no time.
      {{Sentence("GNGGA,080017.00,0030.00000,N,00000.60000,E,1,08,1.0,1.0,M,,,,")},
       nullptr,
       0.5,
       0.01},
      // ZDA gives the date of a GGA's time.
      {{Sentence("GPGGA,101010.00,1000.00000,N,01000.00000,E,1,08,1.0,1.0,M,,,,"),
        Sentence("GPZDA,101010.00,02,03,2025,00,00")},
       "2025-03-02T10:10:10Z",
       10,
       10},
  };
  for (const Case& c : cases) {
    const PageFix fix = ReadFix(c.sentences);
    EXPECT_EQ(fix.time.value_or("none"), c.time ? c.time : "none") << c.sentences[0];
    ASSERT_TRUE(fix.latitude && fix.longitude) << c.sentences[0];
    EXPECT_NEAR(*fix.latitude, c.latitude, 1e-9) << c.sentences[0];
    EXPECT_NEAR(*fix.longitude, c.longitude, 1e-9) << c.sentences[0];
  }
}

TEST(ReadFix, ALostFixIsNotValid) {
  const std::string lostGga = Sentence("GPGGA,080017.00,5907.40736,N,01807.40736,E,0,00,,,M,,,,");
  const std::string lostRmc = Sentence("GPRMC,080017.00,V,5907.40736,N,01807.40736,E,,,150624,,,N");
  for (const auto& cycle :
       {std::vector{lostGga, kRmc}, std::vector{kGga, lostRmc}, std::vector{lostGga, lostRmc}}) {
    const PageFix fix = ReadFix(cycle);
    EXPECT_FALSE(fix.valid) << cycle[0] << cycle[1];
    EXPECT_TRUE(fix.latitude) << "the last position is still shown";
  }
  const std::string event =
      FixEventText(3, 10, "1x", ReadFix({lostGga, lostRmc}), {lostGga, lostRmc});
  EXPECT_NE(event.find("\"valid\":false"), std::string::npos) << event;
  EXPECT_NE(event.find("\"knots\":null"), std::string::npos) << event;
}

TEST(ReadFix, ABrokenChecksumIsPassedOver) {
  std::string broken = kRmc;
  broken[10] = '9';
  const PageFix fix = ReadFix({broken});
  EXPECT_FALSE(fix.latitude);
  EXPECT_FALSE(fix.time);
}

TEST(FixEventText, TheSkyOnlyWithAGsv) {
  const std::string gsa = Sentence("GPGSA,A,3,05,12,,,,,,,,,,,1.9,1.0,1.6");
  const std::string gsv1 =
      Sentence("GPGSV,2,1,05,05,45,120,42,12,10,300,30,17,05,010,,20,60,200,44");
  const std::string gsv2 = Sentence("GPGSV,2,2,05,25,30,090,38");
  const std::string plain = FixEventText(17, 1234, "20x", ReadFix({kGga, kRmc}), {kGga, kRmc});
  EXPECT_EQ(plain,
            "event: fix\ndata: {\"n\":17,\"total\":1234,\"time\":\"2024-06-15T08:00:17Z\","
            "\"lat\":59.123456,\"lon\":18.123456,\"knots\":5.2,\"kmh\":9.6,\"course\":123.4,"
            "\"alt\":12.0,\"valid\":true,\"pace\":\"20x\",\"sentences\":[\"" +
                kGga + "\",\"" + kRmc + "\"]}\n\n");
  const std::vector<std::string> cycle = {kGga, gsa, gsv1, gsv2, kRmc};
  const std::string full = FixEventText(17, 1234, "20x", ReadFix(cycle), cycle);
  EXPECT_NE(
      full.find(",\"sky\":{\"sats\":[{\"prn\":5,\"el\":45,\"az\":120,\"snr\":42,\"used\":true},"
                "{\"prn\":12,\"el\":10,\"az\":300,\"snr\":30,\"used\":true},"
                "{\"prn\":17,\"el\":5,\"az\":10,\"snr\":null,\"used\":false},"
                "{\"prn\":20,\"el\":60,\"az\":200,\"snr\":44,\"used\":false},"
                "{\"prn\":25,\"el\":30,\"az\":90,\"snr\":38,\"used\":false}],"
                "\"pdop\":1.9,\"hdop\":1.0,\"vdop\":1.6}}"),
      std::string::npos)
      << full;
  EXPECT_EQ(full.find('\n'), full.find("\ndata:")) << "one line of data";
}

}  // namespace
