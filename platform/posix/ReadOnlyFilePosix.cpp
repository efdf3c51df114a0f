#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/ReadOnlyFile.h"

namespace {

// The Windows numbers, so that messages read the same in both builds.
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kOperationAborted = 995;

bool IsDirectory(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Windows tells a missing file (2) from a missing folder on its way (3); POSIX says ENOENT to both.
int MissingEntryError(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return kFileNotFound;
  std::string folder = slash == 0 ? std::string("/") : path.substr(0, slash);
  return IsDirectory(folder) ? kFileNotFound : kPathNotFound;
}

int WindowsError(int error, const std::string& path) {
  switch (error) {
    case ENOENT:
      return MissingEntryError(path);
    case ENOTDIR:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return kAccessDenied;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EBADF:
      return kInvalidHandle;
    case EINTR:
      return kOperationAborted;
    default:
      return error;
  }
}

}  // namespace

intptr_t ReadOnlyFile::OpenHandle(const std::string& path) {
  // A signal that ends a wait here (opening a FIFO that has no writer, reading a terminal) is
  // the user's Ctrl-C or a request to terminate: the open or read ends instead of waiting on.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EInOutError(WindowsError(errno, path));
  // Windows refuses to open a folder as a file; here the open succeeds and only reading fails.
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    throw EInOutError(kAccessDenied);
  }
  return fd;
}

intptr_t ReadOnlyFile::OpenStandardInput() {
  const int fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) throw EInOutError(WindowsError(errno, std::string()));
  return fd;
}

size_t ReadOnlyFile::ReadHandle(char* buffer, size_t size) {
  if (!IsOpen()) throw EInOutError(kInvalidHandle);
  const ssize_t got = read(static_cast<int>(handle_), buffer, std::min<size_t>(size, 1u << 30));
  if (got < 0) throw EInOutError(WindowsError(errno, std::string()));
  return static_cast<size_t>(got);
}

void ReadOnlyFile::Close() {
  if (!IsOpen()) return;
  // Retrying close after EINTR could close a descriptor another thread has just been given.
  if (close(static_cast<int>(std::exchange(handle_, kNoFile))) != 0 && errno != EINTR) {
    throw EInOutError(WindowsError(errno, std::string()));
  }
}

void ReadOnlyFile::Release(intptr_t handle) noexcept {
  if (handle != kNoFile) close(static_cast<int>(handle));
}
