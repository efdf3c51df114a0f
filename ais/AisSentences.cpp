#include "ais/AisSentences.h"

#include <algorithm>

#include "nmea/NmeaScan.h"

void AppendAisSentences(const ArmouredPayload& payload, AisStation station, char channel,
                        int sequentialId, std::vector<std::string>& sentences) {
  constexpr char kHexDigits[] = "0123456789ABCDEF";
  const size_t count = std::max<size_t>(
      1, (payload.text.size() + kMaxAisPayloadPerSentence - 1) / kMaxAisPayloadPerSentence);
  for (size_t number = 1; number <= count; ++number) {
    std::string sentence = station == AisStation::Own ? "!AIVDO," : "!AIVDM,";
    sentence += std::to_string(count);
    sentence += ',';
    sentence += std::to_string(number);
    sentence += ',';
    if (count > 1) sentence += static_cast<char>('0' + sequentialId % 10);
    sentence += ',';
    sentence += channel;
    sentence += ',';
    const size_t from = (number - 1) * kMaxAisPayloadPerSentence;
    if (from < payload.text.size())
      sentence += payload.text.substr(from, kMaxAisPayloadPerSentence);
    sentence += ',';
    sentence += static_cast<char>('0' + (number == count ? payload.fillBits : 0));
    const unsigned sum = NmeaChecksumOf(std::string_view(sentence).substr(1));
    sentence += '*';
    sentence += kHexDigits[sum >> 4 & 15];
    sentence += kHexDigits[sum & 15];
    sentences.push_back(std::move(sentence));
  }
}

void AisEncapsulation::AppendOn(char channel, const AisBits& bits, AisStation station,
                                std::vector<std::string>& sentences) {
  const ArmouredPayload payload = Armour(bits);
  AppendAisSentences(payload, station, channel, nextSequentialId_, sentences);
  if (payload.text.size() > kMaxAisPayloadPerSentence)
    nextSequentialId_ = (nextSequentialId_ + 1) % 10;
}

void AisEncapsulation::Append(const AisBits& bits, AisStation station,
                              std::vector<std::string>& sentences) {
  const char channel = channelB_ ? 'B' : 'A';
  channelB_ = !channelB_;
  AppendOn(channel, bits, station, sentences);
}

void AisEncapsulation::AppendTogether(const AisBits& first, const AisBits& second,
                                      AisStation station, std::vector<std::string>& sentences) {
  const char channel = channelB_ ? 'B' : 'A';
  channelB_ = !channelB_;
  AppendOn(channel, first, station, sentences);
  AppendOn(channel, second, station, sentences);
}
