// The receiver's sentences as a list names them: kept in the receiver's order, each once; an
// unknown name refused and told.
#include "nmea/ReceiverChoice.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The list as names again, or "bad: <name>".
std::string Listed(const std::string& list) {
  static const char* const kNames[] = {"GGA", "GSA", "GSV", "RMC", "VTG", "GLL", "ZDA"};
  std::string bad;
  const auto sentences = ReceiverSentencesListed(list, bad);
  if (!sentences) return "bad: \"" + bad + "\"";
  std::string names;
  for (const ReceiverSentence sentence : *sentences) {
    names += (names.empty() ? "" : ",") + std::string(kNames[static_cast<int>(sentence)]);
  }
  return names;
}

TEST(ReceiverChoice, ListsInTheReceiversOrder) {
  const std::pair<const char*, const char*> cases[] = {
      {"GGA,RMC,GSA,GSV", "GGA,GSA,GSV,RMC"},
      {"ZDA,GLL,VTG,RMC,GSV,GSA,GGA", "GGA,GSA,GSV,RMC,VTG,GLL,ZDA"},
      {"RMC", "RMC"},
      {"GSV,GSV", "GSV"},
      {"GGA,XYZ", "bad: \"XYZ\""},
      {"gga", "bad: \"gga\""},
      {"GGA,,RMC", "bad: \"\""},
      {"GGA,", "bad: \"\""},
      {"", "bad: \"\""},
  };
  for (const auto& [list, listed] : cases) EXPECT_EQ(Listed(list), listed) << list;
}

TEST(ReceiverChoice, TheSkyOnlyForSentencesThatTellOfIt) {
  ReceiverChoice choice;
  EXPECT_TRUE(choice.NeedsSky());  // GGA's count and dilution
  choice.sentences = {ReceiverSentence::Rmc, ReceiverSentence::Vtg, ReceiverSentence::Zda};
  EXPECT_FALSE(choice.NeedsSky());
  choice.sentences = {ReceiverSentence::Gsv};
  EXPECT_TRUE(choice.NeedsSky());
  EXPECT_EQ(FullReceiverChoice().sentences.size(), 7u);
}

}  // namespace
