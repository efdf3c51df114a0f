#include "platform/TextInput.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kRawBlock = 32 * 1024;
constexpr uint32_t kReplacement = 0xFFFD;

void AppendUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

bool IsHighSurrogate(uint32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(uint32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

void Utf16Decoder::Unit(uint16_t unit, std::string& out) {
  if (pending_ != 0) {
    if (IsLowSurrogate(unit)) {
      AppendUtf8(0x10000 + ((pending_ - 0xD800u) << 10) + (unit - 0xDC00u), out);
      pending_ = 0;
      return;
    }
    AppendUtf8(kReplacement, out);
    pending_ = 0;
  }
  if (IsHighSurrogate(unit)) {
    pending_ = unit;
  } else {
    AppendUtf8(IsLowSurrogate(unit) ? kReplacement : unit, out);
  }
}

void Utf16Decoder::Decode(std::string_view bytes, std::string& out) {
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (carried_ < 0) {
      carried_ = byte;
      continue;
    }
    const auto first = static_cast<uint16_t>(carried_);
    carried_ = -1;
    Unit(static_cast<uint16_t>(littleEndFirst_ ? first | (byte << 8) : (first << 8) | byte), out);
  }
}

void Utf16Decoder::Finish(std::string& out) {
  if (pending_ != 0) AppendUtf8(kReplacement, out);
  pending_ = 0;
  carried_ = -1;
}

std::optional<bool> Utf16LittleEndFirst(std::string_view bytes) {
  if (bytes.substr(0, 2) == "\xFF\xFE") return true;
  if (bytes.substr(0, 2) == "\xFE\xFF") return false;
  return std::nullopt;
}

std::string TextOfHead(std::string_view bytes) {
  const std::optional<bool> little = Utf16LittleEndFirst(bytes);
  if (!little) return std::string(bytes);
  std::string text;
  Utf16Decoder(*little).Decode(bytes.substr(2), text);
  return text;
}

TextInput& TextInput::operator=(TextInput&& other) noexcept {
  if (this != &other) {
    file_ = std::move(other.file_);
    started_ = other.started_;
    decoder_ = other.decoder_;
    ended_ = other.ended_;
    decoded_ = std::move(other.decoded_);
    decodedPos_ = other.decodedPos_;
    other.Forget();
  }
  return *this;
}

void TextInput::Forget() {
  started_ = false;
  decoder_.reset();
  ended_ = false;
  decoded_.clear();
  decodedPos_ = 0;
}

void TextInput::Close() {
  Forget();
  file_.Close();
}

size_t TextInput::Start(char* buffer, size_t size) {
  started_ = true;
  // The first read is the caller's, as for any file, unless it shows a mark; a pipe may give the
  // mark's two bytes one at a time.
  size_t n = file_.Read(buffer, size);
  if (n == 1 && size > 1 && (buffer[0] == '\xFF' || buffer[0] == '\xFE')) {
    n += file_.Read(buffer + 1, 1);
  }
  const std::optional<bool> little = Utf16LittleEndFirst(std::string_view(buffer, n));
  if (!little) return n;
  decoder_.emplace(*little);
  decoder_->Decode(std::string_view(buffer + 2, n - 2), decoded_);
  return 0;
}

bool TextInput::Decode() {
  if (ended_) return false;
  std::string raw(kRawBlock, '\0');
  raw.resize(file_.Read(raw.data(), raw.size()));
  decoded_.clear();
  decodedPos_ = 0;
  if (raw.empty()) {
    ended_ = true;
    decoder_->Finish(decoded_);
  } else {
    decoder_->Decode(raw, decoded_);
  }
  return !decoded_.empty() || !ended_;
}

size_t TextInput::Read(char* buffer, size_t size) {
  if (!started_) {
    const size_t n = Start(buffer, size);
    if (!decoder_) return n;
  }
  while (decodedPos_ == decoded_.size()) {
    if (!decoder_) return file_.Read(buffer, size);
    if (!Decode()) return 0;
  }
  const size_t n = std::min(size, decoded_.size() - decodedPos_);
  std::memcpy(buffer, decoded_.data() + decodedPos_, n);
  decodedPos_ += n;
  return n;
}

size_t LittleEndFirstInput::Read(char* buffer, size_t size) {
  if (size < 2) return file_.Read(buffer, size);
  while (true) {
    size_t n = 0;
    if (carried_ >= 0) {
      buffer[n++] = static_cast<char>(carried_);
      carried_ = -1;
    }
    size_t got = file_.Read(buffer + n, size - n);
    n += got;
    if (!started_) {
      // A pipe may give the mark's two bytes one at a time.
      if (n == 1) {
        got = file_.Read(buffer + 1, size - 1);
        n += got;
      }
      started_ = true;
      swapping_ = n >= 2 && buffer[0] == '\xFE' && buffer[1] == '\xFF';
    }
    if (!swapping_ || got == 0) return n;  // a lone last byte goes as it is
    if (n % 2 != 0) carried_ = static_cast<unsigned char>(buffer[--n]);
    for (size_t i = 0; i + 1 < n; i += 2) std::swap(buffer[i], buffer[i + 1]);
    if (n > 0) return n;
  }
}
