// The GeoJSON reader's own JSON reading: it takes and refuses what nlohmann-json's strict parser
// does, reads the same values, and words a fault as that parser does over the whole text, at the
// file's line and column, wherever in the stream the fault falls.
#include "formats/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "formats/GeoJsonHandler.h"
#include "formats/GeoJsonSource.h"
#include "formats/JsonFault.h"
#include "platform/Exceptions.h"
#include "platform/TextInput.h"
#include "tests/support/TempFiles.h"

namespace {

struct Read {
  std::vector<TrackPoint> points;
  std::string fault;  // after the file's path
};

Read ReadText(const std::string& text) {
  TempFile file(text, ".geojson");
  GeoJsonSource source(file.Path());
  Read out;
  SourcePoint point;
  try {
    for (SourceRead kind; (kind = source.Next(point)) != SourceRead::End;)
      if (kind == SourceRead::Point) out.points.push_back(point.point);
  } catch (const Exception& fault) {
    out.fault = fault.Message().substr(file.Path().size());
  }
  return out;
}

TEST(JsonReader, FaultsAreWordedAsTheParserWordsThemAtTheFilesLineAndColumn) {
  struct Case {
    std::string text;
    std::string fault;
  };
  const std::string line = R"({"type": "LineString", "coordinates": [[1, 2], )";
  const Case cases[] = {
      {"",
       ":1:1: syntax error while parsing value - unexpected end of input; expected '[', '{', "
       "or a literal"},
      {R"({"a": tru})",
       ":1:10: syntax error while parsing value - invalid literal; last read: '\"a\": tru}'"},
      {"{\"a\": [true, false, null,\n nul]}",
       ":2:5: syntax error while parsing value - invalid literal; last read: '\"a\": [true, false, "
       "null,<U+000A> nul]'"},
      {"\xEF\xBB\xBF  [1, \n\n tru",
       ":3:5: syntax error while parsing value - invalid literal; last read: '1, "
       "<U+000A><U+000A> tru'"},
      {"{\"type\": \"LineString\", \"coordinates\": [[1, 2]]}\n\n  {}",
       ":3:3: syntax error while parsing value - unexpected '{'; expected end of input"},
      {"[1, 2]\n3",
       ":2:1: syntax error while parsing value - unexpected number literal; expected "
       "end of input"},
      {"{\"type\": \"LineString\", \"coordinates\": [[1, 2],\n [3 4]]}",
       ":2:5: syntax error while parsing array - unexpected number literal; expected ']'"},
      {line + "[3, 1e999]]}", ":1:56: number overflow parsing '1e999'"},
      {line + "[3, -]]}",
       ":1:53: syntax error while parsing value - invalid number; expected "
       "digit after '-'; last read: '-]'"},
      {line + "[3, 4.]]}",
       ":1:54: syntax error while parsing value - invalid number; expected "
       "digit after '.'; last read: '4.]'"},
      {R"({"type": "Line\uD83Dx"})",
       ":1:21: syntax error while parsing value - invalid string: surrogate U+D800..U+DBFF must "
       "be followed by U+DC00..U+DFFF; last read: '\"Line\\uD83Dx'"},
      {R"({"type": "LineString" "coordinates": []})",
       ":1:35: syntax error while parsing object - unexpected string literal; expected '}'"},
      {R"({"a": "\u00"})",
       ":1:12: syntax error while parsing value - invalid string: '\\u' must "
       "be followed by 4 hex digits; last read: '\"\\u00\"'"},
      {R"({"a": 01})",
       ":1:8: syntax error while parsing object - unexpected number literal; expected '}'"},
      {R"({"a": [1,]})",
       ":1:10: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal"},
      {R"({"a": {"b": 1,}})",
       ":1:15: syntax error while parsing object key - unexpected '}'; expected string literal"},
      {std::string("[1,\0 ]", 6),
       ":1:4: syntax error while parsing value - unexpected end of "
       "input; expected '[', '{', or a literal"},
      // A NUL byte after the text ends it, as for the parser.
      {std::string("{\"a\": 1}\0 anything", 18), ": no line to replay; no geometry"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ReadText(c.text).fault, c.fault);
  }
}

// Texts near GeoJSON with one to three bytes put in, taken out or changed, the changes drawn from
// what JSON's grammar turns on; some long enough that the last string before a fault lies blocks
// of the file back.
std::vector<std::string> MalformedTexts() {
  const std::vector<std::string> seeds = {
      R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{"name":"a\u00e9\uD83D\uDE00\n","coordTimes":["2026-05-01T08:00:00Z","2026-05-01T08:00:01Z"]},"geometry":{"type":"LineString","coordinates":[[11.5,47.25,500.5],[-0,1e-3,-2E+2]]}}]})",
      "{\"type\": \"LineString\",\r\n \"coordinates\": [[1, 2],\n  [3, 4],\n  [5, 6]]}\n",
      "\xEF\xBB\xBF{\"geometries\":[{\"type\":\"Point\",\"coordinates\":[1,2]}],\"a\":[true,false,"
      "null,{\"b\":{}},[]],\"type\":\"GeometryCollection\"}",
      "{\"name\": \"" + std::string(300, 'n') + "\", \"a\": [" + std::string(100, '[') +
          std::string(100, ']') + ", " +
          [] {
            std::string literals;
            for (int i = 0; i < 15000; ++i) literals += "true, null,\n";
            return literals;
          }() +
          "false]}",
  };
  const std::vector<std::string> pieces = {"{",
                                           "}",
                                           "[",
                                           "]",
                                           ",",
                                           ":",
                                           "\"",
                                           "\\",
                                           "0",
                                           "1",
                                           "-",
                                           ".",
                                           "e",
                                           "E",
                                           "+",
                                           "t",
                                           "n",
                                           "f",
                                           "\n",
                                           "\r",
                                           " ",
                                           "\x01",
                                           std::string(1, '\0'),
                                           "\xC3",
                                           "\xFF",
                                           "\xED\xA0\x80",
                                           "u",
                                           "\\u",
                                           "\\uD800",
                                           "\\uDC00",
                                           "x",
                                           "1e999",
                                           "1e-999",
                                           "/"};
  std::mt19937 random(28);
  std::vector<std::string> texts;
  for (int i = 0; i < 600; ++i) {
    std::string text = seeds[i % seeds.size()];
    for (int changes = 1 + random() % 3; changes > 0; --changes) {
      const size_t at = random() % (text.size() + 1);
      const std::string& piece = pieces[random() % pieces.size()];
      switch (random() % 3) {
        case 0:
          text.insert(at, piece);
          break;
        case 1:
          text.erase(at, 1 + random() % 3);
          break;
        default:
          text.replace(at, 1, piece);
      }
    }
    texts.push_back(text);
  }
  return texts;
}

