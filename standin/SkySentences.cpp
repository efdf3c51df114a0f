#include "standin/SkySentences.h"

#include <algorithm>
#include <array>
#include <utility>

#include "nmea/NmeaScan.h"

namespace {

// The sentence up to its "*", split when it is of `kind` from any talker.
bool Split(std::string_view sentence, std::string_view kind, NmeaSentence& split) {
  if (sentence.size() <= 6 || sentence[0] != '$') return false;
  return SplitSentence(sentence.substr(0, sentence.rfind('*')), split) == SentenceSplit::Ok &&
         split.address.size() >= 5 && split.address.substr(2, 3) == kind;
}

// Four fields a satellite, as many as a split sentence can hold after the GSV's first three.
constexpr size_t kMostSatellites = (kMaxNmeaFields - 3) / 4;

}  // namespace

std::optional<GsvPart> ReadGsv(std::string_view sentence) {
  NmeaSentence s;
  if (!Split(sentence, "GSV", s) || s.fieldCount < 3) return std::nullopt;
  std::optional<int32_t> total, number, inView;
  std::array<std::optional<int32_t>, 4 * kMostSatellites> seen;
  [&]<size_t... I>(std::index_sequence<I...>) {
    NmeaScan<"iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii">(s, &total, &number, &inView, &seen[I]...);
  }
  (std::make_index_sequence<seen.size()>());
  if (!total || !number || !inView || *number < 1 || *number > *total) return std::nullopt;
  GsvPart part{*total, *number, *inView, {}};
  // A signal id may end the sentence (NMEA 4.10): only whole satellites are read.
  for (size_t at = 0; 3 + at + 3 < static_cast<size_t>(s.fieldCount); at += 4) {
    if (!seen[at]) continue;
    part.satellites.push_back(
        {*seen[at], seen[at + 1].value_or(0), seen[at + 2].value_or(0), seen[at + 3]});
  }
  return part;
}

std::optional<GsaReport> ReadGsa(std::string_view sentence) {
  NmeaSentence s;
  if (!Split(sentence, "GSA", s) || s.fieldCount < 17) return std::nullopt;
  std::optional<int32_t> mode;
  std::array<std::optional<int32_t>, 12> used;
  std::string_view pdop, hdop, vdop;
  [&]<size_t... I>(std::index_sequence<I...>) {
    NmeaScan<"_iiiiiiiiiiiiisss">(s, &mode, &used[I]..., &pdop, &hdop, &vdop);
  }
  (std::make_index_sequence<used.size()>());
  GsaReport report;
  report.mode = mode.value_or(1);
  for (const std::optional<int32_t>& prn : used)
    if (prn) report.used.push_back(*prn);
  report.pdop = pdop;
  report.hdop = hdop;
  report.vdop = vdop;
  return report;
}

void SkyView::Take(const GsvPart& part) {
  if (part.number == 1) {
    collecting_.clear();
    expected_ = 1;
  }
  if (part.number != expected_) {
    // No part that ReadGsv accepts has number 0, so the rest of the broken series is ignored until
    // a part 1 comes, and inView_ keeps the earlier sky.
    expected_ = 0;  // a message missing: wait for the next series
    return;
  }
  collecting_.insert(collecting_.end(), part.satellites.begin(), part.satellites.end());
  ++expected_;
  if (part.number == part.total) {
    inView_ = collecting_;
    complete_ = true;
    expected_ = 0;
  }
}

bool SkyView::Used(int prn) const {
  return report_ &&
         std::find(report_->used.begin(), report_->used.end(), prn) != report_->used.end();
}

std::string SkyView::StatusText() const {
  const auto dop = [](const std::string& text) { return text.empty() ? std::string("-") : text; };
  std::string text = "Sky: " + std::to_string(inView_.size()) + " in view, " +
                     std::to_string(report_ ? report_->used.size() : 0) + " used";
  if (report_) {
    text += "  PDOP " + dop(report_->pdop) + "  HDOP " + dop(report_->hdop) + "  VDOP " +
            dop(report_->vdop);
    if (report_->mode < 2) text += "  no fix";
  }
  return text;
}
