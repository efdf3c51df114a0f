#include "traffic/TargetChoice.h"

std::string InAisAlphabet(const std::string& text, int characters) {
  std::string sent;
  for (const char c : text) {
    if (static_cast<int>(sent.size()) == characters) break;
    // A character of several bytes in UTF-8 is one '?', on its first byte.
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
    if (c >= 'a' && c <= 'z') {
      sent += static_cast<char>(c - 'a' + 'A');
    } else if (c >= ' ' && c <= '_') {
      sent += c;
    } else {
      sent += '?';
    }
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