TEST(JsonReader, AMalformedTextFailsAsTheParserReadingItWholeSays) {
  for (const std::string& text : MalformedTexts()) {
    SCOPED_TRACE(text.substr(0, 200));
    const std::string whole = NlohmannFaultOfText(text);
    const std::string expected = whole.empty() ? "" : ":" + whole;
    const std::string fault = ReadText(text).fault;
    if (expected.empty()) {
      EXPECT_TRUE(fault.empty() || fault.rfind(": no line to replay; ", 0) == 0) << fault;
    } else {
      EXPECT_EQ(fault.substr(0, 300), expected.substr(0, 300));
      EXPECT_EQ(fault, expected);
    }
  }
}

TEST(JsonReader, ALongRunWithoutStringOrNumberIsQuotedFromLaterOnAtTheSamePlace) {
  // The parser quotes all of it; the reader keeps a bounded part, from a literal's start or
  // between tokens wherever in a literal the block ends.
  for (size_t shift = 0; shift < 6; ++shift) {
    SCOPED_TRACE(shift);
    std::string text = std::string(shift, ' ') + R"({"name": "x", "a": [)";
    for (int i = 0; i < 400000; ++i) text += "true,\n";
    text += "fals]}";
    const std::string whole = ":" + NlohmannFaultOfText(text);
    const std::string fault = ReadText(text).fault;
    const std::string quote = "; last read: '";
    ASSERT_NE(fault.find(quote), std::string::npos) << fault.substr(0, 200);
    EXPECT_EQ(fault.substr(0, fault.find(quote)), whole.substr(0, whole.find(quote)));
    const std::string quoted = fault.substr(fault.find(quote) + quote.size());
    EXPECT_LT(quoted.size(), whole.size() / 2);
    EXPECT_EQ(whole.substr(whole.size() - quoted.size()), quoted);
  }
}

TEST(JsonReader, NumbersAndStringsReadAsTheParserReadsThem) {
  // An integer's zero has no sign; a number beyond a double's smallest is zero; integers beyond
  // 64 bits are rounded as decimals are; names, types and times may be escaped.
  TempFile file(
      R"({"type": "Feature", "properties": {"coord\u0054imes": ["2026-05-01T08:00:0\u0030Z"]},
      "geometry": {"type": "Line\u0053tring", "coordinates": [[-0, -0.0], [-0.0e5, 1e-400],
      [4.9e-324, -1E-999], [18446744073709551617, 0.1], [123456789012345678901234567890, 1],
      [1.7976931348623157e308, 2.5E+1], [-9223372036854775809, 3]]}})",
      ".geojson");
  std::vector<GeoJsonPoint> points;
  GeoJsonHandler handler([&](const GeoJsonPoint& point) {
    points.push_back(point);
    return true;
  });
  JsonReader reader(TextInput(file.Path()), handler);
  reader.Read();
  EXPECT_EQ(reader.SyntaxFault() + reader.BoundsFault() + reader.ReadFault(), "");
  struct Expected {
    double longitude, latitude;
  };
  const Expected expected[] = {{0.0, -0.0},
                               {-0.0, 0.0},
                               {4.9e-324, -0.0},
                               {18446744073709551617.0, 0.1},
                               {123456789012345678901234567890.0, 1},
                               {1.7976931348623157e308, 25},
                               {-9223372036854775809.0, 3}};
  ASSERT_EQ(points.size(), std::size(expected));
  for (size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(points[i].point.longitude, expected[i].longitude);
    EXPECT_EQ(std::signbit(points[i].point.longitude), std::signbit(expected[i].longitude));
    EXPECT_EQ(points[i].point.latitude, expected[i].latitude);
    EXPECT_EQ(std::signbit(points[i].point.latitude), std::signbit(expected[i].latitude));
  }
  EXPECT_NE(points[0].point.time, kMissingField);
  EXPECT_EQ(points[1].point.time, kMissingField);
}

}  // namespace
