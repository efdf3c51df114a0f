/*
 * Checks how field n of a comma-separated line, counted from 1, is read as text or as a number.
 * Both readers give the default for a field that is absent or empty, but a field of spaces counts
 * as present and yields "" or 0.
 */
#include "trackfile/TrackFields.h"

#include <gtest/gtest.h>

#include <string>

TEST(TrackFields, TextFieldTakesFieldNWithoutSurroundingBlanks) {
  struct Case {
    std::string line;
    int n;
    std::string text;
  };
  const Case cases[] = {
      {"abc", 1, "abc"},         {"abc", 2, "dflt"},
      {"abc", 0, "dflt"},        {"abc", -1, "dflt"},
      {"a,,c", 2, "dflt"},       {"a,b,", 3, "dflt"},
      {"a,b,", 4, "dflt"},       {"a,   ,c", 2, ""},
      {"a,  x y  ,c", 2, "x y"}, {"a, \tb ,c", 2, "\tb"},
      {"", 1, "dflt"},           {",", 2, "dflt"},
      {"1,2,3,4,5,6,7", 7, "7"}, {"1,2,3,4,5,6,7", 2147483647, "dflt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " field " + std::to_string(c.n));
    EXPECT_EQ(TextField(c.line, c.n, "dflt"), c.text);
  }
}

// Characters that cannot belong to a number are skipped before it and end it afterwards: "N51.5"
// gives 51.5 and "12 345" gives 12. A field without a number gives 0, while one that overflows,
// such as 1e400, gives the default.
TEST(TrackFields, NumberFieldReadsTheNumberCharactersOfFieldN) {
  struct Case {
    std::string line;
    int n;
    double value;
  };
  const Case cases[] = {
      {"51.5", 1, 51.5},
      {"x", 2, -777},
      {"x", 0, -777},
      {"a,,c", 2, -777},
      {"a,b,", 3, -777},
      {"a,   ,c", 2, 0},
      {" 51.5 N,-1.25", 1, 51.5},
      {" 51.5 N,-1.25", 2, -1.25},
      {"N51.5", 1, 51.5},
      {"abc", 1, 0},
      {"1e400", 1, -777},
      {"-1e400", 1, -777},
      {"12 345", 1, 12},
      {"\t7\t", 1, 7},
      {"1.5 e3", 1, 1.5},
      {"E12", 1, 0},
      {"alt: 1e3 ft", 1, 1000},
      {"$-3.5", 1, -3.5},
      {"1_000", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line + " field " + std::to_string(c.n));
    EXPECT_EQ(NumberField(c.line, c.n, -777), c.value);
  }
}
