#pragma once
// A file read as text by the line and JSON readers: one saved in UTF-16 (it begins with the
// byte-order mark, either byte first, as Windows tools save logs) is handed out as UTF-8
// without the mark; any other file byte for byte. The XML readers take UTF-16 themselves.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/ReadOnlyFile.h"

// Turns UTF-16 into UTF-8, block by block: a code unit or a surrogate pair split between two
// blocks is joined. A surrogate without its partner becomes U+FFFD.
class Utf16Decoder {
 public:
  explicit Utf16Decoder(bool littleEndFirst) : littleEndFirst_(littleEndFirst) {}
  // Appends the UTF-8 of `bytes` to `out`.
  void Decode(std::string_view bytes, std::string& out);
  // Appends what is left at the end of the text: U+FFFD for a surrogate without its partner
  // (a lone last byte is no character and is dropped).
  void Finish(std::string& out);

 private:
  void Unit(uint16_t unit, std::string& out);

  bool littleEndFirst_;
  int carried_ = -1;      // the first byte of a code unit whose second has not come
  uint16_t pending_ = 0;  // a high surrogate waiting for its low one; 0 for none
};

// Whether `bytes` begin with a UTF-16 byte-order mark; which byte comes first then.
std::optional<bool> Utf16LittleEndFirst(std::string_view bytes);

// The UTF-8 text of the first bytes of a UTF-16 file (after its mark), the last character cut
// off there dropped; `bytes` itself when it does not begin with a UTF-16 byte-order mark.
std::string TextOfHead(std::string_view bytes);

class TextInput {
 public:
  TextInput() = default;
  explicit TextInput(const std::string& path) : file_(path) {}
  // An input moved from is closed.
  TextInput(TextInput&& other) noexcept { *this = std::move(other); }
  TextInput& operator=(TextInput&& other) noexcept;

  // Reads up to `size` bytes of the text into `buffer`; 0 means the end of the file.
  size_t Read(char* buffer, size_t size);
  // Closes the file; reading then raises as for a file never opened.
  void Close();

 private:
  void Forget();

  // The first read: the bytes as they are (their count), or none when they begin with a UTF-16
  // mark, decoded then into decoded_.
  size_t Start(char* buffer, size_t size);
  // Decodes another block of the file into decoded_; false at the end.
  bool Decode();

  ReadOnlyFile file_;
  bool started_ = false;
  std::optional<Utf16Decoder> decoder_;  // none: the bytes as they are
  bool ended_ = false;
  std::string decoded_;  // text not yet handed out
  size_t decodedPos_ = 0;
};

// A file as XmlLite takes it: UTF-16 whose big end comes first (its mark FE FF) is handed out
// with the little end first, its mark too, for Wine's XmlLite finds no root element in the other
// order; any other file as it is.
class LittleEndFirstInput {
 public:
  explicit LittleEndFirstInput(const std::string& path) : file_(path) {}

  // Reads up to `size` bytes into `buffer`; 0 means the end of the file.
  size_t Read(char* buffer, size_t size);

 private:
  ReadOnlyFile file_;
  bool started_ = false;
  bool swapping_ = false;
  int carried_ = -1;  // the first byte of a code unit whose second has not come
};
