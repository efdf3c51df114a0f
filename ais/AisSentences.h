#pragma once
// An AIS message's bit string as IEC 61162-1 encapsulates it:
//   !AIVDM,<count>,<number>,<sequential id>,<channel>,<payload>,<fill bits>*hh
// ("!AIVDO" for own ship's transponder). A sentence's payload is at most 60 characters, so that
// the longest sentence is 80 characters, 82 with its CR LF; like the other sentences of nmea/,
// the texts here carry no line end. Message 1, 18 and 24 fit one sentence, message 5 takes two.
#include <optional>
#include <string>
#include <vector>

#include "ais/SixBit.h"

// Whose report a sentence carries: another vessel's as received (VDM) or own ship's (VDO).
enum class AisStation { Others, Own };

inline constexpr size_t kMaxAisPayloadPerSentence = 60;

// The sentences of `payload`, in their order, each appended to `sentences`: the sequential id
// only where the message takes more than one sentence; the fill bits in the last one (0 before).
void AppendAisSentences(const ArmouredPayload& payload, AisStation station, char channel,
                        int sequentialId, std::vector<std::string>& sentences);

// The sentences of one stream of messages (one output, or one run whose outputs all send the same
// bytes): the channel alternates A, B, A, ... from message to message, as a transponder spreads
// its reports over both channels, and the messages of more than one sentence take the sequential
// ids 0 to 9 in turn, so that a receiver can tell apart two such messages whose sentences cross.
//
// A message 24's parts A and B go together on one channel (AppendTogether): receivers that keep
// what they have heard by channel, as gpsd does, join the parts of one channel only.
class AisEncapsulation {
 public:
  void Append(const AisBits& bits, AisStation station, std::vector<std::string>& sentences);
  void AppendTogether(const AisBits& first, const AisBits& second, AisStation station,
                      std::vector<std::string>& sentences);

 private:
  void AppendOn(char channel, const AisBits& bits, AisStation station,
                std::vector<std::string>& sentences);

  bool channelB_ = false;
  int nextSequentialId_ = 0;
};
