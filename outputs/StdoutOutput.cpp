#include "outputs/StdoutOutput.h"

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

void RaiseWriteError() {
  const int error = errno;
  if (error == EPIPE) throw OutputClosed{};
  throw Exception(std::string("Cannot write standard output: ") + std::strerror(error));
}

namespace {
constexpr size_t kHandOverSize = 4096;
}  // namespace

StdoutOutput::~StdoutOutput() {
  if (!held_.empty()) std::fwrite(held_.data(), 1, held_.size(), out_);
}

void StdoutOutput::Send(const Epoch& epoch, CyclePart part) {
  // Called by its own name: no virtual call a sentence.
  epoch.ForEach(form_, part, [this](const std::string& text, SentenceKind kind) {
    StdoutOutput::Sentence(text, kind);
  });
}

void StdoutOutput::Sentence(const std::string& text, SentenceKind) {
  held_ += text;
  held_ += lineEnd_;
  if (paced_ || held_.size() >= kHandOverSize) HandOver();
}

void StdoutOutput::HandOver() {
  std::fwrite(held_.data(), 1, held_.size(), out_);
  held_.clear();
  if (paced_) std::fflush(out_);
  if (std::ferror(out_)) RaiseWriteError();
}

void StdoutOutput::Flush() {
  HandOver();
  if (std::fflush(out_) != 0 || std::ferror(out_)) RaiseWriteError();
}
