#include "formats/CsvSource.h"

#include <charconv>
#include <cmath>

#include "formats/DegreesText.h"
#include "platform/Exceptions.h"
#include "track/IsoTime.h"
#include "track/PlainDecimal.h"

namespace {

constexpr double kMetresPerFoot = 0.3048;
// How far ahead the first time is looked for at opening, and the next point when asked.
constexpr size_t kMaxRowsAhead = 4096;

bool ParseNumber(std::string_view text, double& value) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const PlainDecimal plain = ReadPlainDecimal(text, value);
  if (plain == PlainDecimal::Read) return true;
  // An exponent, "+inf" refused below, more digits than the plain form reads exactly.
  const char* first = text.data();
  const char* last = first + text.size();
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::general);
  return first < last && error == std::errc() && end == last && std::isfinite(value);
}

bool ParseCoordinate(std::string_view text, bool latitude, double& value) {
  if (ParseNumber(text, value)) return true;
  const std::optional<double> degrees = ParseDegreesText(text, latitude);
  if (degrees) value = *degrees;
  return degrees.has_value();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view WithoutTrailingBlanks(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Whether `text` ends in `mark` (lower case), case aside, with something before it.
bool EndsInMark(std::string_view text, std::string_view mark) {
  if (text.size() <= mark.size()) return false;
  const std::string_view end = text.substr(text.size() - mark.size());
  for (size_t i = 0; i < mark.size(); ++i)
    if (Lower(end[i]) != mark[i]) return false;
  return true;
}

// A time of day in 12 hours ("11:00:00 AM", "1:05 pm", "12:00:00.5 a.m."), alone or after a
// date, put into 24 hours ("11:00:00") in `scratch`; the text as it is when it has no AM or PM.
// An hour outside 1 to 12 is left as it is, for the time's reader to refuse.
std::string_view TwentyFourHours(std::string_view text, std::string& scratch) {
  const std::string_view trimmed = WithoutTrailingBlanks(text);
  // Most times have none: their last letter tells at once.
  if (trimmed.empty() || (Lower(trimmed.back()) != 'm' && trimmed.back() != '.')) return text;
  bool pm = false;
  size_t cut = std::string_view::npos;
  for (const std::string_view mark : {"am", "a.m.", "pm", "p.m."}) {
    if (EndsInMark(trimmed, mark)) {
      cut = trimmed.size() - mark.size();
      pm = mark[0] == 'p';
      break;
    }
  }
  if (cut == std::string_view::npos) return text;
  const std::string_view time = WithoutTrailingBlanks(text.substr(0, cut));
  // The hour: the digits before the first colon of the last word.
  const size_t last = time.find_last_of(" T");
  const size_t start = last == std::string_view::npos ? 0 : last + 1;
  const size_t colon = time.find(':', start);
  if (colon == std::string_view::npos || colon == start || colon - start > 2) return text;
  int hour = 0;
  for (size_t i = start; i < colon; ++i) {
    if (!IsDigit(time[i])) return text;
    hour = hour * 10 + (time[i] - '0');
  }
  if (hour < 1 || hour > 12) return text;
  hour = hour % 12 + (pm ? 12 : 0);
  const std::string_view rest = time.substr(colon);
  scratch.assign(time.substr(0, start));
  scratch += static_cast<char>('0' + hour / 10);
  scratch += static_cast<char>('0' + hour % 10);
  scratch += rest;
  if (rest.size() == 3) scratch += ":00";  // "h:mm": no seconds
  return scratch;
}

}  // namespace

CsvSource::CsvSource(const std::string& path, std::function<bool()> stopRequested, bool readTimes)
    : path_(path), lines_(path, std::move(stopRequested)), readTimes_(readTimes) {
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
  const size_t count = SplitCsvLine(line, delimiter_, fields_);
  columns_ = FindCsvColumns(fields_.texts, count);
  if (columns_.latitude < 0) throw Exception(path_ + ": no latitude column (lat, latitude)");
  if (columns_.longitude < 0)
    throw Exception(path_ + ": no longitude column (lon, lng, longitude)");
  if (!columns_.altitudeUnitKnown) {
    Fail(fields_.columns[columns_.altitude],
         "an altitude in a unit that is not read: \"" + columns_.altitudeUnit + "\" (m, ft)");
  }
  if (!readTimes_) columns_.time = columns_.date = -1;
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
    // The row is already queued when it is parsed, so its fault waits behind the points before it.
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
  const size_t count = SplitCsvLine(line, delimiter_, fields_);
  const auto field = [&](int column) -> const std::string_view* {
    return column >= 0 && static_cast<size_t>(column) < count ? &fields_.texts[column] : nullptr;
  };
  const auto column = [&](int index) {
    return static_cast<size_t>(index) < count ? fields_.columns[index] : line.size() + 1;
  };
  TrackPoint& point = row.point;
  point.altitude = kMissingField;
  point.time = kMissingField;
  if (const std::string_view* text = field(columns_.altitude); text && !text->empty()) {
    double metres = 0;
    if (!ParseNumber(*text, metres))
      Fail(column(columns_.altitude), "not an altitude: \"" + std::string(*text) + "\"");
    point.altitude = metres * columns_.metresPerAltitudeUnit / kMetresPerFoot;
  }
  if (const std::string_view* text = field(columns_.time); text && !text->empty()) {
    const std::string_view time = TwentyFourHours(*text, hours_);
    std::optional<IsoMoment> moment = ParseIsoMoment(time);
    const std::string_view* date = field(columns_.date);
    if (!moment && date && !date->empty()) {
      // A date column beside a time of day.
      moment_.assign(*date);
      for (char& c : moment_)
        if (c == '/') c = '-';
      moment_ += 'T';
      moment_ += time;
      moment = ParseIsoMoment(moment_);
    }
    if (!moment)
      Fail(column(columns_.time), "not an ISO 8601 time: \"" + std::string(*text) + "\"");
    if (columns_.utc) moment->zoned = true;  // the column's name gives the zone
    if (!zoned_) zoned_ = moment->zoned;
    if (*zoned_ != moment->zoned)
      Fail(column(columns_.time), *zoned_ ? "a time without a zone among times with one"
                                          : "a time with a zone among times without one");
    point.time = moment->time;
  }
  const std::string_view* latitude = field(columns_.latitude);
  const std::string_view* longitude = field(columns_.longitude);
  if (latitude && longitude && ParseCoordinate(*latitude, true, point.latitude) &&
      ParseCoordinate(*longitude, false, point.longitude) && std::fabs(point.latitude) <= 90 &&
      std::fabs(point.longitude) <= 180) {
    row.kind = SourceRead::Point;
  } else {
    row.kind = SourceRead::NoPoint;
  }
}

bool CsvSource::AtEnd() {
  // A file without a point is not at its end before it said so.
  return failed_ || (rows_.empty() && !ReadRow() && (given_ > 0 || emptySaid_));
}

SourceRead CsvSource::Next(SourcePoint& point) {
  if (failed_ || (rows_.empty() && !ReadRow())) {
    if (given_ == 0 && !failed_ && !emptySaid_) {
      emptySaid_ = true;
      if (skippedPoints_ == 0) throw Exception(path_ + ": no row after the header");
      throw Exception(path_ + ": no point in " + std::to_string(skippedPoints_) +
                      (skippedPoints_ == 1 ? " row: it had"
                                           : " rows: " + std::to_string(skippedPoints_) + " had") +
                      " no position");
    }
    return SourceRead::End;
  }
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
  } else {
    ++given_;
    if (point.point.time == kMissingField) hasTimes_ = false;
  }
  return kind;
}

std::optional<TrackPoint> CsvSource::PointAhead() {
  if (failed_) return std::nullopt;
  for (size_t i = 0; i < kMaxRowsAhead; ++i) {
    // Rows passed on the way stay queued, so looking ahead takes nothing from Next.
    if (i == rows_.size() && !ReadRow()) return std::nullopt;
    const Row& row = rows_[i];
    if (!row.error.empty()) return std::nullopt;
    if (row.kind == SourceRead::Point) return row.point;
  }
  return std::nullopt;
}
