#pragma once
// Which sentences a receiver's cycle holds, under which talker, and the elevation below which
// its satellites are left out. The standard form is the smallest cycle, GGA then RMC; the full
// one is what a GPS receiver sends every second.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sky/Sky.h"

// The sentences a cycle may hold, in the order a receiver sends them.
enum class ReceiverSentence { Gga, Gsa, Gsv, Rmc, Vtg, Gll, Zda };

inline constexpr int kReceiverSentenceKinds = 7;

struct ReceiverChoice {
  // In the receiver's order, each once.
  std::vector<ReceiverSentence> sentences{ReceiverSentence::Gga, ReceiverSentence::Rmc};
  // "GP" (GPS) or "GN" (any satellite system; GSA then names the system, as NMEA 0183 4.10 does).
  std::string talker = "GP";
  double maskDegrees = kDefaultMaskDegrees;

  bool Has(ReceiverSentence sentence) const;
  // Whether a chosen sentence tells of the satellites (GGA, GSA, GSV).
  bool NeedsSky() const;
};

// GGA, GSA, GSV, RMC, VTG, GLL, ZDA.
ReceiverChoice FullReceiverChoice();

// "GGA" ... "ZDA", upper case; nothing for another name.
std::optional<ReceiverSentence> ReceiverSentenceNamed(std::string_view name);

// A comma-separated list of names ("GGA,RMC,GSA") in the receiver's order, each once; nothing
// when a name is unknown or the list is empty, with that name (or the empty text) in `bad`.
std::optional<std::vector<ReceiverSentence>> ReceiverSentencesListed(std::string_view list,
                                                                     std::string& bad);
