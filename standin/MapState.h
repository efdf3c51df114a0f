#pragma once
// What the stand-in moving map knows: its mode, the last fix, what it has received, and the
// status lines it shows.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "standin/MapSentence.h"
#include "standin/ReceivedTrack.h"
#include "standin/SkySentences.h"

struct StatusLine {
  std::string text;
  bool fault = false;  // shown so that it catches the eye
};

class MapState {
 public:
  void StartApi();
  void StopApi();
  // Only an API-fed map follows sentences; one with a wrong checksum is counted and dropped.
  void Receive(std::string_view sentence);

  bool ApiMode() const { return apiMode_; }
  const ReceivedTrack& Track() const { return track_; }
  // The satellites and dilutions of precision of a receiver's full cycle, when it sends them.
  const SkyView& Sky() const { return sky_; }
  std::vector<StatusLine> StatusLines() const;

 private:
  bool apiMode_ = false;
  std::optional<MapPosition> position_;
  std::string speedText_;
  std::string courseText_;
  std::string altitudeText_;
  std::string utcText_;  // of the last fix that carried its time and date
  uint64_t sentences_ = 0;
  uint64_t checksumErrors_ = 0;
  uint64_t ignored_ = 0;
  std::string lastSentence_;
  bool lastChecksumOk_ = true;
  ReceivedTrack track_;
  SkyView sky_;
};
