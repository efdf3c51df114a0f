#include "formats/NmeaLogSource.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "nmea/NmeaScan.h"
#include "platform/Exceptions.h"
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
  std::string_view kind;  // "GGA"; the whole address of a proprietary sentence
};

// A valid fix's position: both coordinates given, and they and the fields of `mustRead` read.
bool Position(ScanFaults faults, ScanFaults mustRead, const std::optional<double>& latitude,
              const std::optional<double>& longitude, SentenceFacts& facts) {
  if ((faults & mustRead) || !latitude || !longitude) return false;
  facts.latitude = *latitude;
  facts.longitude = *longitude;
  return true;
}

// Each reader is one scan of its sentence's fields. Which faults break the sentence is the
// reader's to say: the time and date always; the position and motion only of a valid fix, as a
// receiver may leave anything in those of a void one.
bool ReadRmc(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 9) return false;
  facts.positionSentence = true;
  facts.fromRmc = true;
  std::string_view status, mode;
  std::optional<double> latitude, longitude;
  std::optional<int32_t> date;
  const ScanFaults faults =
      NmeaScan<"tsloffd__s">(s, &facts.millisecond, &status, &latitude, &longitude,
                             &facts.speedKnots, &facts.courseDegrees, &date, &mode);
  if (faults & (ScanFault(0) | ScanFault(6))) return false;
  facts.date = date;
  facts.validPosition = status == "A" && mode != "N";
  if (!facts.validPosition) {
    facts.speedKnots.reset();
    facts.courseDegrees.reset();
    return true;
  }
  return Position(faults, ScanFault(2) | ScanFault(3) | ScanFault(4) | ScanFault(5), latitude,
                  longitude, facts);
}

bool ReadGga(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 6) return false;
  facts.positionSentence = true;
  std::optional<double> latitude, longitude, altitude;
  char quality = 0;
  const ScanFaults faults =
      NmeaScan<"tloc__f">(s, &facts.millisecond, &latitude, &longitude, &quality, &altitude);
  if (faults & (ScanFault(0) | ScanFault(3)) || quality < '0' || quality > '9') return false;
  facts.validPosition = quality != '0';
  if (!facts.validPosition) return true;
  facts.altitudeMetres = altitude;
  return Position(faults, ScanFault(1) | ScanFault(2) | ScanFault(6), latitude, longitude, facts);
}

bool ReadGll(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 4) return false;
  facts.positionSentence = true;
  std::optional<double> latitude, longitude;
  std::string_view status, mode;
  const ScanFaults faults =
      NmeaScan<"lotss">(s, &latitude, &longitude, &facts.millisecond, &status, &mode);
  if (faults & ScanFault(2)) return false;
  // Old receivers send neither time nor status: a position given is then a fix.
  const bool positionGiven = latitude || (faults & ScanFault(0));
  facts.validPosition = (status == "A" || (status.empty() && positionGiven)) && mode != "N";
  if (!facts.validPosition) return true;
  return Position(faults, ScanFault(0) | ScanFault(1), latitude, longitude, facts);
}

bool ReadGns(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 6) return false;
  facts.positionSentence = true;
  std::optional<double> latitude, longitude, altitude;
  std::string_view mode;
  const ScanFaults faults =
      NmeaScan<"tlos__f">(s, &facts.millisecond, &latitude, &longitude, &mode, &altitude);
  if (faults & ScanFault(0)) return false;
  // One mode letter per constellation; "N" for each that has no fix.
  facts.validPosition = mode.find_first_not_of('N') != std::string_view::npos;
  if (!facts.validPosition) return true;
  facts.altitudeMetres = altitude;
  return Position(faults, ScanFault(1) | ScanFault(2) | ScanFault(6), latitude, longitude, facts);
}

bool ReadVtg(const NmeaSentence& s, SentenceFacts& facts) {
  // "course,T,magnetic,M,knots,N,km/h,K[,mode]", or the old "course,magnetic,knots,km/h".
  const bool lettered = s.Field(1) == "T";
  if (s.fieldCount < (lettered ? 6 : 3)) return false;
  std::optional<double> course, speed;
  std::string_view mode;
  if (lettered ? NmeaScan<"f___f___s">(s, &course, &speed, &mode)
               : NmeaScan<"f_f_____s">(s, &course, &speed, &mode))
    return false;
  if (mode == "N") return true;
  facts.courseDegrees = course;
  facts.speedKnots = speed;
  return true;
}

