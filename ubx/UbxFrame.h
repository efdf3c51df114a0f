#pragma once
// One UBX frame as u-blox receivers send it: the sync characters 0xB5 0x62, the message's class
// and id, the payload's length (two bytes, little-endian), the payload, and the two bytes of the
// 8-bit Fletcher checksum over everything from the class to the payload's end. Every number in a
// payload is little-endian, of the width the message's layout gives it.
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr unsigned char kUbxSync1 = 0xB5, kUbxSync2 = 0x62;

// The checksum of `classToPayload` (class, id, length and payload): CK_A in the low byte, CK_B
// in the high byte, the order they are sent in.
uint16_t UbxChecksum(std::string_view classToPayload);

// Appends a frame to `out` field by field: the header at once, then the payload's numbers; Finish
// writes the length and the checksum. The bytes are those of `out`, a string as every feed sends.
class UbxFrame {
 public:
  UbxFrame(std::string& out, uint8_t messageClass, uint8_t id);
  void U1(uint32_t value) { out_ += static_cast<char>(value & 0xFF); }
  void I1(int32_t value) { U1(static_cast<uint32_t>(value)); }
  void U2(uint32_t value);
  void I2(int32_t value) { U2(static_cast<uint32_t>(value)); }
  void U4(uint32_t value);
  void I4(int32_t value) { U4(static_cast<uint32_t>(value)); }
  void Zeros(int count) { out_.append(static_cast<size_t>(count), '\0'); }
  void Finish();

 private:
  std::string& out_;
  size_t start_;  // where the class byte is
};
