#pragma once
// Files and folders of a test in the system's temporary folder, removed again at the end.
#include <filesystem>
#include <string>

// A name in the temporary folder that no file has, ending in `suffix`.
std::filesystem::path UniqueTempPath(const std::string& suffix = "");

// A file of given bytes.
class TempFile {
 public:
  explicit TempFile(const std::string& bytes, const std::string& suffix = ".plt");
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

// A new empty folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string Path() const { return path_.string(); }
  // A file (or folder) of that name in this folder.
  std::string File(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};
