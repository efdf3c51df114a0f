#include "gpsdserver/AisReports.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

// From ITU-R M.1371's tables, in the words of gpsd's protocol reference.
constexpr std::array<const char*, 16> kStatusTexts = {
    "Under way using engine",
    "At anchor",
    "Not under command",
    "Restricted manoeuverability",
    "Constrained by her draught",
    "Moored",
    "Aground",
    "Engaged in Fishing",
    "Under way sailing",
    "Reserved for future amendment of Navigational Status for HSC",
    "Reserved for future amendment of Navigational Status for WIG",
    "Power-driven vessel towing astern (regional use)",
    "Power-driven vessel pushing ahead or towing alongside (regional use).",
    "Reserved for future use",
    "AIS-SART is active",
    "Undefined"};

constexpr std::array<const char*, 16> kEpfdTexts = {"Undefined",
                                                    "GPS",
                                                    "GLONASS",
                                                    "Combined GPS/GLONASS",
                                                    "Loran-C",
                                                    "Chayka",
                                                    "Integrated navigation system",
                                                    "Surveyed",
                                                    "Galileo",
                                                    "Reserved",
                                                    "Reserved",
                                                    "Reserved",
                                                    "Reserved",
                                                    "Reserved",
                                                    "Reserved",
                                                    "Internal GNSS"};

std::string ShipTypeText(unsigned type) {
  static const char* const kSingles[] = {"Fishing",
                                         "Towing",
                                         "Towing: length exceeds 200m or breadth exceeds 25m",
                                         "Dredging or underwater ops",
                                         "Diving ops",
                                         "Military ops",
                                         "Sailing",
                                         "Pleasure Craft",
                                         "Reserved",
                                         "Reserved"};
  static const char* const kServices[] = {"Pilot Vessel",
                                          "Search and Rescue vessel",
                                          "Tug",
                                          "Port Tender",
                                          "Anti-pollution equipment",
                                          "Law Enforcement",
                                          "Spare - Local Vessel",
                                          "Spare - Local Vessel",
                                          "Medical Transport",
                                          "Noncombatant ship according to RR Resolution No. 18"};
  static const char* const kCategories[] = {"all ships of this type",  "Hazardous category A",
                                            "Hazardous category B",    "Hazardous category C",
                                            "Hazardous category D",    "Reserved for future use",
                                            "Reserved for future use", "Reserved for future use",
                                            "Reserved for future use", "No additional information"};
  if (type == 0 || type > 99) return "Not available";
  if (type < 20) return "Reserved for future use";
  const unsigned tens = type / 10, unit = type % 10;
  if (tens == 3) return kSingles[unit];
  if (tens == 5) return kServices[unit];
  static const char* const kKinds[] = {"",
                                       "",
                                       "Wing in ground (WIG)",
                                       "",
                                       "High speed craft (HSC)",
                                       "",
                                       "Passenger",
                                       "Cargo",
                                       "Tanker",
                                       "Other Type"};
  // The WIG rows have no "no additional information".
  const char* category = tens == 2 && unit == 9 ? kCategories[5] : kCategories[unit];
  return std::string(kKinds[tens]) + ", " + category;
}

class Bits {
 public:
  explicit Bits(const std::vector<uint8_t>& bits) : bits_(bits) {}
  std::size_t Size() const { return bits_.size(); }
  uint32_t U(std::size_t start, int width) const {
    uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
      const std::size_t at = start + static_cast<std::size_t>(i);
      value = (value << 1) | (at < bits_.size() ? bits_[at] : 0);
    }
    return value;
  }
  int32_t I(std::size_t start, int width) const {
    const uint32_t value = U(start, width);
    const uint32_t sign = 1u << (width - 1);
    return static_cast<int32_t>(value ^ sign) - static_cast<int32_t>(sign);
  }
  bool B(std::size_t start) const { return U(start, 1) != 0; }
  // Six-bit text, its '@' padding and trailing spaces cut.
  std::string Text(std::size_t start, int characters) const {
    std::string text;
    for (int i = 0; i < characters; ++i) {
      const uint32_t v = U(start + static_cast<std::size_t>(6 * i), 6);
      text += static_cast<char>(v < 32 ? v + 64 : v);
    }
    const std::size_t at = text.find('@');
    if (at != std::string::npos) text.resize(at);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
  }

 private:
  const std::vector<uint8_t>& bits_;
};

