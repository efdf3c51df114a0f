#pragma once
// One file for a whole fuzz run, rewritten for every input and removed at exit: for the readers
// that take a file's name.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

class ScratchFile {
 public:
  explicit ScratchFile(const char* suffix = "") {
    std::string name = std::string("/tmp/trailcast-fuzz-XXXXXX") + suffix;
    fd_ = mkstemps(name.data(), static_cast<int>(std::string_view(suffix).size()));
    if (fd_ < 0) std::abort();
    path_ = name;
  }
  ~ScratchFile() {
    close(fd_);
    unlink(path_.c_str());
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  void Write(std::string_view bytes) {
    if (ftruncate(fd_, 0) != 0) std::abort();
    size_t done = 0;
    while (done < bytes.size()) {
      ssize_t n = pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
      if (n <= 0) std::abort();
      done += static_cast<size_t>(n);
    }
  }
  const std::string& Path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};
