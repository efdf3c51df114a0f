#include "ais/SixBit.h"

void AisBits::PutUnsigned(uint64_t value, int width) {
  for (int bit = width - 1; bit >= 0; --bit)
    bits_.push_back(static_cast<uint8_t>(value >> bit & 1));
}

void AisBits::PutSigned(int64_t value, int width) {
  // Two's complement: the bit pattern of the value as unsigned, its lowest `width` bits.
  PutUnsigned(static_cast<uint64_t>(value), width);
}

namespace {

// The characters of a UTF-8 text one by one: a character beyond ASCII (its lead byte and the
// continuation bytes after it) is one character, given as its lead byte.
template <typename Each>
void ForEachCharacter(std::string_view text, Each each) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte >= 0x80 && byte < 0xC0 && i > 0 && static_cast<unsigned char>(text[i - 1]) >= 0x80)
      continue;
    each(text[i]);
  }
}

}  // namespace

void AisBits::PutText(std::string_view text, int characters) {
  int written = 0;
  ForEachCharacter(text, [&](char c) {
    if (written < characters) PutUnsigned(SixBitCode(c), 6), ++written;
  });
  for (; written < characters; ++written) PutUnsigned(0, 6);
}

unsigned SixBitCode(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c >= '@' && c <= '_') return static_cast<unsigned>(c - '@');
  if (c >= ' ' && c <= '?') return static_cast<unsigned>(c);
  return SixBitCode('?');
}

SixBitFit SixBitFitOf(std::string_view text, int characters) {
  SixBitFit fit;
  int count = 0;
  ForEachCharacter(text, [&](char c) {
    if (++count > characters) {
      fit.cut = true;
      return;
    }
    if (c == '@') fit.endsEarly = true;
    if (c != '?' && SixBitCode(c) == SixBitCode('?')) fit.replaced = true;
  });
  return fit;
}

ArmouredPayload Armour(const AisBits& bits) {
  ArmouredPayload payload;
  const size_t characters = (bits.Size() + 5) / 6;
  payload.fillBits = static_cast<int>(characters * 6 - bits.Size());
  payload.text.reserve(characters);
  for (size_t c = 0; c < characters; ++c) {
    unsigned value = 0;
    for (size_t b = c * 6; b < c * 6 + 6; ++b)
      value = value << 1 | (b < bits.Size() && bits.Bit(b));
    payload.text.push_back(ArmourCharacter(value));
  }
  return payload;
}
