#pragma once
// The bits of an AIS message as its payload carries them, and their armouring into the
// characters of an !AIVDM sentence (ITU-R M.1371, IEC 61162-1's encapsulation).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A message's bit string, written field after field, each field's highest bit first.
class AisBits {
 public:
  // The lowest `width` bits of `value` (width 1 to 38). A value wider than its field is a fault of
  // the caller's: its higher bits are dropped, never spilled into the field before.
  void PutUnsigned(uint64_t value, int width);
  // `value` in two's complement over `width` bits (2 to 38).
  void PutSigned(int64_t value, int width);
  void PutFlag(bool value) { PutUnsigned(value ? 1 : 0, 1); }
  // `text` (UTF-8) in `characters` six-bit characters (SixBitCode): cut beyond them, padded with
  // '@' (zero), the padding a decoder ends the text at. A character beyond ASCII is one '?'. A
  // vessel's name of more than 20 characters is cut so; SixBitFitOf tells the caller to warn.
  void PutText(std::string_view text, int characters);

  size_t Size() const { return bits_.size(); }
  bool Bit(size_t index) const { return bits_[index] != 0; }

 private:
  std::vector<uint8_t> bits_;
};

// The six-bit code of `c` in AIS's text alphabet "@A-Z[\]^_ !"#$%&'()*+,-./0-9:;<=>?": '@' to '_'
// are 0 to 31, ' ' to '?' are 32 to 63. A lower-case letter is taken as its capital; any other
// character is sent as '?'. '@' is in the alphabet, but decoders end a text at it.
unsigned SixBitCode(char c);

// How a text (UTF-8) comes through AIS's alphabet in `characters` characters, for a caller to
// warn of.
struct SixBitFit {
  bool cut = false;        // longer than its field: the characters beyond are not sent
  bool replaced = false;   // holds characters outside the alphabet, sent as '?'
  bool endsEarly = false;  // holds an '@', where decoders end the text
};
SixBitFit SixBitFitOf(std::string_view text, int characters);

// The payload's characters, six bits each (value + 48, 8 more above 39), and the fill bits:
// the zeros added to make the last character whole (0 to 5).
struct ArmouredPayload {
  std::string text;
  int fillBits = 0;
};
ArmouredPayload Armour(const AisBits& bits);

// The character of the six-bit value `value` (0 to 63).
inline char ArmourCharacter(unsigned value) {
  return static_cast<char>(value < 40 ? value + 48 : value + 56);
}
