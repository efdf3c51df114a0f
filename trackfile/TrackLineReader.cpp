#include "trackfile/TrackLineReader.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr size_t kBufferSize = 64 * 1024;
constexpr char kCR = 13;
constexpr char kLF = 10;
constexpr char kCtrlZ = 26;

}  // namespace

TrackLineReader::TrackLineReader() = default;
TrackLineReader::~TrackLineReader() = default;

TrackLineReader::TrackLineReader(TrackLineReader&& other) noexcept
    : file_(std::move(other.file_)),
      buffer_(std::move(other.buffer_)),
      pos_(std::exchange(other.pos_, 0)),
      end_(std::exchange(other.end_, 0)),
      physicalEnd_(std::exchange(other.physicalEnd_, false)),
      stop_(std::move(other.stop_)) {}

TrackLineReader& TrackLineReader::operator=(TrackLineReader&& other) noexcept {
  if (this != &other) {
    file_ = std::move(other.file_);
    buffer_.swap(other.buffer_);
    pos_ = std::exchange(other.pos_, 0);
    end_ = std::exchange(other.end_, 0);
    physicalEnd_ = std::exchange(other.physicalEnd_, false);
    stop_ = std::move(other.stop_);
  }
  return *this;
}

void TrackLineReader::Open(const std::string& path) {
  file_ = TextInput(path);
  if (!buffer_) buffer_.reset(new char[kBufferSize]);
  pos_ = end_ = 0;
  physicalEnd_ = false;
}

void TrackLineReader::Close() {
  pos_ = end_ = 0;
  physicalEnd_ = false;
  file_.Close();
}

bool TrackLineReader::Fill() {
  if (pos_ < end_) return true;
  if (physicalEnd_) return false;
  if (stop_ && stop_()) {
    physicalEnd_ = true;
    pos_ = end_ = 0;
    return false;
  }
  pos_ = 0;
  end_ = file_.Read(buffer_.get(), kBufferSize);
  physicalEnd_ = end_ == 0;
  return !physicalEnd_;
}

bool TrackLineReader::AtEnd() { return !Fill() || buffer_[pos_] == kCtrlZ; }

std::string TrackLineReader::ReadLine() {
  std::string line;
  ReadLine(line);
  return line;
}

void TrackLineReader::ReadLine(std::string& line) {
  line.clear();
  // Keeps what is still below the cap and skips the rest, so the line ends where it always did.
  auto keep = [&line](const char* start, size_t length) {
    if (line.size() < kMaxLineText)
      line.append(start, std::min(length, kMaxLineText - line.size()));
  };
  while (Fill()) {
    const char* start = buffer_.get() + pos_;
    size_t available = end_ - pos_;
    const char* cr = static_cast<const char*>(std::memchr(start, kCR, available));
    size_t length = cr ? static_cast<size_t>(cr - start) : available;
    // Ctrl-Z is rare, so looking for it only before the CR costs a second short scan at most.
    if (const void* ctrlZ = std::memchr(start, kCtrlZ, length)) {
      length = static_cast<size_t>(static_cast<const char*>(ctrlZ) - start);
      keep(start, length);
      pos_ += length;
      return;
    }
    keep(start, length);
    pos_ += length;
    if (cr) {
      ++pos_;
      // The LF of a CR LF may be the first byte of the next buffer.
      if (Fill() && buffer_[pos_] == kLF) ++pos_;
      return;
    }
  }
}
