#include <windows.h>

#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/ReadOnlyFile.h"

namespace {

HANDLE AsHandle(intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

intptr_t ReadOnlyFile::OpenHandle(const std::string& path) {
  // Sharing read access only is what makes the open fail (error 32) while a program writes it.
  HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (handle == INVALID_HANDLE_VALUE) throw EInOutError(static_cast<int>(GetLastError()));
  return reinterpret_cast<intptr_t>(handle);
}

intptr_t ReadOnlyFile::OpenStandardInput() {
  HANDLE own = INVALID_HANDLE_VALUE;
  const HANDLE process = GetCurrentProcess();
  if (!DuplicateHandle(process, GetStdHandle(STD_INPUT_HANDLE), process, &own, 0, FALSE,
                       DUPLICATE_SAME_ACCESS)) {
    throw EInOutError(static_cast<int>(GetLastError()));
  }
  return reinterpret_cast<intptr_t>(own);
}

size_t ReadOnlyFile::ReadHandle(char* buffer, size_t size) {
  if (!IsOpen()) throw EInOutError(ERROR_INVALID_HANDLE);
  DWORD wanted = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
  DWORD got = 0;
  if (!ReadFile(AsHandle(handle_), buffer, wanted, &got, nullptr)) {
    const DWORD error = GetLastError();
    // A pipe on standard input ends so when its writer is done; a pipe named as a file that
    // breaks off stays an error.
    if (error == ERROR_BROKEN_PIPE && standardInput_) return 0;
    throw EInOutError(static_cast<int>(error));
  }
  return got;
}

void ReadOnlyFile::Close() {
  if (!IsOpen()) return;
  // The member is cleared before the result is known, so a failed close is never tried again.
  if (!::CloseHandle(AsHandle(std::exchange(handle_, kNoFile)))) {
    throw EInOutError(static_cast<int>(GetLastError()));
  }
}

void ReadOnlyFile::Release(intptr_t handle) noexcept {
  if (handle != kNoFile) ::CloseHandle(AsHandle(handle));
}
