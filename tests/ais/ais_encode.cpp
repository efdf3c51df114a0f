// Writes the AIS sentences of messages read from standard input, for a real decoder to read back
// (tests/ais/ais_decoders.py). A message is a block of "key=value" lines (the value is the rest
// of the line, spaces and commas included), blocks separated by an empty line; a key left out is
// "not available" or the struct's default. A message type it does not know ends it with status 1.
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ais/AisMessages.h"
#include "ais/AisSentences.h"

namespace {

using Block = std::map<std::string, std::string>;

std::optional<double> Number(const Block& block, const std::string& key) {
  const auto found = block.find(key);
  if (found == block.end()) return std::nullopt;
  return std::stod(found->second);
}
std::optional<int> Whole(const Block& block, const std::string& key) {
  const auto found = block.find(key);
  if (found == block.end()) return std::nullopt;
  return std::stoi(found->second);
}
std::string Text(const Block& block, const std::string& key) {
  const auto found = block.find(key);
  return found == block.end() ? std::string() : found->second;
}
int WholeOr(const Block& block, const std::string& key, int otherwise) {
  return Whole(block, key).value_or(otherwise);
}

AisBits BitsOfBlock(const Block& block) {
  const std::string type = Text(block, "type");
  const auto mmsi = static_cast<uint32_t>(std::stoul(Text(block, "mmsi")));
  if (type == "1") {
    PositionReportA report;
    report.mmsi = mmsi;
    report.status = static_cast<NavigationStatus>(WholeOr(block, "status", 0));
    report.rateOfTurn = Number(block, "turn");
    report.speed = Number(block, "speed");
    report.accurate = WholeOr(block, "accuracy", 0) != 0;
    report.longitude = Number(block, "lon");
    report.latitude = Number(block, "lat");
    report.course = Number(block, "course");
    report.heading = Whole(block, "heading");
    report.second = Whole(block, "second");
    report.raim = WholeOr(block, "raim", 0) != 0;
    report.radioStatus =
        SotdmaState(static_cast<uint64_t>(WholeOr(block, "reports", 0)), 12, 34, 1234, 42);
    return BitsOf(report);
  }
  if (type == "5") {
    StaticVoyageData data;
    data.mmsi = mmsi;
    data.imo = static_cast<uint32_t>(WholeOr(block, "imo", 0));
    data.callSign = Text(block, "callsign");
    data.name = Text(block, "shipname");
    data.shipType = static_cast<uint8_t>(WholeOr(block, "shiptype", 0));
    data.toBow = WholeOr(block, "to_bow", 0);
    data.toStern = WholeOr(block, "to_stern", 0);
    data.toPort = WholeOr(block, "to_port", 0);
    data.toStarboard = WholeOr(block, "to_starboard", 0);
    data.etaMonth = Whole(block, "month");
    data.etaDay = Whole(block, "day");
    data.etaHour = Whole(block, "hour");
    data.etaMinute = Whole(block, "minute");
    data.draught = Number(block, "draught").value_or(0);
    data.destination = Text(block, "destination");
    return BitsOf(data);
  }
  if (type == "18") {
    PositionReportB report;
    report.mmsi = mmsi;
    report.speed = Number(block, "speed");
    report.accurate = WholeOr(block, "accuracy", 0) != 0;
    report.longitude = Number(block, "lon");
    report.latitude = Number(block, "lat");
    report.course = Number(block, "course");
    report.heading = Whole(block, "heading");
    report.second = Whole(block, "second");
    report.raim = WholeOr(block, "raim", 0) != 0;
    return BitsOf(report);
  }
  if (type == "24A") return BitsOf(StaticDataA{0, mmsi, Text(block, "shipname")});
  if (type == "24B") {
    StaticDataB data;
    data.mmsi = mmsi;
    data.shipType = static_cast<uint8_t>(WholeOr(block, "shiptype", 0));
    data.vendorId = Text(block, "vendorid");
    data.callSign = Text(block, "callsign");
    data.toBow = WholeOr(block, "to_bow", 0);
    data.toStern = WholeOr(block, "to_stern", 0);
    data.toPort = WholeOr(block, "to_port", 0);
    data.toStarboard = WholeOr(block, "to_starboard", 0);
    if (const auto mothership = Whole(block, "mothership_mmsi"))
      data.mothership = static_cast<uint32_t>(*mothership);
    return BitsOf(data);
  }
  throw std::runtime_error("unknown message type \"" + type + "\"");
}

}  // namespace

int main() {
  try {
    AisEncapsulation encapsulation;
    Block block;
    // A message 24's part A, until its part B comes: the two go out together.
    std::optional<Block> partA;
    std::string line;
    const auto flush = [&] {
      if (block.empty()) return;
      std::vector<std::string> sentences;
      const AisStation station =
          Text(block, "station") == "own" ? AisStation::Own : AisStation::Others;
      if (partA && Text(block, "type") == "24B" && Text(block, "mmsi") == Text(*partA, "mmsi")) {
        encapsulation.AppendTogether(BitsOfBlock(*partA), BitsOfBlock(block), station, sentences);
        partA.reset();
      } else if (Text(block, "type") == "24A") {
        partA = block;
      } else {
        encapsulation.Append(BitsOfBlock(block), station, sentences);
      }
      for (const std::string& sentence : sentences) std::cout << sentence << "\r\n";
      block.clear();
    };
    while (std::getline(std::cin, line)) {
      if (line.empty()) {
        flush();
        continue;
      }
      const size_t equals = line.find('=');
      if (equals == std::string::npos) throw std::runtime_error("no key=value: " + line);
      block[line.substr(0, equals)] = line.substr(equals + 1);
    }
    flush();
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "ais_encode: " << error.what() << "\n";
    return 1;
  }
}
