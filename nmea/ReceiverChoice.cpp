/*
 * Maps sentence names to enumerators and back into a receiver's ordered choice. An enumerator's
 * number is the index both of its name and of its mark in the list parser, so enum, names and
 * count must change together. Walking those indexes upward yields the receiver's order, whatever
 * order a list was given in.
 */
#include "nmea/ReceiverChoice.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<std::string_view, kReceiverSentenceKinds> kNames = {"GGA", "GSA", "GSV", "RMC",
                                                                         "VTG", "GLL", "ZDA"};

}  // namespace

bool ReceiverChoice::Has(ReceiverSentence sentence) const {
  return std::find(sentences.begin(), sentences.end(), sentence) != sentences.end();
}

bool ReceiverChoice::NeedsSky() const {
  return Has(ReceiverSentence::Gga) || Has(ReceiverSentence::Gsa) || Has(ReceiverSentence::Gsv);
}

ReceiverChoice FullReceiverChoice() {
  ReceiverChoice choice;
  // A new choice already holds GGA and RMC; kept, they would appear twice.
  choice.sentences.clear();
  for (int i = 0; i < kReceiverSentenceKinds; ++i) {
    choice.sentences.push_back(static_cast<ReceiverSentence>(i));
  }
  return choice;
}

std::optional<ReceiverSentence> ReceiverSentenceNamed(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<ReceiverSentence>(i);
  }
  return std::nullopt;
}

std::optional<std::vector<ReceiverSentence>> ReceiverSentencesListed(std::string_view list,
                                                                     std::string& bad) {
  std::array<bool, kReceiverSentenceKinds> chosen{};
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
    // For the last name `comma` is npos, and the huge length is cut at the list's end. An empty
    // list or a trailing comma yields an empty name, which fails the lookup.
    const std::string_view name = list.substr(start, comma - start);
    const std::optional<ReceiverSentence> sentence = ReceiverSentenceNamed(name);
    if (!sentence) {
      bad = name;
      return std::nullopt;
    }
    chosen[static_cast<size_t>(*sentence)] = true;
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  std::vector<ReceiverSentence> sentences;
  for (int i = 0; i < kReceiverSentenceKinds; ++i) {
    if (chosen[i]) sentences.push_back(static_cast<ReceiverSentence>(i));
  }
  return sentences;
}