// One object's text, its fields in order.
class Object {
 public:
  Object(const std::string& device, uint32_t type, uint32_t repeat, uint32_t mmsi, bool scaled) {
    text_ = "{\"class\":\"AIS\"";
    Add("device", Quoted(device));
    Add("type", type);
    Add("repeat", repeat);
    Add("mmsi", mmsi);
    Add("scaled", scaled ? "true" : "false");
  }
  void Add(const char* name, const std::string& value) {
    text_ += ",\"";
    text_ += name;
    text_ += "\":";
    text_ += value;
  }
  void Add(const char* name, const char* value) { Add(name, std::string(value)); }
  void Add(const char* name, int64_t value) { Add(name, std::to_string(value)); }
  void Add(const char* name, uint32_t value) { Add(name, std::to_string(value)); }
  void Add(const char* name, int32_t value) { Add(name, std::to_string(value)); }
  void Flag(const char* name, bool value) { Add(name, value ? "true" : "false"); }
  void Text(const char* name, const std::string& value) { Add(name, Quoted(value)); }
  void Fixed(const char* name, double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    Add(name, std::string(text));
  }
  std::string Done() const { return text_ + "}"; }

  static std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }

 private:
  std::string text_;
};

// The rate of turn as gpsd scales it: the sensor's degrees a minute, or what stands for none.
void Turn(Object& object, int32_t raw, bool scaled) {
  if (!scaled) {
    object.Add("turn", raw);
  } else if (raw == -128) {
    object.Add("turn", "\"nan\"");
  } else if (raw == 127) {
    object.Add("turn", "\"fastright\"");
  } else if (raw == -127) {
    object.Add("turn", "\"fastleft\"");
  } else {
    const double rate = std::pow(raw / 4.733, 2);
    object.Add("turn", static_cast<int32_t>(std::lround(raw < 0 ? -rate : rate)));
  }
}

// Speed, position and course of messages 1-3 and 18, from `at` (the speed's first bit).
void Motion(Object& object, const Bits& bits, std::size_t at, bool scaled) {
  const uint32_t speed = bits.U(at, 10);
  const int32_t lon = bits.I(at + 11, 28), lat = bits.I(at + 39, 27);
  const uint32_t course = bits.U(at + 66, 12);
  if (scaled) {
    object.Fixed("speed", speed / 10.0, 1);
  } else {
    object.Add("speed", speed);
  }
  object.Flag("accuracy", bits.B(at + 10));
  if (scaled) {
    object.Fixed("lon", lon / 600000.0, 6);
    object.Fixed("lat", lat / 600000.0, 6);
    object.Fixed("course", course / 10.0, 1);
  } else {
    object.Add("lon", lon);
    object.Add("lat", lat);
    object.Add("course", course);
  }
  object.Add("heading", bits.U(at + 78, 9));
  object.Add("second", bits.U(at + 87, 6));
}

void Dimensions(Object& object, const Bits& bits, std::size_t at) {
  object.Add("to_bow", bits.U(at, 9));
  object.Add("to_stern", bits.U(at + 9, 9));
  object.Add("to_port", bits.U(at + 18, 6));
  object.Add("to_starboard", bits.U(at + 24, 6));
}

}  // namespace

