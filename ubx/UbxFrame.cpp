#include "ubx/UbxFrame.h"

namespace {

constexpr size_t kHeaderSize = 4;  // class, id, length

}  // namespace

uint16_t UbxChecksum(std::string_view classToPayload) {
  uint8_t a = 0, b = 0;
  for (const char c : classToPayload) {
    a = static_cast<uint8_t>(a + static_cast<uint8_t>(c));
    b = static_cast<uint8_t>(b + a);
  }
  return static_cast<uint16_t>(a | b << 8);
}

UbxFrame::UbxFrame(std::string& out, uint8_t messageClass, uint8_t id) : out_(out) {
  out_ += static_cast<char>(kUbxSync1);
  out_ += static_cast<char>(kUbxSync2);
  start_ = out_.size();
  U1(messageClass);
  U1(id);
  U2(0);
}

void UbxFrame::U2(uint32_t value) {
  U1(value);
  U1(value >> 8);
}

void UbxFrame::U4(uint32_t value) {
  U2(value);
  U2(value >> 16);
}

void UbxFrame::Finish() {
  const size_t length = out_.size() - start_ - kHeaderSize;
  out_[start_ + 2] = static_cast<char>(length & 0xFF);
  out_[start_ + 3] = static_cast<char>(length >> 8 & 0xFF);
  const uint16_t checksum = UbxChecksum(std::string_view(out_).substr(start_));
  out_ += static_cast<char>(checksum & 0xFF);
  out_ += static_cast<char>(checksum >> 8);
}
