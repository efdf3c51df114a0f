#pragma once
// The bytes of an XML file as both parsers are given them. A file whose declaration names one of
// the single-byte encodings that GPS tools write (ISO-8859-1, ISO-8859-15, windows-1252 and
// US-ASCII, by their usual names) is turned into UTF-8 here, and its encoding declaration into
// blanks of the same length, so that libxml2 and XmlLite read it alike: Wine's XmlLite knows no
// single-byte encoding but US-ASCII, and libxml2 leaves windows-1252 to iconv. Every character
// stays on its line and column. Any other file comes as it is (UTF-16 with its little end first),
// for the parser to read or refuse.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/TextInput.h"

// The single-byte encodings read here.
enum class XmlSingleByte { None, Latin1, Latin9, Windows1252, Ascii };

// The encoding an XML declaration at the start of `head` names, if it is one of those read here
// (names in any case); with `begin` and `end`, the place of the declaration's encoding part
// (" encoding='...'"), blanks included.
XmlSingleByte DeclaredSingleByte(std::string_view head, size_t* begin = nullptr,
                                 size_t* end = nullptr);

class XmlInput {
 public:
  // Opens the file and reads its first bytes; raises EInOutError when it cannot, as ReadOnlyFile
  // does.
  explicit XmlInput(const std::string& path);

  // Up to `size` bytes (at least one asked) into `buffer`; 0 at the end. Raises EInOutError as
  // ReadOnlyFile does, and Exception "PATH:LINE:COLUMN: ..." at a byte the declared encoding does
  // not have, once every byte before it was given.
  size_t Read(char* buffer, size_t size);

  XmlSingleByte Encoding() const { return encoding_; }
  // Whether the file is UTF-16, handed out with the little end first (LittleEndFirstInput).
  bool Wide() const { return wide_; }

 private:
  // Turns bytes of the file into UTF-8 at the end of out_, up to a byte the encoding does not
  // have (kept in fault_).
  void Decode(const char* bytes, size_t size);

  std::string path_;
  LittleEndFirstInput file_;
  bool wide_ = false;
  XmlSingleByte encoding_ = XmlSingleByte::None;
  std::string out_;  // bytes read and decoded, not yet given
  size_t outAt_ = 0;
  bool ended_ = false;
  int line_ = 1, column_ = 1;  // of the next byte decoded
  bool afterCr_ = false;
  std::string fault_;
};
