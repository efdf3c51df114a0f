#pragma once
// An INI file, read and written key by key through the system's private-profile functions.
#include <string>

#include "platform/Exceptions.h"

class EIniFileException : public Exception {
 public:
  using Exception::Exception;
};

class TIniFile {
 public:
  explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}

  const std::string& FileName() const { return fileName_; }

  // The key's value; `defaultValue` when the file, the section or the key does not exist. A key
  // that is present with an empty value reads as "".
  std::string ReadString(const std::string& section, const std::string& key,
                         const std::string& defaultValue) const;
  // Sets the key, creating the file and the section when missing; other keys stay as they are.
  // Raises EIniFileException "Unable to write to <file>" when the system cannot write.
  void WriteString(const std::string& section, const std::string& key,
                   const std::string& value) const;

 private:
  std::string fileName_;
};
