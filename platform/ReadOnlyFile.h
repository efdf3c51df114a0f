#pragma once
// An existing file opened for reading only. Others may read it at the same time; on Windows the
// open fails while another program has it open for writing. Every failure of the operating
// system raises EInOutError with the Windows error number ("File not found", "I/O error 32").
// "-" names standard input, as other tools take it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

class ReadOnlyFile {
 public:
  ReadOnlyFile() = default;
  // Opens `path` exactly as given, or takes over the input PutBack left for it.
  explicit ReadOnlyFile(const std::string& path);
  // Closes quietly: a destructor cannot report the failure of a file that was only read.
  ~ReadOnlyFile() { Release(handle_); }

  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  ReadOnlyFile(ReadOnlyFile&& other) noexcept
      : handle_(std::exchange(other.handle_, kNoFile)),
        standardInput_(other.standardInput_),
        back_(std::move(other.back_)),
        backPos_(std::exchange(other.backPos_, 0)) {}
  ReadOnlyFile& operator=(ReadOnlyFile&& other) noexcept {
    if (this != &other) {
      Release(std::exchange(handle_, std::exchange(other.handle_, kNoFile)));
      standardInput_ = other.standardInput_;
      back_ = std::move(other.back_);
      backPos_ = std::exchange(other.backPos_, 0);
    }
    return *this;
  }

  // An input that can be read only once (a pipe, a FIFO, standard input) whose first `bytes`
  // were read to tell what it holds: the next ReadOnlyFile opened with `path` is this one,
  // and hands those bytes out again before anything further. Replaces any input left before.
  static void PutBack(const std::string& path, ReadOnlyFile file, std::string bytes);
  // Every ReadOnlyFile opened with `path` from now on opens `copy` instead (a copy of an input
  // that can be read only once, for a reader that reads its file twice).
  static void ReadInstead(const std::string& path, const std::string& copy);
  // `path` opens as itself again: what PutBack or ReadInstead left for it is given up.
  static void OpenAsItself(const std::string& path);

  bool IsOpen() const noexcept { return handle_ != kNoFile; }
  // Reads up to `size` bytes into `buffer`; 0 means the end of the file.
  size_t Read(char* buffer, size_t size);
  // Closes the file if it is open. The handle is given up even when closing fails.
  void Close();

 private:
  // A Windows HANDLE or a POSIX descriptor; -1 is INVALID_HANDLE_VALUE and no descriptor alike.
  static constexpr intptr_t kNoFile = -1;
  static intptr_t OpenHandle(const std::string& path);
  // A handle of its own on the process's standard input.
  static intptr_t OpenStandardInput();
  static void Release(intptr_t handle) noexcept;
  // Reads from the system.
  size_t ReadHandle(char* buffer, size_t size);

  intptr_t handle_ = kNoFile;
  bool standardInput_ = false;  // a pipe's writer that closed it ends standard input
  std::string back_;            // bytes put back, handed out before the handle is read
  size_t backPos_ = 0;
};
