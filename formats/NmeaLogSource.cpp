#include "formats/NmeaLogSource.h"

#include <utility>

#include "formats/NmeaFields.h"
#include "track/DayNumber.h"

namespace {

constexpr int32_t kMillisecondsPerDay = 24 * 60 * 60 * 1000;
constexpr int32_t kHalfDay = kMillisecondsPerDay / 2;
constexpr double kMetresPerFoot = 0.3048;
// An epoch ends at this size even without a new time of fix (a log of AIS lines alone).
constexpr size_t kMaxEpochBytes = 64 * 1024;

// What one sentence says about its epoch.
struct SentenceFacts {
  std::optional<int32_t> millisecond;  // a time of fix
  bool positionSentence = false;
  bool validPosition = false;
  double latitude = 0, longitude = 0;
  std::optional<double> altitudeMetres;
  std::optional<int32_t> date;  // from RMC
  std::optional<int32_t> zdaDate, zdaMillisecond;
  std::optional<double> speedKnots, courseDegrees;
  bool fromRmc = false;
};

bool OptionalTime(std::string_view field, std::optional<int32_t>& millisecond) {
  if (field.empty()) return true;
  int32_t value = 0;
  if (!ParseTimeOfDay(field, value)) return false;
  millisecond = value;
  return true;
}

bool OptionalNumber(std::string_view field, std::optional<double>& number) {
  if (field.empty()) return true;
  double value = 0;
  if (!ParseNmeaNumber(field, value)) return false;
  number = value;
  return true;
}

bool Position(const NmeaSentence& s, int first, SentenceFacts& facts) {
  return ParseLatitude(s.Field(first), s.Field(first + 1), facts.latitude) &&
         ParseLongitude(s.Field(first + 2), s.Field(first + 3), facts.longitude);
}

bool ReadRmc(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 9) return false;
  facts.positionSentence = true;
  facts.fromRmc = true;
  if (!OptionalTime(s.Field(0), facts.millisecond)) return false;
  if (!s.Field(8).empty()) {
    int32_t date = 0;
    if (!ParseShortDate(s.Field(8), date)) return false;
    facts.date = date;
  }
  facts.validPosition = s.Field(1) == "A" && s.Field(11) != "N";
  if (!facts.validPosition) return true;
  return Position(s, 2, facts) && OptionalNumber(s.Field(6), facts.speedKnots) &&
         OptionalNumber(s.Field(7), facts.courseDegrees);
}

bool ReadGga(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 6) return false;
  facts.positionSentence = true;
  if (!OptionalTime(s.Field(0), facts.millisecond)) return false;
  const std::string_view quality = s.Field(5);
  if (quality.size() != 1 || quality[0] < '0' || quality[0] > '9') return false;
  facts.validPosition = quality[0] != '0';
  if (!facts.validPosition) return true;
  return Position(s, 1, facts) && OptionalNumber(s.Field(8), facts.altitudeMetres);
}

bool ReadGll(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 4) return false;
  facts.positionSentence = true;
  if (!OptionalTime(s.Field(4), facts.millisecond)) return false;
  // Old receivers send neither time nor status: a position given is then a fix.
  const std::string_view status = s.Field(5);
  facts.validPosition =
      (status == "A" || (status.empty() && !s.Field(0).empty())) && s.Field(6) != "N";
  if (!facts.validPosition) return true;
  return Position(s, 0, facts);
}

bool ReadGns(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 6) return false;
  facts.positionSentence = true;
  if (!OptionalTime(s.Field(0), facts.millisecond)) return false;
  // One mode letter per constellation; "N" for each that has no fix.
  const std::string_view mode = s.Field(5);
  facts.validPosition = mode.find_first_not_of('N') != std::string_view::npos;
  if (!facts.validPosition) return true;
  return Position(s, 1, facts) && OptionalNumber(s.Field(8), facts.altitudeMetres);
}

bool ReadVtg(const NmeaSentence& s, SentenceFacts& facts) {
  // "course,T,magnetic,M,knots,N,km/h,K[,mode]", or the old "course,magnetic,knots,km/h".
  const bool lettered = s.Field(1) == "T";
  if (s.fieldCount < (lettered ? 6 : 3)) return false;
  std::optional<double> course, speed;
  if (!OptionalNumber(s.Field(0), course) || !OptionalNumber(s.Field(lettered ? 4 : 2), speed))
    return false;
  if (s.Field(8) == "N") return true;
  facts.courseDegrees = course;
  facts.speedKnots = speed;
  return true;
}

