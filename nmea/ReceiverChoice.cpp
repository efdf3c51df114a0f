#include "nmea/ReceiverChoice.h"

#include <algorithm>
#include <array>

#include "nmea/ReceiverSentences.h"
#include "nmea/SentenceTexts.h"
#include "nmea/StandardSentences.h"

namespace {

int One(const ReceiverFix&) { return 1; }

// The writers of one sentence a cycle, as a row calls them.
template <void (*write)(std::string&, const ReceiverFix&)>
void Single(std::string& sentence, const ReceiverFix& fix, int) {
  write(sentence, fix);
}

using Row = ReceiverSentenceRow;
using R = ReceiverSentence;
constexpr std::array<Row, kReceiverSentenceKinds> kRows = {{
    {R::Gga, "GGA", SentenceKind::Gga, true, true, One, Single<WriteStandardGgaSentence>},
    {R::Gsa, "GSA", SentenceKind::Other, true, false, One, Single<WriteGsaSentence>},
    {R::Gsv, "GSV", SentenceKind::Other, true, false, GsvSentenceCount, WriteGsvSentence},
    {R::Rmc, "RMC", SentenceKind::Rmc, false, true, One, Single<WriteStandardRmcSentence>},
    {R::Vtg, "VTG", SentenceKind::Other, false, false, One, Single<WriteVtgSentence>},
    {R::Gll, "GLL", SentenceKind::Other, false, true, One, Single<WriteGllSentence>},
    {R::Zda, "ZDA", SentenceKind::Other, false, true, One, Single<WriteZdaSentence>},
}};

constexpr bool InTheirPlaces() {
  for (size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<size_t>(kRows[i].sentence) != i) return false;
  return true;
}
static_assert(InTheirPlaces(), "each row at the place of its sentence");

}  // namespace

const std::array<ReceiverSentenceRow, kReceiverSentenceKinds>& ReceiverSentenceRows() {
  return kRows;
}

const ReceiverSentenceRow& RowOf(ReceiverSentence sentence) {
  return kRows[static_cast<size_t>(sentence)];
}

std::string ReceiverSentenceNames(std::string_view separator) {
  std::string names;
  for (const Row& row : kRows) {
    if (!names.empty()) names += separator;
    names += row.name;
  }
  return names;
}

bool ReceiverChoice::Has(ReceiverSentence sentence) const {
  return std::find(sentences.begin(), sentences.end(), sentence) != sentences.end();
}

bool ReceiverChoice::NeedsSky() const {
  return std::any_of(sentences.begin(), sentences.end(),
                     [](ReceiverSentence s) { return RowOf(s).tellsOfSky; });
}

bool ReceiverChoice::CarriesTime() const {
  return std::any_of(sentences.begin(), sentences.end(),
                     [](ReceiverSentence s) { return RowOf(s).carriesTime; });
}

ReceiverChoice FullReceiverChoice() {
  ReceiverChoice choice;
  choice.sentences.clear();
  for (const Row& row : kRows) choice.sentences.push_back(row.sentence);
  return choice;
}

std::optional<ReceiverSentence> ReceiverSentenceNamed(std::string_view name) {
  for (const Row& row : kRows)
    if (row.name == name) return row.sentence;
  return std::nullopt;
}

std::optional<std::vector<ReceiverSentence>> ReceiverSentencesListed(std::string_view list,
                                                                     std::string& bad) {
  std::array<bool, kReceiverSentenceKinds> chosen{};
  size_t start = 0;
  while (true) {
    const size_t comma = list.find(',', start);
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
  for (const Row& row : kRows)
    if (chosen[static_cast<size_t>(row.sentence)]) sentences.push_back(row.sentence);
  return sentences;
}
