#pragma once
// The NAV messages of one epoch, each appended to `out` as a whole frame (UbxFrame.h), fields as
// u-blox's interface description lays them out (the u-blox 8 / M8 protocol, version 15 to 23).
#include <string>

#include "ubx/UbxSolution.h"

inline constexpr uint8_t kUbxNavClass = 0x01;

// 0x01 0x07, 92 bytes: time, fix, position, both heights, velocity, heading, accuracies, PDOP.
void WriteNavPvt(std::string& out, const UbxSolution& s);
// 0x01 0x04, 18 bytes: GDOP, PDOP, TDOP, VDOP, HDOP, NDOP, EDOP.
void WriteNavDop(std::string& out, const UbxSolution& s);
// 0x01 0x35, 8 + 12 a satellite: every satellite in view, GPS (gnssId 0), svId the PRN.
void WriteNavSat(std::string& out, const UbxSolution& s);
// 0x01 0x21, 20 bytes: the UTC time.
void WriteNavTimeUtc(std::string& out, const UbxSolution& s);
// 0x01 0x02, 28 bytes: the position and both heights.
void WriteNavPosLlh(std::string& out, const UbxSolution& s);
// 0x01 0x12, 36 bytes: the velocity in cm/s, the heading.
void WriteNavVelNed(std::string& out, const UbxSolution& s);
// 0x01 0x06, 52 bytes: the fix with its position and velocity in the Earth-fixed frame (cm).
void WriteNavSol(std::string& out, const UbxSolution& s);
// 0x01 0x03, 16 bytes: the fix, the time to the first fix and since the start.
void WriteNavStatus(std::string& out, const UbxSolution& s);