bool ReadZda(const NmeaSentence& s, SentenceFacts& facts) {
  if (s.fieldCount < 4) return false;
  std::optional<int32_t> millisecond;
  std::optional<double> day, month, year;
  const ScanFaults faults = NmeaScan<"tfff">(s, &millisecond, &day, &month, &year);
  if (faults & ScanFault(0)) return false;
  if (!millisecond || s.Field(1).empty()) return true;  // no date yet
  if (faults || !month || !year) return false;
  // Whole numbers of a calendar's range before they are made ints: a wilder number is no date.
  const auto within = [](double value, int most) { return value >= 1 && value <= most; };
  if (!within(*day, 31) || !within(*month, 12) || !within(*year, 9999)) return false;
  const int d = static_cast<int>(*day), m = static_cast<int>(*month), y = static_cast<int>(*year);
  if (d != *day || m != *month || y != *year || !IsValidDate(y, m, d)) return false;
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

bool HasChecksum(std::string_view sentence) {
  while (!sentence.empty() && (sentence.back() == ' ' || sentence.back() == '\t'))
    sentence.remove_suffix(1);
  return sentence.size() >= 3 && sentence[sentence.size() - 3] == '*';
}

// What one line of a log holds: a whole sentence (`text`, from its "$" or "!" to the line's end)
// and what it says, or why it holds none.
struct LineRead {
  bool sentence = false;  // a whole sentence, read in `facts` unless `broken`
  bool broken = false;    // of a kind read here, with a broken field
  bool checked = false;   // its checksum matched
  bool passed = false;    // a blank line or a comment
  bool binary = false;    // bytes of another protocol's messages, no sentence begun
  bool badChecksum = false, cutShort = false;  // why a line that begins a sentence holds none
  std::string_view text;
  SentenceFacts facts;
};

// A sentence may begin after other bytes on its line only with a checksum that matches: binary
// messages of other protocols hold "$" and "!" too. One without a line end may have been cut.
// `sentence` is the split's room, the caller's from line to line: its fields are many.
LineRead ReadLogLine(std::string_view line, bool ended, NmeaSentence& sentence) {
  LineRead read;
  // Most lines are a sentence from their first byte: the searches are for the others.
  const bool sentenceFirst = !line.empty() && (line[0] == '$' || line[0] == '!');
  if (!sentenceFirst &&
      (line.empty() || line[0] == '#' || line.find_first_not_of(" \t") == std::string_view::npos)) {
    read.passed = true;
    return read;
  }
  for (size_t at = sentenceFirst ? 0 : line.find_first_of("$!"); at != std::string_view::npos;
       at = line.find_first_of("$!", at + 1)) {
    const std::string_view candidate = line.substr(at);
    const SentenceSplit split = SplitSentence(candidate, sentence);
    const bool checked = split == SentenceSplit::Ok && HasChecksum(candidate);
    const bool whole = split == SentenceSplit::Ok && sentence.address.size() >= 3 &&
                       sentence.fieldCount > 0 && (checked || (at == 0 && ended));
    if (whole) {
      read.sentence = true;
      read.checked = checked;
      read.text = candidate;
      read.facts.kind =
          sentence.address.size() == 5 ? sentence.Formatter() : std::string_view(sentence.address);
      read.broken = !ReadFacts(sentence, read.facts);
      return read;
    }
    // Why the line holds none: what became of a sentence begun at its start, or after other
    // bytes when it went on as one (a "$GP" cut by the end of the file).
    if (at == 0 || split == SentenceSplit::BadChecksum ||
        (split == SentenceSplit::Ok && sentence.address.size() >= 2)) {
      read.badChecksum = split == SentenceSplit::BadChecksum;
      read.cutShort = split == SentenceSplit::Ok;
    }
  }
  if (line[0] != '$' && line[0] != '!')
    read.binary = std::any_of(line.begin(), line.end(),
                              [](char c) { return (c < ' ' && c != '\t') || c > '~'; });
  return read;
}

using LineKind = NmeaLogSource::LineKind;

LineKind KindOf(const LineRead& read) {
  if (read.passed) return LineKind::Passed;
  if (read.sentence) return read.broken ? LineKind::BrokenField : LineKind::Sentence;
  if (read.badChecksum) return LineKind::BadChecksum;
  if (read.cutShort) return LineKind::Cut;
  return read.binary ? LineKind::Binary : LineKind::NotNmea;
}

// "3,400".
std::string Grouped(int64_t count) {
  std::string digits = std::to_string(count);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
  return digits;
}

constexpr size_t kKindsNamed = 4;

// "GSV, GSA": the first few, "..." after them when there were more.
std::string Kinds(const std::vector<std::string>& kinds) {
  std::string text;
  for (size_t i = 0; i < kinds.size() && i < kKindsNamed; ++i)
    text += (text.empty() ? "" : ", ") + kinds[i];
  return kinds.size() > kKindsNamed ? text + ", ..." : text;
}

void AddKind(std::vector<std::string>& kinds, std::string_view kind) {
  if (kinds.size() > kKindsNamed) return;  // one more than named: "..." follows them
  if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) kinds.emplace_back(kind);
}

}  // namespace

