/*
 * Writes known bytes to temporary files and reads them back through TrackLineReader. A CR ends a
 * line and takes a following LF with it, a lone LF is ordinary text, and Ctrl-Z ends the data.
 * Further tests bound the memory a long line may take and fix the errors of a failed open. A
 * reader has to be opened before ReadLine or AtEnd, and closing or moving from it brings back the
 * unopened state.
 */
#include "trackfile/TrackLineReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/Exceptions.h"
#include "tests/support/TempFiles.h"

using namespace std::string_literals;

namespace {

using Lines = std::vector<std::string>;

// AtEnd has to be asked before each read: past the end ReadLine returns an empty text, which looks
// just like a blank line.
Lines ReadAll(TrackLineReader& reader) {
  Lines lines;
  while (!reader.AtEnd()) lines.push_back(reader.ReadLine());
  return lines;
}

// The reader reads 64 KiB at a time; these put line ends and Ctrl-Z on either side of that.
const std::string kFullBuffer(65536, 'x');
// With 65535 bytes in front, a CR is the last byte of the first read and its LF the first byte of
// the next, so the pair has to be recognised across the two reads.
const std::string kBufferLessOne(65535, 'x');

}  // namespace

TEST(TrackLineReader, SplitsBytesIntoLines) {
  struct Case {
    std::string bytes;
    Lines lines;
  };
  // Literals are split after \x1a because a following b would be taken as another hex digit. The s
  // suffix keeps the bytes behind an embedded NUL, which would otherwise end the text.
  const Case cases[] = {
      {"", {}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb", {"a", "b"}},
      {"a\nb\r\n", {"a\nb"}},
      {"a\n", {"a\n"}},
      {"a\r\n\x1a"
       "b\r\n",
       {"a"}},
      {"a\x1a"
       "b",
       {"a"}},
      {"\x1a\r\n", {}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\r\r\n", {"a", ""}},
      {"\r", {""}},
      {"a\0b\tc \r\n"s, {"a\0b\tc "s}},
      {std::string(1000, 'q'), {std::string(1000, 'q')}},
      {std::string(200000, 'q') + "\r\nb", {std::string(200000, 'q'), "b"}},
      {kBufferLessOne + "\r\nb", {kBufferLessOne, "b"}},
      {kBufferLessOne + "\rb", {kBufferLessOne, "b"}},
      {kBufferLessOne + "\r", {kBufferLessOne}},
      {kFullBuffer + "\nb\r\n", {kFullBuffer + "\nb"}},
      {kFullBuffer + "\x1a"
                     "b",
       {kFullBuffer}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes.substr(0, 40)) + " size " +
                 std::to_string(c.bytes.size()));
    TempFile file(c.bytes);
    TrackLineReader reader;
    reader.Open(file.Path());
    EXPECT_EQ(ReadAll(reader), c.lines);
    // Past the end of the data: empty texts, no error, and a Ctrl-Z is never consumed.
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_EQ(reader.ReadLine(), "");
    EXPECT_TRUE(reader.AtEnd());
    reader.Close();
  }
}

TEST(TrackLineReader, KeepsOnlyTheFirstMebibyteOfALongLine) {
  // The long line is written a piece at a time, so the test itself stays small; a reader that
  // kept the whole line would hold 100 MiB.
  struct Case {
    size_t length;     // bytes of 'q' in the first line
    std::string rest;  // what follows them
    Lines lines;       // the lines after the first
  };
  const size_t kMiB = 1024 * 1024;
  // Where the cut falls varies. With kMiB - 1 bytes of q, the a still fits and the b is dropped,
  // yet the line end behind them must be found. An LF alone does not end the long line, so no
  // second line follows it.
  const Case cases[] = {
      {100 * kMiB, "\r\nnext\r\n", {"next"}},
      {3 * kMiB, "\nno CR at all", {}},
      {kMiB + 1,
       "\x1a"
       "after",
       {}},
      {kMiB, "\rnext", {"next"}},
      {kMiB - 1, "ab\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " bytes then " + testing::PrintToString(c.rest));
    TempFile file("");
    {
      // The inner block destroys the stream, which flushes and closes the file before the reader
      // opens it.
      std::ofstream out(file.Path(), std::ios::binary);
      const std::string piece(kMiB, 'q');
      for (size_t left = c.length; left > 0; left -= std::min(left, kMiB)) {
        out.write(piece.data(), static_cast<std::streamsize>(std::min(left, kMiB)));
      }
      out << c.rest;
    }
    TrackLineReader reader;
    reader.Open(file.Path());
    const std::string first = reader.ReadLine();
    // The expected text needs at most 1 MiB of q, even for the 100 MiB line, as everything beyond
    // is cut off anyway.
    const std::string kept = (std::string(std::min(c.length, kMiB), 'q') + c.rest).substr(0, kMiB);
    // Compared inside EXPECT_TRUE so that a failure prints the size and the last 20 bytes, not two
    // texts of a mebibyte.
    EXPECT_TRUE(first == kept) << first.size() << " bytes: "
                               << first.substr(first.size() - std::min<size_t>(first.size(), 20));
    // The size would not reveal a buffer that grew with the whole line; the capacity does. Twice
    // the limit leaves room for the string's growth steps.
    EXPECT_LT(first.capacity(), 2 * kMaxLineText);
    EXPECT_EQ(ReadAll(reader), c.lines);
  }
}

TEST(TrackLineReader, OpenFailuresCarryTheWindowsErrorNumber) {
  TempFile existing("x");
  std::filesystem::path folder = std::filesystem::path(existing.Path()).parent_path();
  struct Case {
    std::string path;
    int code;
    const char* message;
  };
  // In turn: a missing file in an existing folder, a path through a folder that does not exist,
  // and a folder opened as if it were a file.
  const Case cases[] = {
      {UniqueTempPath(".plt").string(), 2, "File not found"},
      {(UniqueTempPath(".plt") / "track.plt").string(), 3, "Invalid filename"},
      {folder.string(), 5, "File access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    TrackLineReader reader;
    try {
      reader.Open(c.path);
      ADD_FAILURE() << "opened";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(TrackLineReader, FailedOpenKeepsTheFileBefore) {
  TempFile file("a\r\nb");
  TrackLineReader reader;
  reader.Open(file.Path());
  EXPECT_EQ(reader.ReadLine(), "a");
  // The failed open must leave both the open file and the position in it alone, so the next read
  // gives "b" and not "a" again.
  EXPECT_THROW(reader.Open(UniqueTempPath(".plt").string()), EInOutError);
  EXPECT_EQ(reader.ReadLine(), "b");
}

TEST(TrackLineReader, ClosedReaderRaisesInsteadOfReading) {
  TempFile file("a\r\nb");
  TrackLineReader reader;
  // A reader never opened raises just as a closed one does, while a second Close is harmless.
  EXPECT_THROW(reader.ReadLine(), EInOutError);
  reader.Open(file.Path());
  EXPECT_EQ(reader.ReadLine(), "a");
  reader.Close();
  EXPECT_THROW(reader.AtEnd(), EInOutError);
  EXPECT_NO_THROW(reader.Close());

  reader.Open(file.Path());
  EXPECT_EQ(reader.ReadLine(), "a");
  // The move hands over the open file with its position, so the new reader goes on at "b". The old
  // one is closed but can be opened again, and then starts from the first line.
  TrackLineReader moved(std::move(reader));
  EXPECT_EQ(moved.ReadLine(), "b");
  EXPECT_THROW(reader.ReadLine(), EInOutError);  // NOLINT(bugprone-use-after-move)
  reader.Open(file.Path());
  EXPECT_EQ(reader.ReadLine(), "a");
}
