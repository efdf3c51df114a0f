#include "formats/TextLines.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kBlock = 64 * 1024;
// A whole kept line and a block after it.
constexpr size_t kCapacity = kMaxTextLine + kBlock;

// The first CR or LF in [from, to), or `to`. The C library's search runs many bytes a step, where
// a loop of single bytes is where a reader of short lines spends its time; a span at a time keeps
// a file of CR line ends from being searched to the buffer's end for an LF at every line.
const char* LineEnd(const char* from, const char* to) {
  constexpr size_t kSpan = 256;
  while (from < to) {
    const size_t span = std::min(static_cast<size_t>(to - from), kSpan);
    const void* lf = std::memchr(from, '\n', span);
    const char* end = lf ? static_cast<const char*>(lf) : from + span;
    if (const void* cr = std::memchr(from, '\r', static_cast<size_t>(end - from)))
      return static_cast<const char*>(cr);
    if (lf) return end;
    from = end;
  }
  return to;
}

}  // namespace

TextLines::TextLines(const std::string& path, std::function<bool()> stopRequested)
    : file_(path), stopRequested_(std::move(stopRequested)), buffer_(new char[kCapacity]) {}

bool TextLines::Fill() {
  if (physicalEnd_) return false;
  if (stopRequested_ && stopRequested_()) {
    physicalEnd_ = true;
    return false;
  }
  if (pos_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  const size_t room = kCapacity - end_;
  const size_t n = file_.Read(buffer_.get() + end_, room < kBlock ? room : kBlock);
  if (n == 0) {
    physicalEnd_ = true;
    return false;
  }
  end_ += n;
  return true;
}

bool TextLines::AtEnd() {
  while (true) {
    if (skipLf_ && pos_ < end_) {
      if (buffer_[pos_] == '\n') ++pos_;
      skipLf_ = false;
    }
    if (pos_ < end_) return false;
    if (!Fill()) return true;
  }
}

bool TextLines::ReadLine(std::string_view& line, bool& cut) {
  if (AtEnd()) return false;
  cut = false;
  size_t scanned = pos_;
  while (true) {
    const char* stop = LineEnd(buffer_.get() + scanned, buffer_.get() + end_);
    if (stop != buffer_.get() + end_) {
      const size_t lineEnd = stop - buffer_.get();
      const size_t kept = lineEnd - pos_;
      line = std::string_view(buffer_.get() + pos_, kept < kMaxTextLine ? kept : kMaxTextLine);
      cut = cut || kept > kMaxTextLine;
      pos_ = lineEnd + 1;
      skipLf_ = *stop == '\r';
      ++lineNumber_;
      lineEnded_ = true;
      return true;
    }
    if (end_ - pos_ > kMaxTextLine) return ReadCutLine(line, cut);
    scanned = end_;
    const size_t keptBefore = pos_;
    if (!Fill()) {
      // The last line of the file, without a line end.
      line = std::string_view(buffer_.get() + pos_, end_ - pos_);
      pos_ = end_;
      ++lineNumber_;
      lineEnded_ = false;
      return true;
    }
    scanned -= keptBefore;  // Fill moved the text to the front of the buffer
  }
}

bool TextLines::ReadCutLine(std::string_view& line, bool& cut) {
  // The kept part goes to the front; the rest of the line, here and in the blocks after it, is
  // passed over up to its end.
  cut = true;
  std::memmove(buffer_.get(), buffer_.get() + pos_, kMaxTextLine);
  const size_t keep = kMaxTextLine;
  pos_ = end_ = keep;
  lineEnded_ = false;
  while (!physicalEnd_) {
    if (stopRequested_ && stopRequested_()) {
      physicalEnd_ = true;
      break;
    }
    const size_t n = file_.Read(buffer_.get() + keep, kBlock);
    if (n == 0) {
      physicalEnd_ = true;
      break;
    }
    const char* block = buffer_.get() + keep;
    const char* stop = LineEnd(block, block + n);
    if (stop != block + n) {
      skipLf_ = *stop == '\r';
      const size_t after = (stop - block) + 1;
      std::memmove(buffer_.get() + keep, block + after, n - after);
      end_ = keep + (n - after);
      lineEnded_ = true;
      break;
    }
  }
  line = std::string_view(buffer_.get(), kMaxTextLine);
  ++lineNumber_;
  return true;
}