void NmeaLogSource::LineTally::Count(LineKind kind, bool positionSentence, bool validPosition,
                                     std::string_view name) {
  ++lines;
  switch (kind) {
    case LineKind::Passed:
      ++passed;
      break;
    case LineKind::NotNmea:
      ++notNmea;
      break;
    case LineKind::Binary:
      ++binary;
      break;
    case LineKind::BadChecksum:
      ++badChecksum;
      break;
    case LineKind::BrokenField:
      ++brokenField;
      break;
    case LineKind::Cut:
      ++cut;
      break;
    case LineKind::Sentence:
      if (validPosition) break;
      if (positionSentence) {
        ++voidFixes;
        AddKind(voidKinds, name);
      } else {
        ++noPosition;
        AddKind(noPositionKinds, name);
      }
      break;
  }
}

std::string NmeaLogSource::LineTally::NoFixWords() const {
  if (lines == 0) return "no fix: the log is empty";
  std::string words;
  const auto part = [&words](int64_t count, const char* one, const char* many,
                             const std::vector<std::string>* kinds = nullptr) {
    if (count == 0) return;
    words += (words.empty() ? "" : ", ") + Grouped(count) + (count == 1 ? one : many);
    if (kinds) words += " (" + Kinds(*kinds) + ")";
  };
  part(notNmea + binary, " was not NMEA 0183", " were not NMEA 0183");
  part(badChecksum, " had a wrong checksum", " had a wrong checksum");
  part(brokenField, " had a broken field", " had a broken field");
  part(cut, " was cut short", " were cut short");
  part(voidFixes, " position sentence had no fix", " position sentences had no fix", &voidKinds);
  part(noPosition, " sentence held no position", " sentences held no position", &noPositionKinds);
  part(passed, " was blank or a comment", " were blank or comments");
  return "no fix in " + Grouped(lines) + (lines == 1 ? " line: " : " lines: ") + words;
}

NmeaLogSource::NmeaLogSource(const std::string& path, std::function<bool()> stopRequested,
                             std::optional<int32_t> date)
    : path_(path),
      stopRequested_(std::move(stopRequested)),
      lines_(path, [this] { return StopAsked(); }),
      givenDate_(date) {
  std::error_code error;
  if (std::filesystem::is_regular_file(std::filesystem::u8path(path), error)) ReadAhead(path);
}

bool NmeaLogSource::StopAsked() {
  if (stopRequested_ && stopRequested_()) stopped_ = true;
  return stopped_;
}

