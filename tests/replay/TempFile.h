#pragma once
// A file of given bytes in the temporary folder, removed again at the end of the test.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

class TempFile {
 public:
  explicit TempFile(const std::string& bytes) : path_(UniquePath()) {
    std::ofstream(path_, std::ios::binary) << bytes;
  }
  ~TempFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  std::string Path() const { return path_.string(); }

  // A name in the temporary folder that no file has.
  static std::filesystem::path UniquePath() {
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("trailcast-test-" + std::to_string(Stamp()) + "-" + std::to_string(counter++) + ".plt");
  }

 private:
  static long long Stamp() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

  std::filesystem::path path_;
};
