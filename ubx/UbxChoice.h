#pragma once
// Which UBX messages a receiver sends each epoch: one row a message, in the order of their ids,
// the order a u-blox receiver sends its navigation epoch in. The default is what a modern
// receiver sends: NAV-DOP, NAV-PVT, NAV-TIMEUTC and NAV-SAT; the older NAV-POSLLH, NAV-STATUS,
// NAV-SOL and NAV-VELNED are there for consumers that read those.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/Sky.h"
#include "ubx/UbxSolution.h"

enum class UbxMessage {
  NavPosLlh,
  NavStatus,
  NavDop,
  NavSol,
  NavPvt,
  NavVelNed,
  NavTimeUtc,
  NavSat
};

inline constexpr int kUbxMessageKinds = 8;

struct UbxMessageRow {
  UbxMessage message;
  std::string_view name;  // "NAV-PVT", as a list names it
  uint8_t id;             // of class NAV, 0x01
  bool needsSky;          // it tells of the satellites (a count, dilutions, the sky)
  void (*write)(std::string& out, const UbxSolution& solution);
};

// In the order of UbxMessage, the ids' order.
const std::array<UbxMessageRow, kUbxMessageKinds>& UbxMessageRows();
const UbxMessageRow& RowOf(UbxMessage message);
// The names in their order, joined by `separator`.
std::string UbxMessageNames(std::string_view separator);

// "NAV-PVT" ... in any case; nothing for another name.
std::optional<UbxMessage> UbxMessageNamed(std::string_view name);

// A comma-separated list of names ("NAV-PVT,NAV-SAT"), each then sent once in the ids' order;
// nothing when a name is unknown or empty, with that name in `bad`.
std::optional<std::vector<UbxMessage>> UbxMessagesListed(std::string_view list, std::string& bad);

// The words of a list's fault for the option that reads it: 'unknown UBX message "NAV-XYZ" (the
// messages are NAV-POSLLH, ...)'.
std::string UbxListFault(std::string_view bad);

struct UbxChoice {
  std::vector<UbxMessage> messages{UbxMessage::NavDop, UbxMessage::NavPvt, UbxMessage::NavTimeUtc,
                                   UbxMessage::NavSat};
  double maskDegrees = kDefaultMaskDegrees;  // the sky's, as the NMEA cycle's

  bool NeedsSky() const;
};