void NmeaLogSource::ReadAhead(const std::string& path) {
  TextLines lines(path, [this] { return StopAsked(); });
  LineTally tally;
  bool fix = false;
  std::vector<std::string> fixKinds;
  // The first date, moved back to the first time of fix by the midnights between them.
  std::optional<int32_t> firstMillisecond, lastMillisecond, firstDate;
  int32_t midnights = 0;
  std::string_view line;
  bool cut = false;
  while ((!fix || !firstDate) && lines.ReadLine(line, cut)) {
    if (cut) {
      tally.Count(LineKind::NotNmea, false, false, {});
      continue;
    }
    const LineRead read = ReadLogLine(line, lines.LineEnded(), sentence_);
    const SentenceFacts& facts = read.facts;
    tally.Count(KindOf(read), facts.positionSentence, facts.validPosition, facts.kind);
    if (!read.sentence || read.broken) continue;
    if (facts.validPosition) {
      fix = true;
      AddKind(fixKinds, facts.kind);
    }
    if (firstDate) continue;
    if (facts.millisecond) {
      if (lastMillisecond && *facts.millisecond < *lastMillisecond - kHalfDay) ++midnights;
      lastMillisecond = facts.millisecond;
      if (!firstMillisecond) firstMillisecond = facts.millisecond;
    }
    if (!lastMillisecond) continue;
    if (facts.date) {
      firstDate = *facts.date - midnights;
    } else if (facts.zdaDate) {
      // As an epoch reads its ZDA: the fix is within half a day of the clock's time.
      int32_t date = *facts.zdaDate;
      if (*lastMillisecond < *facts.zdaMillisecond - kHalfDay) ++date;
      if (*lastMillisecond > *facts.zdaMillisecond + kHalfDay) --date;
      firstDate = date - midnights;
    }
  }
  if (stopped_) return;  // the run ends; nothing is decided
  if (!fix) throw Exception(path + ": " + tally.NoFixWords());
  if (firstDate) {
    lastDate_ = firstDate;
    lastMillisecond_ = firstMillisecond;
  } else if (givenDate_) {
    lastDate_ = givenDate_;
    lastMillisecond_ = firstMillisecond;
  } else {
    noDateComes_ = true;
    undatedKinds_ = fixKinds;
  }
}

// Strings past lineCount are leftovers of an earlier epoch, overwritten in place to reuse their
// buffers. lineCount, not lines.size(), therefore tells how many lines belong to the epoch.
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
  if (open_.hasPosition) ++fixes_;
  pendingBytes_ += open_.bytes;
  if (count_ == ring_.size()) {
    // A place more, after the last in order.
    std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
    head_ = 0;
    ring_.emplace_back();
  }
  Epoch& place = Pending(count_++);
  // The next open epoch takes the line buffers the place held.
  std::vector<std::string> buffers = std::move(place.lines);
  place = std::move(open_);
  open_ = Epoch();
  open_.lines = std::move(buffers);
  openUsed_ = false;
  Resolve(place);
}

void NmeaLogSource::ReleaseHeld() {
  if (!lastDate_ && givenDate_) {
    int32_t date = *givenDate_;
    for (size_t i = ready_; i < PendingCount(); ++i) {
      Epoch& held = Pending(i);
      if (!held.millisecond) continue;
      if (lastMillisecond_ && *held.millisecond < *lastMillisecond_ - kHalfDay) ++date;
      held.date = date;
      lastMillisecond_ = held.millisecond;
    }
    lastDate_ = date;
  }
  ready_ = PendingCount();
}

void NmeaLogSource::Resolve(Epoch& epoch) {
  if (lastDate_) {
    if (epoch.millisecond) {
      if (!epoch.date) {
        const bool nextDay = lastMillisecond_ && *epoch.millisecond < *lastMillisecond_ - kHalfDay;
        epoch.date = *lastDate_ + (nextDay ? 1 : 0);
      }
      lastDate_ = epoch.date;
      lastMillisecond_ = epoch.millisecond;
    }
    ready_ = PendingCount();
    return;
  }
  if (epoch.date && epoch.millisecond) {
    // The first date: the epochs held for it take it, the day before across midnight.
    int32_t date = *epoch.date;
    int32_t millisecond = *epoch.millisecond;
    for (size_t i = PendingCount() - 1; i-- > ready_;) {
      Epoch& held = Pending(i);
      if (!held.millisecond) continue;
      if (*held.millisecond > millisecond + kHalfDay) --date;
      held.date = date;
      millisecond = *held.millisecond;
    }
    lastDate_ = epoch.date;
    lastMillisecond_ = epoch.millisecond;
    ready_ = PendingCount();
    return;
  }
  // No date yet: held, unless none comes or that takes too much; then they go without one, or
  // with the date given.
  if (noDateComes_ || pendingBytes_ > kMaxHeldBytes) ReleaseHeld();
}

