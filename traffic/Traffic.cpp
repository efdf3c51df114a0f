#include "traffic/Traffic.h"

#include <algorithm>

#include "ais/SixBit.h"
#include "platform/Exceptions.h"
#include "track/DayNumber.h"
#include "track/TrackMark.h"

namespace {

constexpr double kSecondsPerDay = 86400;

DayNumberTime UtcDayOf(const UtcTime& utc) {
  return DayNumber(UtcDateTime{utc.year, utc.month, utc.day, utc.hour, utc.minute, utc.second, 0}) +
         utc.hundredths / (100 * kSecondsPerDay);
}

}  // namespace

Traffic::Traffic(const TrafficChoice& choice, Opener open, const TimeZoneRule* zone)
    : time_(choice.time), zone_(zone) {
  for (const TargetChoice& target : choice.targets) {
    TransponderIdentity identity{target.mmsi, target.name, target.aisClass, target.shipType,
                                 AisStation::Others};
    Vessel vessel{target,
                  std::make_unique<TargetPath>([open, target] { return open(target); }, zone),
                  Transponder(identity),
                  0,
                  0,
                  false,
                  Deviates(choice.seed ^ (0x9E3779B97F4A7C15u * target.mmsi))};
    vessels_.push_back(std::move(vessel));
  }
  if (choice.ownMmsi) {
    own_.emplace(
        TransponderIdentity{*choice.ownMmsi, "", AisClass::A, kShipTypeOther, AisStation::Own});
  }
}

std::vector<std::string> Traffic::Check() {
  std::vector<std::string> notices;
  for (Vessel& vessel : vessels_) {
    std::optional<DayNumberTime> first;
    try {
      first = vessel.path->First();
    } catch (const Exception& e) {
      throw Exception("--ais " + vessel.choice.file + ": " + e.Message());
    }
    if (!first) {
      throw Exception("--ais " + vessel.choice.file +
                      ": no point with a time; --ais-speed KN drives its track at a speed");
    }
    vessel.first = *first;
    const std::string trackName = vessel.path->TrackName();
    if (vessel.choice.named || trackName.empty()) continue;
    const std::string sent = InAisAlphabet(trackName);
    const SixBitFit fit = SixBitFitOf(trackName, kAisNameCharacters);
    if (fit.cut || fit.replaced) {
      notices.push_back("--ais " + vessel.choice.file + ": its track's name \"" + trackName +
                        "\" goes out as \"" + sent +
                        "\" (AIS carries 20 characters of capitals, digits, space and "
                        "punctuation; --ais-name names it)");
    }
    vessel.choice.name = sent;
    vessel.transponder.Rename(sent);
  }
  return notices;
}

std::vector<TargetChoice> Traffic::Targets() const {
  std::vector<TargetChoice> targets;
  for (const Vessel& vessel : vessels_) targets.push_back(vessel.choice);
  return targets;
}

void Traffic::StartOver(DayNumberTime moment) {
  start_ = moment;
  for (Vessel& vessel : vessels_) {
    vessel.offsetDays = time_ == AisTime::Start ? vessel.first - moment : 0;
    vessel.path->Restart();
    vessel.transponder.Restart();
    vessel.ended = false;
  }
  if (own_) own_->Restart();
}

void Traffic::After(const Epoch& own, EpochOutput& output) {
  const ReceiverFix* fix = own.Fix();
  if (!own.read || (fix && !fix->utc.known)) return;
  // The replay's moment as the track has it, and how far the sentences' clock is moved on (a
  // log sent as recorded has no fix of its own built, and its times are not moved).
  const DayNumberTime moment = PointUtc(*own.read, zone_);
  if (own.read->point.time == kMissingField) return;
  const double shiftDays = fix ? UtcDayOf(fix->utc) - moment : 0;
  if (!start_ || (last_ && moment < *last_)) {
    StartOver(moment);
  } else if (jumped_) {
    // On: the reports start afresh from here; those passed over are not made up.
    for (Vessel& vessel : vessels_) vessel.transponder.Restart();
    if (own_) own_->Restart();
  }
  jumped_ = false;
  last_ = moment;

  due_.clear();
  for (size_t i = 0; i < vessels_.size(); ++i) {
    Vessel& vessel = vessels_[i];
    if (vessel.ended) continue;
    // When the vessel's first point is reached in the replay's time.
    const DayNumberTime onAir = vessel.first - vessel.offsetDays;
    if (moment < onAir) continue;
    scratch_.clear();
    TargetPath& path = *vessel.path;
    const DayNumberTime first = vessel.first;
    // The schedule's clock runs from the vessel's first point, or from a start over after it.
    const DayNumberTime origin = std::max(onAir, *start_);
    vessel.transponder.Until((moment - origin) * kSecondsPerDay,
                             [&](double seconds) {
                               return path.At(first + (origin - onAir) + seconds / kSecondsPerDay);
                             },
                             scratch_);
    for (const TransponderReport& report : scratch_) {
      due_.push_back(
          {origin + report.due.seconds / kSecondsPerDay, static_cast<int>(i) + 1, report});
    }
    if (path.EndedBefore(first + (moment - onAir))) vessel.ended = true;
  }
  if (own_) {
    scratch_.clear();
    std::optional<TargetState> state;
    if (fix && fix->located && fix->valid) {
      state = TargetState{fix->latitude, fix->longitude, fix->speed, fix->course};
    } else if (!fix && !own.read->fixLost) {
      const SourcePoint& read = *own.read;
      state = TargetState{read.point.latitude, read.point.longitude, read.speedKnots.value_or(0),
                          read.courseDegrees.value_or(0)};
    }
    own_->Until((moment - *start_) * kSecondsPerDay, [&](double) { return state; }, scratch_);
    for (const TransponderReport& report : scratch_) {
      due_.push_back({*start_ + report.due.seconds / kSecondsPerDay, 0, report});
    }
  }
  std::stable_sort(due_.begin(), due_.end(),
                   [](const Due& a, const Due& b) { return a.day < b.day; });
  for (const Due& due : due_) Hand(due, shiftDays, output);
}

void Traffic::Hand(const Due& due, double shiftDays, EpochOutput& output) {
  Transponder& transponder = due.vessel == 0 ? *own_ : vessels_[due.vessel - 1].transponder;
  sentences_.clear();
  transponder.Encode(due.report, due.day + shiftDays, static_cast<int>(vessels_.size()),
                     encapsulation_, sentences_);
  if (sentences_.empty()) return;
  if (due.vessel > 0) {
    Vessel& vessel = vessels_[due.vessel - 1];
    // Drawn for every report, so that a share asked for leaves the others as they were.
    const double draw = vessel.losses.Uniform();
    if (draw < vessel.choice.dropout) return;
  }
  texts_.resize(sentences_.size());
  Cycle cycle;
  for (size_t i = 0; i < sentences_.size(); ++i) {
    texts_[i].map = sentences_[i];
    texts_[i].standard = sentences_[i];
    cycle.sentences.push_back({&texts_[i], SentenceKind::Other});
  }
  cycle.count = cycle.beforePause = static_cast<int>(sentences_.size());
  SourcePoint point;
  point.vessel = due.vessel;
  point.utcTime = true;
  point.point.time = due.day + shiftDays;
  if (due.report.state) {
    point.point.latitude = due.report.state->latitude;
    point.point.longitude = due.report.state->longitude;
    point.speedKnots = due.report.state->speedKnots;
    point.courseDegrees = due.report.state->courseDegrees;
  }
  output.Traffic(Epoch{due.vessel, due.report.state ? &point : nullptr, &cycle});
  ++reports_;
}
