#include "cli/StdoutSink.h"

#include <cerrno>
#include <cstring>

#include "platform/Exceptions.h"

void RaiseWriteError() {
  const int error = errno;
  if (error == EPIPE) throw OutputClosed{};
  throw Exception(std::string("Cannot write standard output: ") + std::strerror(error));
}

void StdoutSink::Send(const SentenceTexts& texts, SentenceKind) {
  line_.assign(texts.In(form_));
  line_ += lineEnd_;
  std::fwrite(line_.data(), 1, line_.size(), out_);
  if (paced_) std::fflush(out_);
  if (std::ferror(out_)) RaiseWriteError();
}

void StdoutSink::Flush() {
  if (std::fflush(out_) != 0 || std::ferror(out_)) RaiseWriteError();
}