bool ReadZda(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 4) return false;
  std::optional<int32_t> millisecond;
  if (!OptionalTime(s.Field(0), millisecond)) return false;
  if (!millisecond || s.Field(1).empty()) return true;  // no date yet
  double day = 0, month = 0, year = 0;
  if (!ParseNmeaNumber(s.Field(1), day) || !ParseNmeaNumber(s.Field(2), month) ||
      !ParseNmeaNumber(s.Field(3), year))
    return false;
  // Whole numbers of a calendar's range before they are made ints: a wilder number is no date.
  const auto within = [](double value, int most) { return value >= 1 && value <= most; };
  if (!within(day, 31) || !within(month, 12) || !within(year, 9999)) return false;
  const int d = static_cast<int>(day), m = static_cast<int>(month), y = static_cast<int>(year);
  if (d != day || m != month || y != year || !IsValidDate(y, m, d)) return false;
  facts.zdaDate = EncodeDate(y, m, d);
  facts.zdaMillisecond = millisecond;
  return true;
}

// False for a sentence of a kind read here with a broken field; other kinds say nothing.
bool ReadFacts(const NmeaSentence& s, SentenceFacts& facts) {
  const std::string_view kind = s.Formatter();
  if (s.address.size() != 5) return true;  // proprietary and other sentences
  if (kind == "RMC") return ReadRmc(s, facts);
  if (kind == "GGA") return ReadGga(s, facts);
  if (kind == "GLL") return ReadGll(s, facts);
  if (kind == "GNS") return ReadGns(s, facts);
  if (kind == "VTG") return ReadVtg(s, facts);
  if (kind == "ZDA") return ReadZda(s, facts);
  return true;
}

}  // namespace

NmeaLogSource::NmeaLogSource(const std::string& path, std::function<bool()> stopRequested)
    : lines_(path, std::move(stopRequested)) {}

void NmeaLogSource::AddLine(Epoch& epoch, std::string_view line) {
  if (epoch.lineCount < epoch.lines.size()) {
    epoch.lines[epoch.lineCount].assign(line);
  } else {
    epoch.lines.emplace_back(line);
  }
  ++epoch.lineCount;
  epoch.bytes += line.size();
  openUsed_ = true;
}

void NmeaLogSource::CloseOpenEpoch() {
  if (!openUsed_) return;
  pendingBytes_ += open_.bytes;
  pending_.push_back(std::move(open_));
  // The next open epoch reuses the line buffers of one handed out.
  open_ = Epoch();
  if (!spareLines_.empty()) {
    open_.lines = std::move(spareLines_.back());
    spareLines_.pop_back();
  }
  openUsed_ = false;
  Resolve(pending_.back());
}

void NmeaLogSource::Resolve(Epoch& epoch) {
  if (lastDate_) {
    if (epoch.millisecond) {
      if (!epoch.date) {
        const bool nextDay = *epoch.millisecond < *lastMillisecond_ - kHalfDay;
        epoch.date = *lastDate_ + (nextDay ? 1 : 0);
      }
      lastDate_ = epoch.date;
      lastMillisecond_ = epoch.millisecond;
    }
    ready_ = pending_.size();
    return;
  }
  if (epoch.date && epoch.millisecond) {
    // The first date: the epochs held for it take it, the day before across midnight.
    int32_t date = *epoch.date;
    int32_t millisecond = *epoch.millisecond;
    for (size_t i = pending_.size() - 1; i-- > ready_;) {
      Epoch& held = pending_[i];
      if (!held.millisecond) continue;
      if (*held.millisecond > millisecond + kHalfDay) --date;
      held.date = date;
      millisecond = *held.millisecond;
    }
    lastDate_ = epoch.date;
    lastMillisecond_ = epoch.millisecond;
    ready_ = pending_.size();
    return;
  }
  // No date yet: held, unless that takes too much; then they go without.
  if (pendingBytes_ > kMaxHeldBytes) ready_ = pending_.size();
}

