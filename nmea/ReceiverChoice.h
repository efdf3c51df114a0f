#pragma once
// Which sentences a receiver's cycle holds, under which talker, and the elevation below which
// its satellites are left out. The standard form is the smallest cycle, GGA then RMC; the full
// one is what a GPS receiver sends every second.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/Sky.h"

struct ReceiverFix;
enum class SentenceKind;

// The sentences a cycle may hold, in the order a receiver sends them: each is the place of its
// row in ReceiverSentenceRows.
enum class ReceiverSentence { Gga, Gsa, Gsv, Rmc, Vtg, Gll, Zda };

inline constexpr int kReceiverSentenceKinds = 7;

// One row a sentence: everything that names it or writes it (the option's list, its help and
// words, the cycle) comes from here. A new sentence is a row and its place in the enum.
struct ReceiverSentenceRow {
  ReceiverSentence sentence;
  std::string_view name;  // "GGA", as --sentences names it
  SentenceKind kind;      // how the outputs tell it apart
  bool tellsOfSky;        // it says what the satellites are (a count, dilutions, the sky)
  bool carriesTime;       // it holds the fix's time of day
  // How many sentences of it one cycle holds (GSV: as many as the satellites fill), and writes
  // the `number`th (from 1) into `sentence`.
  int (*count)(const ReceiverFix& fix);
  void (*write)(std::string& sentence, const ReceiverFix& fix, int number);
};

// In the receiver's order, one for each ReceiverSentence.
const std::array<ReceiverSentenceRow, kReceiverSentenceKinds>& ReceiverSentenceRows();
const ReceiverSentenceRow& RowOf(ReceiverSentence sentence);
// The names in the receiver's order: "GGA GSA GSV RMC VTG GLL ZDA" for " ".
std::string ReceiverSentenceNames(std::string_view separator);

struct ReceiverChoice {
  // In the receiver's order, each once.
  std::vector<ReceiverSentence> sentences{ReceiverSentence::Gga, ReceiverSentence::Rmc};
  // "GP" (GPS) or "GN" (any satellite system; GSA then names the system, as NMEA 0183 4.10 does).
  std::string talker = "GP";
  double maskDegrees = kDefaultMaskDegrees;

  bool Has(ReceiverSentence sentence) const;
  // Whether a chosen sentence tells of the satellites (GGA, GSA, GSV).
  bool NeedsSky() const;
  // Whether a chosen sentence holds the fix's time of day (GGA, RMC, GLL, ZDA).
  bool CarriesTime() const;
};

// GGA, GSA, GSV, RMC, VTG, GLL, ZDA.
ReceiverChoice FullReceiverChoice();

// Writes the chosen sentences of `fix` in the receiver's order, each into the string
// `next(kind)` answers: the one writing of a cycle, for the run and for an output that has the
// fix alone.
template <typename Next>
void WriteReceiverCycle(const ReceiverChoice& choice, const ReceiverFix& fix, Next&& next) {
  for (const ReceiverSentence sentence : choice.sentences) {
    const ReceiverSentenceRow& row = RowOf(sentence);
    for (int n = 1, count = row.count(fix); n <= count; ++n) row.write(next(row.kind), fix, n);
  }
}

// "GGA" ... "ZDA", upper case; nothing for another name.
std::optional<ReceiverSentence> ReceiverSentenceNamed(std::string_view name);

// A comma-separated list of names ("GGA,RMC,GSA") in the receiver's order, each once; nothing
// when a name is unknown or the list is empty, with that name (or the empty text) in `bad`.
std::optional<std::vector<ReceiverSentence>> ReceiverSentencesListed(std::string_view list,
                                                                     std::string& bad);
