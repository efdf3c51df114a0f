/*
 * Holds what the map knows and turns it into status text. Receive takes each sentence through
 * counting, the checksum and the mode test before it may change the fix, the track or the sky
 * view. StatusLines only reads that state, so it can be called at any time between sentences.
 */
#include "standin/MapState.h"

#include <charconv>
#include <cmath>

namespace {

// The letter carries the sign: -33.5 with 'N' and 'S' reads "33.500000 S". to_chars writes no
// terminating null, hence the explicit end.
std::string Degrees(double value, char positive, char negative) {
  char text[32];
  auto end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::fixed, 6);
  return std::string(text, end.ptr) + " " + (value < 0 ? negative : positive);
}

}  // namespace

void MapState::StartApi() {
  apiMode_ = true;
  track_.Break();
}

// The last fix, the track and the counts stay, so the map goes on showing them.
void MapState::StopApi() { apiMode_ = false; }

void MapState::Receive(std::string_view sentence) {
  ++sentences_;
  // Stored before any test, so the status can show a rejected sentence as well.
  lastSentence_ = sentence;
  MapSentence read = ReadMapSentence(sentence);
  lastChecksumOk_ = read.checksumOk;
  if (!read.checksumOk) {
    ++checksumErrors_;
    return;
  }
  // Tested after the checksum, so a damaged sentence counts as an error in either mode and never
  // as ignored too.
  if (!apiMode_) {
    ++ignored_;
    return;
  }
  if (read.position) {
    position_ = read.position;
    speedText_ = read.speedText;
    courseText_ = read.courseText;
    // A fix without a time clears the old one, which would otherwise be shown beside a position it
    // does not belong to.
    utcText_ = read.utcText.value_or("");
    track_.Add(*read.position);
  }
  // Altitude comes in a different sentence from the position, so each keeps its last value until
  // its own kind arrives again.
  if (read.altitudeText) altitudeText_ = *read.altitudeText;
  if (const auto part = ReadGsv(sentence)) sky_.Take(*part);
  if (const auto report = ReadGsa(sentence)) sky_.Take(*report);
}

std::vector<StatusLine> MapState::StatusLines() const {
  std::vector<StatusLine> lines;
  lines.push_back({apiMode_ ? "API mode on" : "API mode off"});
  if (position_) {
    lines.push_back({"Position: " + Degrees(position_->latitude, 'N', 'S') + "  " +
                     Degrees(position_->longitude, 'E', 'W')});
    lines.push_back({"Speed: " + speedText_ + " kn  Course: " + courseText_ +
                     " deg  Altitude: " + (altitudeText_.empty() ? "-" : altitudeText_)});
    if (!utcText_.empty()) lines.push_back({"UTC " + utcText_});
    if (sky_.Received()) lines.push_back({sky_.StatusText()});
  } else {
    lines.push_back({"Position: none"});
  }
  lines.push_back({"Sentences: " + std::to_string(sentences_) +
                   "  Checksum errors: " + std::to_string(checksumErrors_) +
                   "  Ignored (API mode off): " + std::to_string(ignored_) +
                   "  Track points: " + std::to_string(track_.Size())});
  if (lastSentence_.empty()) {
    lines.push_back({"Last: none"});
  } else if (lastChecksumOk_) {
    lines.push_back({"Last: " + lastSentence_});
  } else {
    lines.push_back({"Last: " + lastSentence_ + "  checksum error", true});
  }
  return lines;
}
