#include "tests/support/TempFiles.h"

#include <atomic>
#include <chrono>
#include <random>

#include "tests/support/FileBytes.h"

namespace fs = std::filesystem;

std::filesystem::path UniqueTempPath(const std::string& suffix) {
  // Test programs run side by side (and in several build trees): a counter keeps the names of
  // one program apart, the random start and the clock those of different programs.
  static const unsigned run = std::random_device{}();
  static std::atomic<int> counter{0};
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  return fs::temp_directory_path() /
         ("trailcast-test-" + std::to_string(run) + "-" + std::to_string(stamp) + "-" +
          std::to_string(counter++) + suffix);
}

TempFile::TempFile(const std::string& bytes, const std::string& suffix)
    : path_(UniqueTempPath(suffix)) {
  WriteFileBytes(path_.string(), bytes);
}

TempFile::~TempFile() {
  std::error_code ignored;
  fs::remove(path_, ignored);
}

TempDir::TempDir() : path_(UniqueTempPath()) { fs::create_directories(path_); }

TempDir::~TempDir() {
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}
