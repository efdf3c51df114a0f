/*
 * Splits GSV and GSA sentences into fields and keeps the last whole sky they describe. ReadGsv and
 * ReadGsa check the sentence's kind, cut it up with Fields and read the numbers with Whole,
 * returning nothing when a needed part does not read. SkyView::Take gathers GSV parts in
 * collecting_ and copies them to inView_ once the last one has come in order, so a half-received
 * series does not show. StatusText and Used answer from that state and the last GSA report.
 */
#include "standin/SkySentences.h"

#include <algorithm>
#include <charconv>

namespace {

// The views point into the caller's sentence, so they must not outlive it. IsKind must have passed
// first: its '$' check ensures that there is a character to skip and that a '*' comes after it.
std::vector<std::string_view> Fields(std::string_view sentence) {
  // "$" + body + "*HH": the body's comma-separated fields.
  const size_t star = sentence.rfind('*');
  std::string_view body =
      sentence.substr(1, star == std::string_view::npos ? std::string_view::npos : star - 1);
  std::vector<std::string_view> fields;
  for (;;) {
    const size_t comma = body.find(',');
    fields.push_back(body.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    body.remove_prefix(comma + 1);
  }
}

std::optional<int> Whole(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so "12x" is refused only by the test on
  // end.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

bool IsKind(std::string_view sentence, std::string_view kind) {
  return sentence.size() > 6 && sentence[0] == '$' && sentence.substr(3, 3) == kind;
}

}  // namespace

std::optional<GsvPart> ReadGsv(std::string_view sentence) {
  if (!IsKind(sentence, "GSV")) return std::nullopt;
  const auto fields = Fields(sentence);
  if (fields.size() < 4) return std::nullopt;
  const auto total = Whole(fields[1]), number = Whole(fields[2]), inView = Whole(fields[3]);
  // With number between 1 and total, SkyView::Take can rely on a series that starts at 1 and has
  // an end.
  if (!total || !number || !inView || *number < 1 || *number > *total) return std::nullopt;
  GsvPart part{*total, *number, *inView, {}};
  // Four fields a satellite; a signal id may end the sentence (NMEA 4.10).
  for (size_t at = 4; at + 3 < fields.size(); at += 4) {
    const auto prn = Whole(fields[at]);
    // A group without a satellite number is skipped, not the whole sentence.
    if (!prn) continue;
    part.satellites.push_back({*prn, Whole(fields[at + 1]).value_or(0),
                               Whole(fields[at + 2]).value_or(0), Whole(fields[at + 3])});
  }
  return part;
}

std::optional<GsaReport> ReadGsa(std::string_view sentence) {
  if (!IsKind(sentence, "GSA")) return std::nullopt;
  const auto fields = Fields(sentence);
  // The name, two modes, twelve satellite places (3 to 14) and three dilutions (15 to 17) make 18
  // fields.
  if (fields.size() < 18) return std::nullopt;
  GsaReport report;
  report.mode = Whole(fields[2]).value_or(1);
  for (size_t at = 3; at < 15; ++at) {
    if (const auto prn = Whole(fields[at])) report.used.push_back(*prn);
  }
  report.pdop = fields[15];
  report.hdop = fields[16];
  report.vdop = fields[17];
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
