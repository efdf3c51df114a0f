#include "forms/IniFiles.h"

#include <windows.h>

namespace {

// The value as the system reads it with this default, however long it is.
std::string ProfileString(const std::string& file, const std::string& section,
                          const std::string& key, const char* defaultValue) {
  std::string buffer(256, '\0');
  for (;;) {
    DWORD length =
        GetPrivateProfileStringA(section.c_str(), key.c_str(), defaultValue, buffer.data(),
                                 static_cast<DWORD>(buffer.size()), file.c_str());
    // A value that fills the buffer to its last byte may have been cut short.
    if (length + 1 < buffer.size()) {
      buffer.resize(length);
      return buffer;
    }
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace

std::string TIniFile::ReadString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue) const {
  // The system answers an absent key with the default it is given; a present key gives the
  // same text whatever the default, so two different defaults tell the two apart.
  static const char kFirst[] = "\x01", kSecond[] = "\x02";
  std::string value = ProfileString(fileName_, section, key, kFirst);
  if (value == kFirst && ProfileString(fileName_, section, key, kSecond) == kSecond) {
    return defaultValue;
  }
  return value;
}

void TIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) const {
  if (!WritePrivateProfileStringA(section.c_str(), key.c_str(), value.c_str(), fileName_.c_str())) {
    throw EIniFileException("Unable to write to " + fileName_);
  }
}
