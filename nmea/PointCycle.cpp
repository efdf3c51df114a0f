#include "nmea/PointCycle.h"

#include <cmath>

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

PointCycles::Vessel& PointCycles::VesselOf(const SourcePoint& point) {
  const size_t index = point.vessel > 0 ? static_cast<size_t>(point.vessel) : 0;
  if (index >= vessels_.size()) vessels_.resize(index + 1);
  return vessels_[index];
}

DuePoint PointCycles::Take(const SourcePoint& point) {
  taken_ = &point;
  vessel_ = &VesselOf(point);
  const bool first = vessel_->previousLatitude == kNoPreviousPoint;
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
  // Keeps the address, not a copy, so the texts must not move while the cycle is in use.
  cycle_.sentences[cycle_.count++] = {&texts, kind};
}

void PointCycles::BuildPassThrough() {
  const std::vector<std::string>& lines = taken_->recordedSentences;
  // Grown before the loop, because Add stores addresses of these elements and a resize between two
  // calls could leave the earlier ones dangling.
  if (recorded_.size() < lines.size()) recorded_.resize(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    recorded_[i].map = lines[i];
    recorded_[i].standard = lines[i];
    const std::string_view address = std::string_view(lines[i]).substr(0, 6);
    // Skips the first three characters, so "$GPRMC" and "$GNRMC" both count as Rmc; the length
    // test comes first since substr(3) throws on a text shorter than that.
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
  Vessel& vessel = *vessel_;
  const bool first = vessel.previousLatitude == kNoPreviousPoint;
  const bool sendsMap = forms_.map && !first;
  cycle_.count = cycle_.beforePause = 0;
  cycle_.fix = nullptr;
  if (forms_.passThrough) {
    BuildPassThrough();
    Remember(vessel, point);
    return cycle_;
  }
  if (!sendsMap && !forms_.standard && !forms_.fix) {
    Remember(vessel, point);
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
    previous.latitude = vessel.previousLatitude;
    previous.longitude = vessel.previousLongitude;
    previous.time = vessel.previousTime;
    motion = ComputeMotion(previous, point);
  }
  if (sendsMap) {
    WritePositionFields(position_, point);
    WriteRmcSentence(mapRmc_.map, position_, motion.speed, motion.course);
    WriteGgaSentence(mapGga_.map, position_, point.altitude);
  }
  const bool fixed = (forms_.standard || forms_.fix) && BuildFix(motion);
  if (fixed) cycle_.fix = &fix_;
  const bool sendsStandard = forms_.standard && fixed && BuildStandard() && receiverCount_ > 0;
  if (forms_.standard && fixed && !sendsStandard) cycle_.fix = nullptr;
  if (sendsMap) Add(mapRmc_, SentenceKind::Rmc);
  if (sendsStandard) Add(receiver_[0], receiverKinds_[0]);
  cycle_.beforePause = cycle_.count;
  if (sendsMap) Add(mapGga_, SentenceKind::Gga);
  for (int i = 1; sendsStandard && i < receiverCount_; ++i) Add(receiver_[i], receiverKinds_[i]);
  Remember(vessel, point);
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

bool PointCycles::BuildFix(const Motion& motion) {
  const TrackPoint& point = taken_->point;
  Vessel& vessel = *vessel_;
  if (!taken_->fixLost) {
    // A coordinate of 2^63 degrees or more (or none) is far beyond any sentence's length. The
    // position's text is written only for the standard form: a taker of the fix alone writes
    // it, if it needs it, from the degrees.
    const bool carried = std::fabs(point.latitude) < 0x1p63 && std::fabs(point.longitude) < 0x1p63;
    if (carried && forms_.standard) WriteStandardPositionFields(vessel.fixPosition, point);
    if (!carried) {
      vessel.hadFix = false;
      if (forms_.tooLong && forms_.standard) ++*forms_.tooLong;
      return false;
    }
    vessel.hadFix = true;
    vessel.fixAltitude = point.altitude;
    vessel.fixLatitude = point.latitude;
    vessel.fixLongitude = point.longitude;
  }
  ReceiverFix& fix = fix_;
  fix = ReceiverFix{};
  fix.talker = forms_.receiver.talker;
  fix.valid = !taken_->fixLost;
  // A stamp the clock stood in for is now; one whose date alone came from the clock still has
  // the track's time of day.
  // A time that is UTC already goes out as it is.
  fix.utc = taken_->wholeTimeFromClock
                ? UtcFromClock(*forms_.utcClock)
                : UtcFromLocal(point.time + (taken_->timeFromClock ? 0 : timeShift_),
                               taken_->utcTime ? kUtc : *forms_.zone);
  if (fix.valid || vessel.hadFix) {
    // A receiver that lost its fix goes on telling the last position it had.
    fix.position = vessel.fixPosition;
    fix.located = true;
    fix.latitude = vessel.fixLatitude;
    fix.longitude = vessel.fixLongitude;
    fix.altitude = vessel.fixAltitude;
  }
  if (fix.valid) {
    fix.speed = motion.speed;
    fix.course = motion.course;
  }
  // The satellites stand where they do whether or not the receiver sees them.
  fix.skyLatitude = point.latitude;
  fix.skyLongitude = point.longitude;
  fix.skyAltitudeMetres = point.altitude == kMissingField ? 0 : point.altitude * kMetresPerFoot;
  if (forms_.standard && forms_.receiver.NeedsSky()) {
    // The fixes come in order along the track: its sky from the fix before's, as SkyAt prints.
    sky_ = fix.utc.known
               ? skyAlong_.At(fix.skyLatitude, fix.skyLongitude, fix.skyAltitudeMetres,
                              DayNumberOf(fix.utc), forms_.receiver.maskDegrees, skyDetail_)
               : Sky{};
    fix.sky = &sky_;
  }
  return true;
}

Sky SkyOfFix(const ReceiverFix& fix, double maskDegrees, bool angles) {
  if (!fix.utc.known) return Sky{};
  return SkyAt(fix.skyLatitude, fix.skyLongitude, fix.skyAltitudeMetres, DayNumberOf(fix.utc),
               maskDegrees, angles ? SkyDetail::Angles : SkyDetail::UsedOnly);
}

bool PointCycles::BuildStandard() {
  const ReceiverFix& fix = fix_;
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
  WriteReceiverCycle(forms_.receiver, fix, next);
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

void PointCycles::Remember(Vessel& vessel, const TrackPoint& point) {
  vessel.previousLatitude = point.latitude;
  vessel.previousLongitude = point.longitude;
  vessel.previousTime = point.time;
}

void PointCycles::Pass(const SourcePoint& point) { Remember(VesselOf(point), point.point); }
