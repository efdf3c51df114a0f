#pragma once
// One small owner per handle kind: it frees its handle once, cannot be copied, and moves
// without throwing. A null handle owns nothing.
#include <windows.h>

#include <utility>

template <typename Handle, auto Free>
class HandleOwner {
 public:
  HandleOwner() = default;
  explicit HandleOwner(Handle handle) : handle_(handle) {}
  ~HandleOwner() {
    if (handle_) Free(handle_);
  }
  HandleOwner(const HandleOwner&) = delete;
  HandleOwner& operator=(const HandleOwner&) = delete;
  HandleOwner(HandleOwner&& other) noexcept : handle_(std::exchange(other.handle_, Handle{})) {}
  HandleOwner& operator=(HandleOwner&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }

  Handle Get() const { return handle_; }

 private:
  Handle handle_{};
};

// Processes, threads and files. CreateFile's INVALID_HANDLE_VALUE must be made null first.
using KernelHandle = HandleOwner<HANDLE, CloseHandle>;
