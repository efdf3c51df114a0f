#include "formats/CsvSource.h"

#include <charconv>
#include <cmath>

#include "platform/Exceptions.h"
#include "track/IsoTime.h"
#include "track/PlainDecimal.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;
// How far ahead the first time is looked for at opening, and the next point when asked.
constexpr size_t kMaxRowsAhead = 4096;

bool ParseNumber(const std::string& text, double& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first < last && *first == '+') ++first;
  if (ReadPlainDecimal(std::string_view(first, static_cast<size_t>(last - first)), value) ==
      PlainDecimal::Read) {
    return true;
  }
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  return first < last && error == std::errc() && end == last && std::isfinite(value);
}

}  // namespace

CsvSource::CsvSource(const std::string& path, std::function<bool()> stopRequested)
    : path_(path), lines_(path, std::move(stopRequested)) {
  std::string_view line;
  bool cut = false;
  bool found = false;
  while (lines_.ReadLine(line, cut)) {
    if (lines_.LineNumber() == 1 && line.substr(0, 3) == "\xEF\xBB\xBF") line.remove_prefix(3);
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    found = true;
    break;
  }
  if (!found) throw Exception(path_ + ": no header line naming the columns");
  delimiter_ = DetectCsvDelimiter(line);
  const size_t count = SplitCsvLine(line, delimiter_, fields_, fieldColumns_);
  columns_ = FindCsvColumns(fields_, count);
  if (columns_.latitude < 0) throw Exception(path_ + ": no latitude column (lat, latitude)");
  if (columns_.longitude < 0)
    throw Exception(path_ + ": no longitude column (lon, lng, longitude)");
  for (size_t i = 0; i < kMaxRowsAhead && !zoned_ && ReadRow(); ++i) {
  }
}

void CsvSource::Fail(size_t column, const std::string& what) const {
  throw Exception(path_ + ":" + std::to_string(lines_.LineNumber()) + ":" + std::to_string(column) +
                  ": " + what);
}

bool CsvSource::ReadRow() {
  std::string_view line;
  bool cut = false;
  while (lines_.ReadLine(line, cut)) {
    if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
    rows_.emplace_back();
    Row& row = rows_.back();
    try {
      ParseRow(line, row);
    } catch (const Exception& error) {
      row.error = error.Message();
    }
    return true;
  }
  return false;
}

void CsvSource::ParseRow(std::string_view line, Row& row) {
  const size_t count = SplitCsvLine(line, delimiter_, fields_, fieldColumns_);
  const auto field = [&](int column) -> const std::string* {
    return column >= 0 && static_cast<size_t>(column) < count ? &fields_[column] : nullptr;
  };
  const auto column = [&](int index) {
    return static_cast<size_t>(index) < count ? fieldColumns_[index] : line.size() + 1;
  };
  TrackPoint& point = row.point;
  point.altitude = kMissingField;
  point.time = kMissingField;
  if (const std::string* text = field(columns_.altitude); text && !text->empty()) {
    double metres = 0;
    if (!ParseNumber(*text, metres))
      Fail(column(columns_.altitude), "not an altitude: \"" + *text + "\"");
    point.altitude = metres / kMetresPerFoot;
  }
  if (const std::string* text = field(columns_.time); text && !text->empty()) {
    std::optional<IsoMoment> moment = ParseIsoMoment(*text);
    const std::string* date = field(columns_.date);
    if (!moment && date && !date->empty()) {
      // A date column beside a time of day.
      moment_.assign(*date);
      for (char& c : moment_)
        if (c == '/') c = '-';
      moment_ += 'T';
      moment_ += *text;
      moment = ParseIsoMoment(moment_);
    }
    if (!moment) Fail(column(columns_.time), "not an ISO 8601 time: \"" + *text + "\"");
    if (!zoned_) zoned_ = moment->zoned;
    if (*zoned_ != moment->zoned)
      Fail(column(columns_.time), *zoned_ ? "a time without a zone among times with one"
                                          : "a time with a zone among times without one");
    point.time = moment->time;
  }
  const std::string* latitude = field(columns_.latitude);
  const std::string* longitude = field(columns_.longitude);
  if (latitude && longitude && ParseNumber(*latitude, point.latitude) &&
      ParseNumber(*longitude, point.longitude) && std::fabs(point.latitude) <= 90 &&
      std::fabs(point.longitude) <= 180) {
    row.kind = SourceRead::Point;
  } else {
    row.kind = SourceRead::NoPoint;
  }
}

bool CsvSource::AtEnd() { return failed_ || (rows_.empty() && !ReadRow()); }

SourceRead CsvSource::Next(SourcePoint& point) {
  if (failed_ || (rows_.empty() && !ReadRow())) return SourceRead::End;
  Row& row = rows_.front();
  if (!row.error.empty()) {
    // The reading ends at its fault.
    const std::string error = std::move(row.error);
    rows_.clear();
    failed_ = true;
    throw Exception(error);
  }
  point.Renew();
  point.point = row.point;
  point.timeFromClock = false;
  point.wholeTimeFromClock = false;
  point.utcTime = TimesZoned();
  point.speedKnots.reset();
  point.courseDegrees.reset();
  point.recordedSentences.clear();
  const SourceRead kind = row.kind;
  rows_.pop_front();
  if (kind == SourceRead::NoPoint) {
    ++skippedPoints_;
  } else if (point.point.time == kMissingField) {
    hasTimes_ = false;
  }
  return kind;
}

std::optional<TrackPoint> CsvSource::PointAhead() {
  if (failed_) return std::nullopt;
  for (size_t i = 0; i < kMaxRowsAhead; ++i) {
    if (i == rows_.size() && !ReadRow()) return std::nullopt;
    const Row& row = rows_[i];
    if (!row.error.empty()) return std::nullopt;
    if (row.kind == SourceRead::Point) return row.point;
  }
  return std::nullopt;
}
