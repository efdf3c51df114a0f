#pragma once
// A JSON text read as a stream into a GeoJsonHandler's events, a block at a time in bounded
// memory: numbers by std::from_chars, strings decoded to UTF-8, structure checked as it comes.
// It takes and refuses exactly the texts that nlohmann-json's strict parser takes and refuses,
// the same values (an integer's zero as +0), and says a fault in that parser's words
// (JsonFault) at the file's line and column. Within JsonBounds: a string is decoded up to
// kKeptStringBytes and the rest checked and passed over; a number longer than kLongestNumber is
// a fault.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "formats/JsonBounds.h"
#include "formats/JsonFault.h"
#include "platform/TextInput.h"

class GeoJsonHandler;

class JsonReader {
 public:
  JsonReader(TextInput file, GeoJsonHandler& handler);

  // Reads the text to its end, to its first fault or until the handler stops it.
  void Read();

  // What stopped the reading, if anything: the file could not be read (its message), the text
  // went beyond JsonBounds or is not JSON ("LINE:COLUMN: what").
  const std::string& ReadFault() const { return readFault_; }
  const std::string& BoundsFault() const { return boundsFault_; }
  const std::string& SyntaxFault() const { return syntaxFault_; }
  // "LINE:COLUMN: " where the handler stopped the reading, else of the last byte read.
  std::string Where() const;
  void Close() { file_.Close(); }

 private:
  // The place of a byte: counts of the file's bytes, lines from 1.
  struct Lines {
    int64_t line = 1;
    uint64_t start = 0, previousStart = 0;  // where the line and the one before it begin
  };
  // nlohmann's decoding of a string's bytes after its opening quote.
  class StringDecoder;
  enum class Step { More, Done, Fault };

  uint64_t Offset() const { return blockStart_ + pos_; }
  // The next byte, or -1 at the end of the file.
  int Peek() {
    if (pos_ == end_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  bool Fill();
  // Past blanks; the next byte or -1.
  int SkipBlanks();
  void NewLine(uint64_t offset, Lines& lines) const;
  static std::string WhereAt(uint64_t count, const Lines& lines);

  bool Value(int byte);
  bool Open(char kind);
  bool Close(char kind);
  bool AfterValue();
  bool ReadString();
  bool ReadLongString(StringDecoder& decoder, size_t length);
  bool ReadNumber(double& value);
  bool ReadShortNumber(double& value);
  // From the number's first byte on, byte by byte: its faults and bounds too.
  bool ReadNumberOn(double& value);
  bool ReadLiteral(int first);
  // A token where none of its kind may stand: read to its end, then the fault.
  bool Unexpected(int byte);
  // The handler answered false after `count` bytes.
  bool Stopped(uint64_t count, const Lines& lines);
  // The text is not JSON: nlohmann-json's words for what was read up to `end`.
  bool Fail(uint64_t end);
  bool BoundsFailed(uint64_t offset);
  // A string or number begins at the current byte: nlohmann quotes its fault from here.
  void BeginToken();
  void Keep(uint64_t from, uint64_t to);

  TextInput file_;
  GeoJsonHandler& handler_;
  std::unique_ptr<char[]> buffer_;
  size_t pos_ = 0, end_ = 0;
  uint64_t blockStart_ = 0;  // the file's offset of buffer_[0]
  bool ended_ = false;
  Lines lines_;
  std::string open_;  // the open arrays and objects, '[' or '{'
  JsonState state_ = JsonState::TopValue;
  // Number-like bytes up to here, as JsonBounds counts them.
  uint64_t run_ = 0;

  // From the last string or number begun: where it began, and the parser's state there.
  uint64_t lastStart_ = 0;
  std::string lastOpen_;
  JsonState lastState_ = JsonState::TopValue;
  Lines lastLines_;
  std::string kept_;  // its bytes and those after it, up to the block in the buffer
  std::optional<uint64_t> literalStart_;  // of a literal being read
  bool anchored_ = false;   // lastStart_ begins no string or number: kept_ grew too long
  bool passing_ = false;    // the bytes of a long string being passed over
  uint64_t passBegin_ = 0;  // those passed over, [passBegin_, passEnd_)
  uint64_t passEnd_ = 0;

  JsonBounds bounds_;
  std::string text_;  // the string read
  char number_[JsonBounds::kLongestNumber + 1];
  std::string readFault_, boundsFault_, syntaxFault_, stopWhere_;
};
