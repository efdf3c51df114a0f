#pragma once
// The other vessels' AIS sentences as gpsd's AIS reports: each message put together from its
// sentences (a message 5 of two on one channel and sequential id) and its fields read out, in
// gpsd's names and order, scaled (degrees, knots, metres) or as the message has them. Message
// kinds 1, 2, 3, 5, 18 and 24, those a transponder of ours sends; any other is passed over.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The texts of one message for each kind of watcher: `scaled` and `unscaled` for all (empty for
// a message 24's part A), `scaledPart` and `unscaledPart` for those with split24 only (a part A
// alone). Part B goes to all with part A's name joined in, as gpsd sends it.
struct AisJson {
  std::string scaled, unscaled;
  std::optional<std::string> scaledPart, unscaledPart;
};

class AisReports {
 public:
  // One sentence ("!AIVDM,..." without its line end); the report once its message is whole.
  std::optional<AisJson> Take(std::string_view sentence, const std::string& device);

 private:
  std::optional<AisJson> Message(const std::vector<uint8_t>& bits, const std::string& device);

  // Parts of multi-sentence messages under way, by channel and sequential id.
  std::map<std::string, std::vector<uint8_t>> partial_;
  std::map<std::string, int> partialNext_;
  // Each MMSI's name from its last message 24 part A.
  std::map<uint32_t, std::string> names_;
};
