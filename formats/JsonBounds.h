#pragma once
// The bytes of a JSON text as the streaming reader (JsonReader) takes them, kept within bounds: a
// string is held whole before it is handed over, so it is read only up to kKeptStringBytes (the
// rest, up to its closing quote, is checked here and passed over: nothing a track reader reads
// is that long), and a number longer than kLongestNumber is a fault. The bytes passed over are
// checked as the parser would check them (escapes, control characters, UTF-8), so that a text is
// refused just when the parser would refuse it whole.
#include <cstddef>
#include <string>

class JsonBounds {
 public:
  static constexpr size_t kKeptStringBytes = 4096;
  static constexpr size_t kLongestNumber = 4096;

  enum class Take {
    Hand,   // the byte goes to the parser
    Skip,   // the byte is passed over
    Fault,  // the text is malformed or beyond bounds here: Fault() says why
  };

  Take Next(unsigned char byte);
  // Takes up a string whose first `length` bytes were read elsewhere, between two of its
  // characters and not after a high surrogate's escape.
  void ResumeString(size_t length) {
    state_ = State::InString;
    length_ = length;
    pairOpen_ = false;
    continuations_ = 0;
  }
  const std::string& Fault() const { return fault_; }
  // The fault of a number longer than kLongestNumber.
  static std::string LongNumber();

 private:
  enum class State { Outside, InString, Escape, Hex, Passing, PassingEscape, PassingHex };

  Take Failed(std::string why);
  // A byte of a string being passed over, its escapes and UTF-8 sequences.
  Take Passed(unsigned char byte);

  State state_ = State::Outside;
  size_t length_ = 0;      // of the string or number being read
  int hexLeft_ = 0;        // hex digits left of a \u escape
  unsigned hex_ = 0;       // its value so far
  bool pairOpen_ = false;  // a high surrogate's escape, whose low one must follow uncut
  int continuations_ = 0;  // bytes left of a UTF-8 sequence, of a string passed over too
  unsigned char low_ = 0x80, high_ = 0xBF;  // the range of the sequence's next byte
  std::string fault_;
};
