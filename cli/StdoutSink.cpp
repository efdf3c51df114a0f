/*
 * Collects sentences in one form and hands them to stdio, at once when paced, otherwise in blocks.
 * Stdio failures become exceptions, except in the destructor, which must not throw.
 */
#include "cli/StdoutSink.h"

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

void RaiseWriteError() {
  // Saved first, since building the message may change errno.
  const int error = errno;
  if (error == EPIPE) throw OutputClosed{};
  throw Exception(std::string("Cannot write standard output: ") + std::strerror(error));
}

namespace {
constexpr size_t kHandOverSize = 4096;
}  // namespace

StdoutSink::~StdoutSink() {
  if (!held_.empty()) std::fwrite(held_.data(), 1, held_.size(), out_);
}

void StdoutSink::Send(const SentenceTexts& texts, SentenceKind) {
  if (texts.In(form_).empty()) return;  // a sentence of the other form only
  held_ += texts.In(form_);
  held_ += lineEnd_;
  if (paced_ || held_.size() >= kHandOverSize) HandOver();
}

void StdoutSink::HandOver() {
  std::fwrite(held_.data(), 1, held_.size(), out_);
  held_.clear();
  if (paced_) std::fflush(out_);
  if (std::ferror(out_)) RaiseWriteError();
}

void StdoutSink::Flush() {
  HandOver();
  // A full disk may show only here, when stdio empties its own buffer.
  if (std::fflush(out_) != 0 || std::ferror(out_)) RaiseWriteError();
}
