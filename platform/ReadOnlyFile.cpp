#include "platform/ReadOnlyFile.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <optional>

namespace {

// The one input put back, until it is opened again.
struct PutBackInput {
  std::string path;
  ReadOnlyFile file;
};

std::mutex& PutBackLock() {
  static std::mutex lock;
  return lock;
}

std::optional<PutBackInput>& PutBackSlot() {
  static std::optional<PutBackInput> slot;
  return slot;
}

// The path read instead of another, and that other.
std::pair<std::string, std::string>& InsteadSlot() {
  static std::pair<std::string, std::string> slot;
  return slot;
}

}  // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
  std::string opened = path;
  {
    const std::lock_guard<std::mutex> hold(PutBackLock());
    std::optional<PutBackInput>& slot = PutBackSlot();
    if (slot && slot->path == path) {
      *this = std::move(slot->file);
      slot.reset();
      return;
    }
    const auto& [name, copy] = InsteadSlot();
    if (!name.empty() && name == path) opened = copy;
  }
  if (opened != path) {
    handle_ = OpenHandle(opened);
  } else if (path == "-") {
    handle_ = OpenStandardInput();
    standardInput_ = true;
  } else {
    handle_ = OpenHandle(path);
  }
}

void ReadOnlyFile::PutBack(const std::string& path, ReadOnlyFile file, std::string bytes) {
  file.back_ = std::move(bytes);
  file.backPos_ = 0;
  const std::lock_guard<std::mutex> hold(PutBackLock());
  PutBackSlot() = PutBackInput{path, std::move(file)};
}

void ReadOnlyFile::ReadInstead(const std::string& path, const std::string& copy) {
  const std::lock_guard<std::mutex> hold(PutBackLock());
  InsteadSlot() = {path, copy};
}

void ReadOnlyFile::OpenAsItself(const std::string& path) {
  const std::lock_guard<std::mutex> hold(PutBackLock());
  if (PutBackSlot() && PutBackSlot()->path == path) PutBackSlot().reset();
  if (InsteadSlot().first == path) InsteadSlot() = {};
}

size_t ReadOnlyFile::Read(char* buffer, size_t size) {
  if (backPos_ < back_.size()) {
    const size_t n = std::min(size, back_.size() - backPos_);
    std::memcpy(buffer, back_.data() + backPos_, n);
    backPos_ += n;
    if (backPos_ == back_.size()) {
      back_ = std::string();
      backPos_ = 0;
    }
    return n;
  }
  return ReadHandle(buffer, size);
}
