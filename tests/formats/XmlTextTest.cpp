// The small texts of the XML formats: decimals as schemas write them, and the root element of a
// file's head.
#include "formats/XmlText.h"

#include <gtest/gtest.h>

namespace {

// Blanks around a number are accepted, so " -0.25\t" gives -0.25, but one inside it, as in "1 2",
// refuses the text, and the no-break space (bytes C2 A0) does not count as a blank. 1e999 lies
// beyond the range of a double and gives no value rather than infinity.
TEST(XmlText, ReadsDecimalsAsXmlWritesThemAndNothingElse) {
  struct Case {
    const char* text;
    // Empty where the text must be refused, which keeps a refusal apart from a true zero.
    std::optional<double> value;
  } cases[] = {
      {"12.5", 12.5},
      {" -0.25\t", -0.25},
      {"+3", 3},
      {"1e3", 1000},
      {"7.", 7},
      {".5", 0.5},
      {"", {}},
      {"  ", {}},
      {"+", {}},
      {"-", {}},
      {"+-1", {}},
      {"++1", {}},
      {"1,5", {}},
      {"1.5x", {}},
      {"0x10", {}},
      {"nan", {}},
      {"-inf", {}},
      {"1e999", {}},
      {"1 2", {}},
      {"\xC2\xA0"
       "1",
       {}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseXmlDecimal(c.text), c.value) << "'" << c.text << "'";
}

TEST(XmlText, FindsTheRootElementPastWhatMayComeBeforeIt) {
  struct Case {
    const char* head;
    const char* root;
  } cases[] = {
      {"<gpx>", "gpx"},
      {"  \r\n<kml xmlns='x'>", "kml"},
      {"<?xml version='1.0'?><!--<gpx>--><kml/>", "kml"},
      {"<ns:gpx xmlns:ns='x'>", "gpx"},
      {"<!DOCTYPE kml><kml>", "kml"},
      {"<!DOCTYPE gpx [<!ENTITY a 'b'>]><gpx>", "gpx"},
      {"\xEF\xBB\xBF<a:b:gpx>", "gpx"},
      {"<?xml version='1.0'", ""},
      {"<!-- never closed <gpx>", ""},
      {"{\"type\": \"FeatureCollection\"}", ""},
      // A head cut inside the root's name still names it: its reader then says the file is cut
      // short.
      {"<gpx", "gpx"},
  };
  for (const Case& c : cases) EXPECT_EQ(XmlRootName(c.head), c.root) << c.head;
}

}  // namespace