void NmeaLogSource::TakeLine(std::string_view line, bool ended, bool cut) {
  if (cut) {
    tally_.Count(LineKind::NotNmea, false, false, {});
    return;
  }
  const LineRead read = ReadLogLine(line, ended, sentence_);
  const SentenceFacts& facts = read.facts;
  tally_.Count(KindOf(read), facts.positionSentence, facts.validPosition, facts.kind);
  if (!read.sentence || read.broken) return;
  line = read.text;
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
    epoch.fixKind.assign(facts.kind);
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
  const size_t before = PendingCount();
  std::string_view line;
  bool cut = false;
  while (!linesDone_ && PendingCount() == before) {
    if (!lines_.ReadLine(line, cut)) {
      linesDone_ = true;
      break;
    }
    TakeLine(line, lines_.LineEnded(), cut);
  }
  if (linesDone_) {
    CloseOpenEpoch();
    ReleaseHeld();  // nothing more can date what is held
    return PendingCount() != before;
  }
  return true;
}

bool NmeaLogSource::FrontReady() {
  // ReadEpoch may answer false and still have made held epochs ready at the end of the data, hence
  // the second look at ready_.
  while (ready_ == 0)
    if (!ReadEpoch()) return ready_ > 0;
  return true;
}

bool NmeaLogSource::AtEnd() {
  // A log without a fix has its words still to say, from Next.
  return !FrontReady() && (fixes_ > 0 || stopped_ || noFixSaid_);
}

SourceRead NmeaLogSource::Next(SourcePoint& point) {
  if (!FrontReady()) {
    if (fixes_ > 0 || stopped_ || noFixSaid_) return SourceRead::End;
    noFixSaid_ = true;
    throw Exception(path_ + ": " + tally_.NoFixWords());
  }
  Epoch& epoch = Pending(0);
  // The caller's line texts keep their buffers for the epochs to come: Renew would free them.
  std::vector<std::string> handedBack;
  handedBack.swap(point.recordedSentences);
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
  epoch.lines.swap(handedBack);
  const bool isPoint = epoch.hasPosition;
  if (isPoint && !timed) {
    hasTimes_ = false;
    if (epoch.millisecond) {
      undatedPoint_ = true;
      AddKind(undatedKinds_, epoch.fixKind);
    }
  }
  pendingBytes_ -= epoch.bytes;
  head_ = (head_ + 1) % ring_.size();
  --count_;
  --ready_;
  return isPoint ? SourceRead::Point : SourceRead::NoPoint;
}

std::optional<TrackPoint> NmeaLogSource::PointAhead() {
  for (size_t i = 0;; ++i) {
    while (i >= ready_) {
      if (pendingBytes_ > kMaxHeldBytes) return std::nullopt;
      if (!ReadEpoch() && i >= ready_) return std::nullopt;
    }
    const Epoch& epoch = Pending(i);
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

std::string NmeaLogSource::UndatedKinds() const {
  return undatedPoint_ ? Kinds(undatedKinds_) : std::string();
}

bool LooksLikeNmea(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  bool first = true;
  int unchecked = 0;  // lines that begin with a whole sentence without a checksum
  NmeaSentence sentence;
  while (!head.empty()) {
    const size_t end = head.find_first_of("\r\n");
    std::string_view line = head.substr(0, end);
    head = end == std::string_view::npos ? std::string_view() : head.substr(end + 1);
    if (line.find_first_not_of(" \t") == std::string_view::npos || line[0] == '#') continue;
    if (first && (line[0] == '$' || line[0] == '!')) {
      size_t i = 1;
      while (i < line.size() &&
             ((line[i] >= 'A' && line[i] <= 'Z') || (line[i] >= '0' && line[i] <= '9')))
        ++i;
      if (i >= 4 && i < line.size() && line[i] == ',') return true;
    }
    first = false;
    const LineRead read = ReadLogLine(line, end != std::string_view::npos, sentence);
    if (read.sentence && read.checked) return true;
    if (read.sentence && read.text.data() == line.data() && ++unchecked == 2) return true;
  }
  return false;
}
