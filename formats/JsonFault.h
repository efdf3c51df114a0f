#pragma once
// A malformed JSON text's fault in nlohmann-json's words, so that the streaming reader
// (JsonReader) says it as the parser the project reads JSON with elsewhere does. That parser's
// words name what it expected where the text went wrong and quote what it read since the last
// string or number began ("last read: '...'"); the reader keeps those bytes and the parser's
// state where they began, and this unit has the parser read them after a short text of its own
// that brings it to that state.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Where a JSON parser stands between two tokens.
enum class JsonState : uint8_t {
  TopValue,     // the text's value
  ArrayFirst,   // after '['
  ArrayNext,    // after ',' in an array
  ObjectFirst,  // after '{'
  ObjectNext,   // after ',' in an object
  Colon,        // after a member's name
  ObjectValue,  // after ':'
  After,        // after a value inside an array or object
  End,          // after the text's value
};

struct JsonFault {
  uint64_t position = 0;  // bytes of the text the parser counts as read at the fault
  uint64_t advanced = 0;  // bytes it took from its input (one more where it puts one back)
  bool sawEnd = false;    // it asked for a byte past the text's end
  std::string what;       // its words, without its place
};

// The parser's fault in `bytes`, read from where the parser stood in `state` inside the open
// arrays and objects `open` ('[' or '{', the outermost first), the counts from the start of
// `bytes`; nothing when it takes them without a fault. `quoted` is false where `bytes` begin
// neither a string nor a number (the parser's words then quote from their start).
std::optional<JsonFault> NlohmannFault(std::string_view open, JsonState state,
                                       std::string_view bytes, bool quoted = true);

// The parser's fault in a whole text held in memory, "LINE:COLUMN: what" as JsonReader places a
// fault (the line of the bytes the parser took, the column of the byte that ends what it counts
// as read); empty when the text is JSON. What the reader must say of a text within its bounds.
std::string NlohmannFaultOfText(std::string_view text);

// The parser's description of a fault, without its prefix and position.
std::string FaultText(const std::string& what);
