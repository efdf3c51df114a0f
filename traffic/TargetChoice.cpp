#include "traffic/TargetChoice.h"

#include "ais/SixBit.h"

std::string InAisAlphabet(const std::string& text, int characters) {
  std::string sent;
  for (const char c : text) {
    if (static_cast<int>(sent.size()) == characters) break;
    // A character of several bytes in UTF-8 is one '?', on its first byte.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    // The six-bit code's character: '@' to '_' are 0 to 31, ' ' to '?' 32 to 63.
    const unsigned code = SixBitCode(c);
    sent += static_cast<char>(code < 32 ? code + '@' : code);
  }
  return sent;
}

std::string DefaultVesselName(const std::string& file) {
  const size_t slash = file.find_last_of("/\\:");
  std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}