std::optional<AisJson> AisReports::Take(std::string_view sentence, const std::string& device) {
  // !AIVDM,count,number,id,channel,payload,fill*checksum
  const std::size_t star = sentence.find('*');
  std::vector<std::string_view> fields;
  std::string_view body = sentence.substr(0, star);
  for (std::size_t at = 0;;) {
    const std::size_t comma = body.find(',', at);
    fields.push_back(body.substr(at, comma == std::string_view::npos ? comma : comma - at));
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  if (fields.size() != 7 || fields[0].size() != 6 || fields[0].substr(3) != "VDM" ||
      fields[1].size() != 1 || fields[2].size() != 1 || fields[6].size() != 1) {
    return std::nullopt;
  }
  const int count = fields[1][0] - '0', number = fields[2][0] - '0', fill = fields[6][0] - '0';
  if (count < 1 || number < 1 || number > count || fill < 0 || fill > 5) return std::nullopt;
  std::vector<uint8_t> bits;
  for (const char c : fields[5]) {
    int v = c - 48;
    if (v > 40) v -= 8;
    if (v < 0 || v > 63) return std::nullopt;
    for (int b = 5; b >= 0; --b) bits.push_back(static_cast<uint8_t>((v >> b) & 1));
  }
  if (number == count && static_cast<std::size_t>(fill) <= bits.size()) {
    bits.resize(bits.size() - static_cast<std::size_t>(fill));
  }
  if (count == 1) return Message(bits, device);
  const std::string key = std::string(fields[4]) + "/" + std::string(fields[3]);
  if (number == 1) {
    partial_[key] = std::move(bits);
    partialNext_[key] = 2;
    return std::nullopt;
  }
  const auto next = partialNext_.find(key);
  if (next == partialNext_.end() || next->second != number) {
    // A part out of its turn: the message is lost, as a receiver loses it.
    partial_.erase(key);
    partialNext_.erase(key);
    return std::nullopt;
  }
  std::vector<uint8_t>& whole = partial_[key];
  whole.insert(whole.end(), bits.begin(), bits.end());
  if (number < count) {
    ++next->second;
    return std::nullopt;
  }
  const std::vector<uint8_t> message = std::move(whole);
  partial_.erase(key);
  partialNext_.erase(key);
  return Message(message, device);
}

std::optional<AisJson> AisReports::Message(const std::vector<uint8_t>& raw,
                                           const std::string& device) {
  const Bits bits(raw);
  if (bits.Size() < 40) return std::nullopt;
  const uint32_t type = bits.U(0, 6), repeat = bits.U(6, 2), mmsi = bits.U(8, 30);
  AisJson report;
  for (const bool scaled : {true, false}) {
    Object object(device, type, repeat, mmsi, scaled);
    switch (type) {
      case 1:
      case 2:
      case 3: {
        if (bits.Size() < 168) return std::nullopt;
        const uint32_t status = bits.U(38, 4);
        object.Add("status", status);
        object.Text("status_text", kStatusTexts[status]);
        Turn(object, bits.I(42, 8), scaled);
        Motion(object, bits, 50, scaled);
        object.Add("maneuver", bits.U(143, 2));
        object.Flag("raim", bits.B(148));
        object.Add("radio", bits.U(149, 19));
        break;
      }
      case 18: {
        if (bits.Size() < 168) return std::nullopt;
        object.Add("reserved", bits.U(38, 8));
        Motion(object, bits, 46, scaled);
        object.Add("regional", bits.U(139, 2));
        object.Flag("cs", bits.B(141));
        object.Flag("display", bits.B(142));
        object.Flag("dsc", bits.B(143));
        object.Flag("band", bits.B(144));
        object.Flag("msg22", bits.B(145));
        object.Flag("raim", bits.B(147));
        object.Add("radio", bits.U(148, 20));
        break;
      }
      case 5: {
        if (bits.Size() < 420) return std::nullopt;
        object.Add("imo", bits.U(40, 30));
        object.Add("ais_version", bits.U(38, 2));
        object.Text("callsign", bits.Text(70, 7));
        object.Text("shipname", bits.Text(112, 20));
        const uint32_t shipType = bits.U(232, 8);
        object.Add("shiptype", shipType);
        object.Text("shiptype_text", ShipTypeText(shipType));
        Dimensions(object, bits, 240);
        const uint32_t epfd = bits.U(270, 4);
        object.Add("epfd", epfd);
        object.Text("epfd_text", kEpfdTexts[epfd]);
        char eta[32];
        std::snprintf(eta, sizeof eta, "%02u-%02uT%02u:%02uZ", bits.U(274, 4), bits.U(278, 5),
                      bits.U(283, 5), bits.U(288, 6));
        object.Text("eta", eta);
        if (scaled) {
          object.Fixed("draught", bits.U(294, 8) / 10.0, 1);
        } else {
          object.Add("draught", bits.U(294, 8));
        }
        object.Text("destination", bits.Text(302, 20));
        object.Add("dte", bits.U(422, 1));
        break;
      }
      case 24: {
        if (bits.Size() < 160) return std::nullopt;
        const uint32_t partNumber = bits.U(38, 2);
        if (partNumber == 0) {
          // Part A alone goes only to watchers with split24; its name joins part B for all.
          const std::string name = bits.Text(40, 20);
          names_[mmsi] = name;
          object.Text("part", "A");
          object.Text("shipname", name);
          (scaled ? report.scaledPart : report.unscaledPart) = object.Done();
          continue;
        }
        if (partNumber != 1) return std::nullopt;
        const auto name = names_.find(mmsi);
        if (name != names_.end()) {
          object.Text("shipname", name->second);
        } else {
          object.Text("part", "B");
        }
        const uint32_t shipType = bits.U(40, 8);
        object.Add("shiptype", shipType);
        object.Text("shiptype_text", ShipTypeText(shipType));
        object.Text("vendorid", bits.Text(48, 3));
        object.Add("model", bits.U(66, 4));
        object.Add("serial", bits.U(70, 20));
        object.Text("callsign", bits.Text(90, 7));
        Dimensions(object, bits, 132);
        break;
      }
      default:
        return std::nullopt;
    }
    (scaled ? report.scaled : report.unscaled) = object.Done();
  }
  return report;
}
