#pragma once
// A sequence of plain values that stays in memory up to a number of them and goes on in a
// temporary file beyond: what a reader must hold for a while (a GeoJSON Feature's positions
// before its type is known) without memory growing with the file. Values are appended, cut back
// to an earlier size, and read in order from the first.
#include <cstddef>
#include <cstdio>
#include <type_traits>
#include <vector>

template <class T>
class SpillVector {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit SpillVector(size_t inMemory) : inMemory_(inMemory) {}
  ~SpillVector() {
    if (file_) std::fclose(file_);
  }
  SpillVector(const SpillVector&) = delete;
  SpillVector& operator=(const SpillVector&) = delete;

  size_t size() const { return memory_.size() + inFile_; }
  bool empty() const { return size() == 0; }

  // False when the temporary file cannot be made or written.
  bool push_back(const T& value) {
    if (memory_.size() < inMemory_) {
      memory_.push_back(value);
      return true;
    }
    if (!file_ && !(file_ = std::tmpfile())) return false;
    if (writing_ != inFile_ || reading_) {
      if (std::fseek(file_, static_cast<long>(inFile_ * sizeof(T)), SEEK_SET) != 0) return false;
      reading_ = false;
    }
    if (std::fwrite(&value, sizeof(T), 1, file_) != 1) return false;
    writing_ = ++inFile_;
    return true;
  }

  // Keeps the first `count` values.
  void resize(size_t count) {
    if (count >= size()) return;
    if (count <= memory_.size()) {
      memory_.resize(count);
      inFile_ = 0;
    } else {
      inFile_ = count - memory_.size();
    }
  }
  void clear() { resize(0); }

  // Reading in order: Rewind, then Next until it answers false (the end, or a failed read).
  void Rewind() { next_ = 0; }
  bool Next(T& value) {
    if (next_ < memory_.size()) {
      value = memory_[next_++];
      return true;
    }
    if (next_ >= size()) return false;
    const size_t at = next_ - memory_.size();
    if (!reading_ || at == 0) {
      if (std::fseek(file_, static_cast<long>(at * sizeof(T)), SEEK_SET) != 0) return false;
      reading_ = true;
    }
    if (std::fread(&value, sizeof(T), 1, file_) != 1) return false;
    ++next_;
    return true;
  }

 private:
  size_t inMemory_;
  std::vector<T> memory_;
  std::FILE* file_ = nullptr;
  size_t inFile_ = 0;   // values in the file after those in memory
  size_t writing_ = 0;  // where the file's position is for the next write
  bool reading_ = false;
  size_t next_ = 0;
};