void NmeaLogSource::TakeLine(std::string_view line) {
  if (line.empty() || line[0] == '#') return;
  NmeaSentence sentence;
  if (SplitSentence(line, sentence) != SentenceSplit::Ok) {
    if (line.find_first_not_of(" \t") != std::string_view::npos) ++skippedLines_;
    return;
  }
  SentenceFacts facts;
  if (!ReadFacts(sentence, facts)) {
    ++skippedLines_;
    return;
  }
  // Where the epoch changes: a new time of fix; a position without a time after another.
  if (facts.millisecond) {
    if (open_.millisecond ? *open_.millisecond != *facts.millisecond : open_.hasPosition)
      CloseOpenEpoch();
    open_.millisecond = facts.millisecond;
  } else if (facts.validPosition && open_.hasPosition && !open_.millisecond) {
    CloseOpenEpoch();
  }
  Epoch& epoch = open_;
  AddLine(epoch, line);
  if (facts.validPosition && !epoch.hasPosition) {
    epoch.hasPosition = true;
    epoch.latitude = facts.latitude;
    epoch.longitude = facts.longitude;
  }
  if (facts.validPosition && facts.altitudeMetres && epoch.altitude == kMissingField)
    epoch.altitude = *facts.altitudeMetres / kMetresPerFoot;
  if (facts.date) epoch.date = facts.date;
  if (facts.zdaDate && !epoch.date) {
    // The date of the clock's time; the fix is within half a day of it.
    int32_t date = *facts.zdaDate;
    if (epoch.millisecond) {
      if (*epoch.millisecond < *facts.zdaMillisecond - kHalfDay) ++date;
      if (*epoch.millisecond > *facts.zdaMillisecond + kHalfDay) --date;
    }
    epoch.date = date;
  }
  // RMC's speed and course before VTG's.
  if (facts.fromRmc) {
    if (facts.speedKnots) epoch.speedKnots = facts.speedKnots;
    if (facts.courseDegrees) epoch.courseDegrees = facts.courseDegrees;
  } else {
    if (!epoch.speedKnots) epoch.speedKnots = facts.speedKnots;
    if (!epoch.courseDegrees) epoch.courseDegrees = facts.courseDegrees;
  }
  if (epoch.bytes > kMaxEpochBytes) CloseOpenEpoch();
}

bool NmeaLogSource::ReadEpoch() {
  const size_t before = pending_.size();
  std::string_view line;
  bool cut = false;
  while (!linesDone_ && pending_.size() == before) {
    if (!lines_.ReadLine(line, cut)) {
      linesDone_ = true;
      break;
    }
    if (cut) {
      ++skippedLines_;
      continue;
    }
    TakeLine(line);
  }
  if (linesDone_) {
    CloseOpenEpoch();
    ready_ = pending_.size();  // nothing more can date what is held

    return pending_.size() != before;
  }
  return true;
}

bool NmeaLogSource::FrontReady() {
  while (ready_ == 0)
    if (!ReadEpoch()) return ready_ > 0;
  return true;
}

bool NmeaLogSource::AtEnd() { return !FrontReady(); }

SourceRead NmeaLogSource::Next(SourcePoint& point) {
  if (!FrontReady()) return SourceRead::End;
  Epoch& epoch = pending_.front();
  point.Renew();
  point.timeFromClock = false;
  point.wholeTimeFromClock = false;
  point.utcTime = true;
  point.point.latitude = epoch.latitude;
  point.point.longitude = epoch.longitude;
  point.point.altitude = epoch.hasPosition ? epoch.altitude : kMissingField;
  const bool timed = epoch.date && epoch.millisecond;
  point.point.time =
      timed ? *epoch.date + static_cast<double>(*epoch.millisecond) / kMillisecondsPerDay
            : kMissingField;
  point.speedKnots = epoch.speedKnots;
  point.courseDegrees = epoch.courseDegrees;
  // The epoch's line buffers and the caller's trade places: both are reused.
  point.recordedSentences.swap(epoch.lines);
  point.recordedSentences.resize(epoch.lineCount);
  const bool isPoint = epoch.hasPosition;
  if (isPoint && !timed) hasTimes_ = false;
  pendingBytes_ -= epoch.bytes;
  if (spareLines_.size() < 4) spareLines_.push_back(std::move(epoch.lines));
  pending_.pop_front();
  --ready_;
  return isPoint ? SourceRead::Point : SourceRead::NoPoint;
}

std::optional<TrackPoint> NmeaLogSource::PointAhead() {
  for (size_t i = 0;; ++i) {
    while (i >= ready_) {
      if (pendingBytes_ > kMaxHeldBytes) return std::nullopt;
      if (!ReadEpoch() && i >= ready_) return std::nullopt;
    }
    const Epoch& epoch = pending_[i];
    if (!epoch.hasPosition) continue;
    TrackPoint point;
    point.latitude = epoch.latitude;
    point.longitude = epoch.longitude;
    point.altitude = epoch.altitude;
    point.time = epoch.date && epoch.millisecond
                     ? *epoch.date + static_cast<double>(*epoch.millisecond) / kMillisecondsPerDay
                     : kMissingField;
    return point;
  }
}

bool LooksLikeNmea(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  while (!head.empty()) {
    const size_t end = head.find_first_of("\r\n");
    std::string_view line = head.substr(0, end);
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#') continue;
    if (line[0] != '$' && line[0] != '!') return false;
    size_t i = 1;
    while (i < line.size() &&
           ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= '0' && line[i] <= '9')))
      ++i;
    return i >= 4 && i < line.size() && line[i] == ',';
  }
  return false;
}
