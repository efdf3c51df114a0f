#pragma once
// An existing file opened for reading only. Others may read it at the same time; on Windows the
// open fails while another program has it open for writing. Every failure of the operating
// system raises EInOutError with the Windows error number ("File not found", "I/O error 32").
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  // Opens `path` exactly as given.
  explicit ReadOnlyFile(const std::string& path) : handle_(OpenHandle(path)) {}
  // Closes quietly: a destructor cannot report the failure of a file that was only read.
  ~ReadOnlyFile() { Release(handle_); }

  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ReadOnlyFile(ReadOnlyFile&& other) noexcept : handle_(std::exchange(other.handle_, kNoFile)) {}
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) Release(std::exchange(handle_, std::exchange(other.handle_, kNoFile)));
    return *this;
  }

  bool IsOpen() const noexcept { return handle_ != kNoFile; }
  // Reads up to `size` bytes into `buffer`; 0 means the end of the file.
  size_t Read(char* buffer, size_t size);
  // Closes the file if it is open. The handle is given up even when closing fails.
  void Close();

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is INVALID_HANDLE_VALUE and no descriptor alike.
  static constexpr intptr_t kNoFile = -1;
  static intptr_t OpenHandle(const std::string& path);
  static void Release(intptr_t handle) noexcept;

  intptr_t handle_ = kNoFile;
};
