#include "nmea/PointCycle.h"

#include "nmea/PositionSentences.h"
#include "nmea/StandardSentences.h"
#include "nmea/UtcTime.h"
#include "platform/Exceptions.h"
#include "track/DayNumber.h"

namespace {

const FixedOffsetZone kUtc(0);
constexpr double kMetresPerFoot = 0.3048;

// The moment as a day number, for the sky; UTC days count from 30 December 1899 as local ones.
DayNumberTime DayNumberOf(const UtcTime& utc) {
  return EncodeDate(utc.year, utc.month, utc.day) +
         EncodeTime(utc.hour, utc.minute, utc.second, utc.hundredths * 10);
}

}  // namespace

DuePoint PointCycles::Take(const SourcePoint& point) {
  taken_ = &point;
  const bool first = previousLatitude_ == kNoPreviousPoint;
  DuePoint due;
  due.scheduled = point.point;
  if (!point.timeFromClock) due.scheduled.time += timeShift_;
  due.timeFromClock = point.timeFromClock;
  due.sends = forms_.passThrough ? !point.recordedSentences.empty()
                                 : (forms_.map && !first) || forms_.standard;
  return due;
}

void PointCycles::Add(const SentenceTexts& texts, SentenceKind kind) {
  if (cycle_.count == static_cast<int>(cycle_.sentences.size())) cycle_.sentences.emplace_back();
  cycle_.sentences[cycle_.count++] = {&texts, kind};
}

void PointCycles::BuildPassThrough() {
  const std::vector<std::string>& lines = taken_->recordedSentences;
  if (recorded_.size() < lines.size()) recorded_.resize(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    recorded_[i].map = lines[i];
    recorded_[i].standard = lines[i];
    const std::string_view address = std::string_view(lines[i]).substr(0, 6);
    const SentenceKind kind = address.size() == 6 && address.substr(3) == "RMC" ? SentenceKind::Rmc
                              : address.size() == 6 && address.substr(3) == "GGA"
                                  ? SentenceKind::Gga
                                  : SentenceKind::Other;
    Add(recorded_[i], kind);
  }
  // A receiver sends its cycle at once.
  cycle_.beforePause = cycle_.count;
}

const Cycle& PointCycles::Build(PointSource* ahead) {
  const TrackPoint& point = taken_->point;
  const bool first = previousLatitude_ == kNoPreviousPoint;
  const bool sendsMap = forms_.map && !first;
  cycle_.count = cycle_.beforePause = 0;
  if (forms_.passThrough) {
    BuildPassThrough();
    Remember(point);
    return cycle_;
  }
  if (!sendsMap && !forms_.standard) {
    Remember(point);
    return cycle_;
  }

  Motion motion;
  if (taken_->speedKnots && taken_->courseDegrees) {
    motion.speed = *taken_->speedKnots;
    motion.course = *taken_->courseDegrees;
  } else if (first) {
    motion = FirstLeg(point, ahead);
  } else {
    TrackPoint previous;
    previous.latitude = previousLatitude_;
    previous.longitude = previousLongitude_;
    previous.time = previousTime_;
    motion = ComputeMotion(previous, point);
  }
  if (sendsMap) {
    WritePositionFields(position_, point);
    WriteRmcSentence(mapRmc_.map, position_, motion.speed, motion.course);
    WriteGgaSentence(mapGga_.map, position_, point.altitude);
  }
  const bool sendsStandard = forms_.standard && BuildStandard(motion) && receiverCount_ > 0;
  if (sendsMap) Add(mapRmc_, SentenceKind::Rmc);
  if (sendsStandard) Add(receiver_[0], receiverKinds_[0]);
  cycle_.beforePause = cycle_.count;
  if (sendsMap) Add(mapGga_, SentenceKind::Gga);
  for (int i = 1; sendsStandard && i < receiverCount_; ++i) Add(receiver_[i], receiverKinds_[i]);
  Remember(point);
  return cycle_;
}

