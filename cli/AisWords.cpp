#include "cli/AisWords.h"

#include <charconv>
#include <cmath>
#include <set>

#include "ais/SixBit.h"
#include "platform/Exceptions.h"

namespace {

// Exactly nine decimal digits.
std::optional<uint32_t> Mmsi(const std::string& text) {
  if (text.size() != 9 || text.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return static_cast<uint32_t>(std::stoul(text));
}

std::optional<int> WholeFrom(const std::string& text, int least, int most) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  if (value < least || value > most) return std::nullopt;
  return value;
}

std::optional<double> Knots(const std::string& text) {
  double value = 0;
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value > 0) ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<double> Share(const std::string& text) {
  double value = 0;
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string::npos) {
    return std::nullopt;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size() || !(value >= 0 && value <= 1)) {
    return std::nullopt;
  }
  return value;
}

[[noreturn]] void Refuse(const std::string& option, const std::string& value,
                         const std::string& wanted, const std::string* file) {
  throw Exception(option + " " + value + ": " + wanted +
                  (file ? " (for --ais " + *file + ")" : ""));
}

}  // namespace

TrafficChoice TrafficOfWords(const std::vector<std::pair<std::string, std::string>>& words,
                             const std::string* ownMmsi) {
  TrafficChoice traffic;
  std::vector<bool> mmsiNamed, nameNamed;
  for (const auto& [option, value] : words) {
    if (option == "--ais") {
      TargetChoice target;
      target.file = value;
      traffic.targets.push_back(std::move(target));
      mmsiNamed.push_back(false);
      nameNamed.push_back(false);
      continue;
    }
    if (traffic.targets.empty()) {
      throw Exception(option + " " + value +
                      ": says what one vessel is; name it after that vessel's --ais FILE");
    }
    TargetChoice& target = traffic.targets.back();
    const std::string* file = &target.file;
    if (option == "--ais-mmsi") {
      const std::optional<uint32_t> mmsi = Mmsi(value);
      if (!mmsi) Refuse(option, value, "an MMSI is 9 digits", file);
      target.mmsi = *mmsi;
      mmsiNamed.back() = true;
    } else if (option == "--ais-name") {
      // Lower case goes out as capitals, as every transponder's keypad has it; anything else
      // outside the alphabet would be a '?'.
      const SixBitFit fit = SixBitFitOf(value, kAisNameCharacters);
      if (fit.cut) {
        Refuse(option, "\"" + value + "\"",
               "AIS carries 20 characters; it would be sent as \"" + InAisAlphabet(value) + "\"",
               file);
      }
      if (fit.replaced) {
        Refuse(option, "\"" + value + "\"",
               "AIS carries letters, digits, space and !\"#$%&'()*+,-./:;<=>?@[\\]^_ only; it "
               "would be sent as \"" +
                   InAisAlphabet(value) + "\"",
               file);
      }
      if (fit.endsEarly) {
        Refuse(option, "\"" + value + "\"", "receivers end a name at its '@'", file);
      }
      target.name = InAisAlphabet(value);
      target.named = true;
      nameNamed.back() = true;
    } else if (option == "--ais-class") {
      if (value != "A" && value != "B") Refuse(option, value, "a class is A or B", file);
      target.aisClass = value == "A" ? AisClass::A : AisClass::B;
    } else if (option == "--ais-type") {
      const std::optional<int> type = WholeFrom(value, 0, 99);
      if (!type) Refuse(option, value, "a ship type from 0 to 99 (90: other)", file);
      target.shipType = *type;
    } else if (option == "--ais-track") {
      const std::optional<int> track = WholeFrom(value, 1, 1000000);
      if (!track) Refuse(option, value, "a track's number, from 1", file);
      target.track = *track;
    } else if (option == "--ais-dropout") {
      const std::optional<double> share = Share(value);
      if (!share) Refuse(option, value, "a share from 0 to 1", file);
      target.dropout = *share;
    } else if (option == "--ais-speed") {
      const std::optional<double> knots = Knots(value);
      if (!knots) Refuse(option, value, "a speed in knots above 0", file);
      target.groundSpeedKnots = *knots;
    }
  }
  if (ownMmsi) {
    const std::optional<uint32_t> mmsi = Mmsi(*ownMmsi);
    if (!mmsi) Refuse("--ais-own", *ownMmsi, "an MMSI is 9 digits", nullptr);
    traffic.ownMmsi = *mmsi;
  }
  // Named MMSIs first: a vessel given none takes the next free one of the range.
  std::set<uint32_t> taken;
  if (traffic.ownMmsi) taken.insert(*traffic.ownMmsi);
  for (size_t i = 0; i < traffic.targets.size(); ++i) {
    if (!mmsiNamed[i]) continue;
    const TargetChoice& target = traffic.targets[i];
    if (traffic.ownMmsi && target.mmsi == *traffic.ownMmsi) {
      Refuse("--ais-own", std::to_string(target.mmsi),
             "--ais " + target.file + " has the same MMSI", nullptr);
    }
    if (!taken.insert(target.mmsi).second) {
      Refuse("--ais-mmsi", std::to_string(target.mmsi), "given to two vessels", &target.file);
    }
  }
  uint32_t next = kFirstDefaultMmsi;
  for (size_t i = 0; i < traffic.targets.size(); ++i) {
    TargetChoice& target = traffic.targets[i];
    if (!mmsiNamed[i]) {
      while (taken.count(next)) ++next;
      target.mmsi = next;
      taken.insert(next);
    }
    if (!nameNamed[i]) target.name = InAisAlphabet(DefaultVesselName(target.file));
  }
  return traffic;
}
