// The lines of a text file whatever its line ends, also where a CR LF falls across the end of a
// block, and lines longer than are kept.
#include "formats/TextLines.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "platform/TextInput.h"
#include "tests/support/TempFiles.h"

namespace {

// Checks how TextLines cuts a file into lines. ReadLines writes the bytes to a temporary file,
// reads until ReadLine returns false, and keeps each line beside its cut flag at the same index,
// checking the line number and the end on the way. The tests then vary the line ends, the place
// where a block of the file ends and the length of a line. The last two cover a requested stop and
// a missing file.
struct Read {
  std::vector<std::string> lines;
  std::vector<bool> cut;
};

Read ReadLines(const std::string& bytes) {
  TempFile file(bytes, ".txt");
  TextLines lines(file.Path());
  Read read;
  std::string_view line;
  bool cut = false;
  while (lines.ReadLine(line, cut)) {
    // Copied into a string, since line is only a view of bytes that it does not own.
    read.lines.emplace_back(line);
    read.cut.push_back(cut);
    // The number is that of the line just read, counting from 1, and a cut line counts once.
    EXPECT_EQ(lines.LineNumber(), static_cast<int64_t>(read.lines.size()));
  }
  EXPECT_TRUE(lines.AtEnd());
  // Asking again after the end must give false again.
  EXPECT_FALSE(lines.ReadLine(line, cut));
  lines.Close();
  return read;
}

TEST(TextLines, EndsLinesAtCrLfLfOrCr) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  // CR LF is one end but LF CR is two, with an empty line between. An end at the close of the file
  // does not begin another line, so "\r\n" is one empty line and no bytes are no lines.
  const Case cases[] = {
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\n\nb\r\rc", {"a", "", "b", "", "c"}},
      {"a\n\rb", {"a", "", "b"}},
      {"", {}},
      {"\r\n", {""}},
      {"no end", {"no end"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(ReadLines(c.bytes).lines, c.lines);
  }
}

TEST(TextLines, ACrLfAcrossTheEndOfABlockIsOneLineEnd) {
  // Blocks are 64 KiB; a line longer than kMaxTextLine is cut.
  for (size_t before : {65534u, 65535u, 65536u, 65537u, 131071u, 131072u, 131073u}) {
    // With 65535 characters the CR is the last byte of the first block and the LF the first of the
    // second; taken apart, they would add an empty line before "second".
    const std::string first(before, 'x');
    const Read read = ReadLines(first + "\r\nsecond\r\nthird");
    ASSERT_EQ(read.lines.size(), 3u) << before;
    EXPECT_EQ(read.lines[0], first.substr(0, kMaxTextLine));
    EXPECT_EQ(read.cut[0], before > kMaxTextLine);
    EXPECT_EQ(read.lines[1], "second");
    EXPECT_EQ(read.lines[2], "third");
  }
}

TEST(TextLines, KeepsTheFirstPartOfALongLineAndMarksItCut) {
  // The extra 200000 bytes span several blocks and must be passed over up to the line end, or they
  // would appear as lines of their own.
  const std::string longLine = std::string(kMaxTextLine, 'a') + std::string(200000, 'b');
  for (const std::string end : {"\r\n", "\n", "\r", ""}) {
    SCOPED_TRACE(testing::PrintToString(end));
    const Read read = ReadLines("short\n" + longLine + end + (end.empty() ? "" : "next"));
    ASSERT_EQ(read.lines.size(), end.empty() ? 2u : 3u);
    EXPECT_EQ(read.lines[1], std::string(kMaxTextLine, 'a'));
    EXPECT_EQ(read.cut, end.empty() ? std::vector<bool>({false, true})
                                    : std::vector<bool>({false, true, false}));
    if (!end.empty()) {
      EXPECT_EQ(read.lines[2], "next");
    }
  }
  // A line of exactly kMaxTextLine bytes is kept whole and not marked.
  const Read exact = ReadLines(std::string(kMaxTextLine, 'a') + "\n");
  EXPECT_EQ(exact.cut, std::vector<bool>({false}));
}

// UTF-16 code units of `units`, after the byte-order mark, either byte first.
std::string Utf16Units(const std::vector<uint16_t>& units, bool littleEndFirst) {
  std::string bytes = littleEndFirst ? "\xFF\xFE" : "\xFE\xFF";
  for (const uint16_t unit : units) {
    const char low = static_cast<char>(unit & 0xFF), high = static_cast<char>(unit >> 8);
    bytes += littleEndFirst ? std::string{low, high} : std::string{high, low};
  }
  return bytes;
}

std::vector<uint16_t> Units(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

TEST(TextLines, ReadsAFileSavedInUtf16AsItsUtf8Text) {
  struct Case {
    std::vector<uint16_t> units;
    std::vector<std::string> lines;
  };
  std::vector<uint16_t> crossing = Units(std::string(40000, 'x') + "\r\nnext");  // past a block
  const Case cases[] = {
      {Units("lat,lon\r\n47,8\r\n"), {"lat,lon", "47,8"}},
      {{'4', 0x00B0, '1', 0x20AC, '\n'},
       {"4\xC2\xB0"
        "1\xE2\x82\xAC"}},
      {{0xD83D, 0xDE00, '\n', 'a'}, {"\xF0\x9F\x98\x80", "a"}},  // a surrogate pair
      {{0xD83D, 'a', 0xDE00},
       {"\xEF\xBF\xBD"
        "a\xEF\xBF\xBD"}},                 // halves alone
      {{'a', 0xD83D}, {"a\xEF\xBF\xBD"}},  // cut at the end
      {{}, {}},
      {crossing, {std::string(40000, 'x'), "next"}},
  };
  for (const Case& c : cases) {
    for (const bool little : {true, false}) {
      SCOPED_TRACE(testing::PrintToString(c.lines) + (little ? " LE" : " BE"));
      EXPECT_EQ(ReadLines(Utf16Units(c.units, little)).lines, c.lines);
    }
  }
  // A lone last byte is no character; a file without the mark is read byte for byte.
  EXPECT_EQ(ReadLines(Utf16Units(Units("ab"), true) + "c").lines, std::vector<std::string>{"ab"});
  EXPECT_EQ(ReadLines("\xFF").lines, std::vector<std::string>{"\xFF"});
  EXPECT_EQ(ReadLines("\xFEx\n").lines, std::vector<std::string>{"\xFEx"});
}

// What the Windows tree's XML reader is given: UTF-16 with the little end first, whichever end
// the file has first, in reads of any size; anything else as it is.
TEST(LittleEndFirstInput, TurnsUtf16WithTheBigEndFirstAroundAndLeavesTheRest) {
  struct Case {
    std::string bytes;
    std::string read;
  };
  const std::vector<uint16_t> text = Units("<gpx/>\r\n");
  const Case cases[] = {
      {Utf16Units(text, false), Utf16Units(text, true)},
      {Utf16Units(text, true), Utf16Units(text, true)},
      {Utf16Units(text, false) + "x", Utf16Units(text, true) + "x"},
      {"<?xml version=\"1.0\"?><gpx/>", "<?xml version=\"1.0\"?><gpx/>"},
      {"\xFE", "\xFE"},
      {"", ""},
  };
  for (const Case& c : cases) {
    for (const size_t block : {2u, 3u, 4096u}) {
      SCOPED_TRACE(testing::PrintToString(c.bytes) + " in blocks of " + std::to_string(block));
      TempFile file(c.bytes, ".gpx");
      LittleEndFirstInput input(file.Path());
      std::string read, buffer(block, '\0');
      while (const size_t n = input.Read(buffer.data(), block)) read.append(buffer.data(), n);
      EXPECT_EQ(read, c.read);
    }
  }
}

TEST(TextLines, StopsReadingWhenAStopIsRequested) {
  // The middle line is longer than three blocks, so "last" cannot already be in memory when the
  // stop is requested.
  TempFile file("first\n" + std::string(200000, 'x') + "\nlast\n", ".txt");
  bool stop = false;
  // The function refers to the variable itself, so the change made below is seen by the open
  // reader.
  TextLines lines(file.Path(), [&] { return stop; });
  std::string_view line;
  bool cut = false;
  ASSERT_TRUE(lines.ReadLine(line, cut));
  stop = true;
  while (lines.ReadLine(line, cut)) EXPECT_NE(line, "last");
  // A stop looks like the end of the file to the caller.
  EXPECT_TRUE(lines.AtEnd());
}

TEST(TextLines, AFileThatCannotBeOpenedIsAnInOutError) {
  EXPECT_THROW(TextLines("no such file.txt"), EInOutError);
}

}  // namespace