Motion PointCycles::FirstLeg(const TrackPoint& point, PointSource* ahead) {
  if (!ahead) return {};
  const std::optional<TrackPoint> next = ahead->PointAhead();
  if (!next) return {};
  try {
    return ComputeMotion(point, *next);
  } catch (const Exception&) {
    // A leg beyond reckoning: this point goes out standing still, and the next one's fault, if
    // it has one, ends the replay in its turn.
    return {};
  }
}

ReceiverFix PointCycles::FixOf(const Motion& motion) {
  const TrackPoint& point = taken_->point;
  ReceiverFix fix;
  fix.talker = forms_.receiver.talker;
  fix.valid = !taken_->fixLost;
  // A stamp the clock stood in for is now; one whose date alone came from the clock still has
  // the track's time of day.
  // A time that is UTC already goes out as it is.
  fix.utc = taken_->wholeTimeFromClock
                ? UtcFromClock(*forms_.utcClock)
                : UtcFromLocal(point.time + (taken_->timeFromClock ? 0 : timeShift_),
                               taken_->utcTime ? kUtc : *forms_.zone);
  if (fix.valid) {
    fix.position = fixPosition_;
    fix.altitude = point.altitude;
    fix.speed = motion.speed;
    fix.course = motion.course;
  } else if (hadFix_) {
    // A receiver that lost its fix goes on telling the last position it had.
    fix.position = fixPosition_;
    fix.altitude = fixAltitude_;
  }
  if (forms_.receiver.NeedsSky()) {
    // The satellites stand where they do whether or not the receiver sees them.
    const double altitude = point.altitude == kMissingField ? 0 : point.altitude * kMetresPerFoot;
    sky_ = fix.utc.known ? SkyAt(point.latitude, point.longitude, altitude, DayNumberOf(fix.utc),
                                 forms_.receiver.maskDegrees, skyDetail_)
                         : Sky{};
    fix.sky = &sky_;
  }
  return fix;
}

bool PointCycles::BuildStandard(const Motion& motion) {
  const TrackPoint& point = taken_->point;
  if (!taken_->fixLost) {
    try {
      WriteStandardPositionFields(fixPosition_, point);
    } catch (const EInvalidOp&) {
      // A coordinate of 2^63 degrees or more: far beyond any sentence's length.
      hadFix_ = false;
      if (forms_.tooLong) ++*forms_.tooLong;
      return false;
    }
    hadFix_ = true;
    fixAltitude_ = point.altitude;
  }
  const ReceiverFix fix = FixOf(motion);
  receiverCount_ = 0;
  bool fits = true;
  const auto next = [&](SentenceKind kind) -> std::string& {
    if (receiverCount_ == static_cast<int>(receiver_.size())) {
      receiver_.emplace_back();
      receiverKinds_.emplace_back();
    }
    receiverKinds_[receiverCount_] = kind;
    return receiver_[receiverCount_++].standard;
  };
  for (const ReceiverSentence sentence : forms_.receiver.sentences) {
    const ReceiverSentenceRow& row = RowOf(sentence);
    for (int n = 1, count = row.count(fix); n <= count; ++n) row.write(next(row.kind), fix, n);
  }
  for (int i = 0; i < receiverCount_; ++i)
    fits = fits && receiver_[i].standard.size() <= kMaxSentenceLength;
  if (fits) {
    CountUncarried(fix.utc);
    return true;
  }
  if (forms_.tooLong) ++*forms_.tooLong;
  return false;
}

void PointCycles::CountUncarried(const UtcTime& utc) {
  if (!forms_.uncarried) return;
  const ReceiverChoice& r = forms_.receiver;
  if (!utc.known) {
    if (r.CarriesTime()) ++forms_.uncarried->unwritable;
  } else if ((utc.year < 2000 || utc.year > 2099) && r.Has(ReceiverSentence::Rmc)) {
    ++forms_.uncarried->outsideCentury;
  }
}

void PointCycles::Remember(const TrackPoint& point) {
  previousLatitude_ = point.latitude;
  previousLongitude_ = point.longitude;
  previousTime_ = point.time;
}

void PointCycles::Pass(const SourcePoint& point) { Remember(point.point); }
