#include "ubx/UbxChoice.h"

#include <algorithm>

#include "ubx/UbxMessages.h"

namespace {

const std::array<UbxMessageRow, kUbxMessageKinds> kRows{{
    {UbxMessage::NavPosLlh, "NAV-POSLLH", 0x02, false, WriteNavPosLlh},
    {UbxMessage::NavStatus, "NAV-STATUS", 0x03, true, WriteNavStatus},
    {UbxMessage::NavDop, "NAV-DOP", 0x04, true, WriteNavDop},
    {UbxMessage::NavSol, "NAV-SOL", 0x06, true, WriteNavSol},
    {UbxMessage::NavPvt, "NAV-PVT", 0x07, true, WriteNavPvt},
    {UbxMessage::NavVelNed, "NAV-VELNED", 0x12, true, WriteNavVelNed},
    {UbxMessage::NavTimeUtc, "NAV-TIMEUTC", 0x21, false, WriteNavTimeUtc},
    {UbxMessage::NavSat, "NAV-SAT", 0x35, true, WriteNavSat},
}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

const std::array<UbxMessageRow, kUbxMessageKinds>& UbxMessageRows() { return kRows; }

const UbxMessageRow& RowOf(UbxMessage message) { return kRows[static_cast<size_t>(message)]; }

std::string UbxMessageNames(std::string_view separator) {
  std::string names;
  for (const UbxMessageRow& row : kRows) {
    if (!names.empty()) names += separator;
    names += row.name;
  }
  return names;
}

std::optional<UbxMessage> UbxMessageNamed(std::string_view name) {
  for (const UbxMessageRow& row : kRows)
    if (std::equal(name.begin(), name.end(), row.name.begin(), row.name.end(),
                   [](char a, char b) { return Upper(a) == b; }))
      return row.message;
  return std::nullopt;
}

std::optional<std::vector<UbxMessage>> UbxMessagesListed(std::string_view list, std::string& bad) {
  std::array<bool, kUbxMessageKinds> chosen{};
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    const std::string_view name = list.substr(start, comma - start);
    const std::optional<UbxMessage> message = UbxMessageNamed(name);
    if (!message) {
      bad = name;
      return std::nullopt;
    }
    chosen[static_cast<size_t>(*message)] = true;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::vector<UbxMessage> messages;
  for (const UbxMessageRow& row : kRows)
    if (chosen[static_cast<size_t>(row.message)]) messages.push_back(row.message);
  return messages;
}

std::string UbxListFault(std::string_view bad) {
  return (bad.empty() ? std::string("an empty UBX message name")
                      : "unknown UBX message \"" + std::string(bad) + "\"") +
         " (the messages are " + UbxMessageNames(", ") + ")";
}

bool UbxChoice::NeedsSky() const {
  return std::any_of(messages.begin(), messages.end(),
                     [](UbxMessage m) { return RowOf(m).needsSky; });
}
