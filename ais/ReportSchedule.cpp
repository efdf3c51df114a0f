#include "ais/ReportSchedule.h"

#include <algorithm>

double ReportPhase(uint32_t mmsi) {
  // Knuth's multiplicative hash: neighbouring MMSIs, as a run numbers its targets, land far apart.
  const uint64_t mixed = static_cast<uint64_t>(mmsi) * 2654435761u & 0xFFFFFFFFu;
  return static_cast<double>(mixed) / 4294967296.0;
}

void ReportSchedule::Observe(double seconds, double knots) {
  if (knots < kMooredBelowKnots) {
    if (!slowSince_) slowSince_ = seconds;
    moored_ = seconds - *slowSince_ >= kMooredAfter;
  } else {
    slowSince_.reset();
    moored_ = false;
  }
}

double ReportSchedule::Interval(double knots) const {
  if (class_ == AisClass::B) return knots < 2 ? 180 : 30;
  if (moored_) return 180;
  if (knots < 14) return 10;
  return knots <= 23 ? 6 : 2;
}

NavigationStatus ReportSchedule::Status() const {
  if (class_ == AisClass::B) return NavigationStatus::NotDefined;
  return moored_ ? NavigationStatus::Moored : NavigationStatus::UnderWayUsingEngine;
}

void ReportSchedule::EmitStatics(double seconds, std::vector<DueReport>& due) const {
  if (class_ == AisClass::A) {
    due.push_back({seconds, AisReport::StaticVoyage, Status()});
  } else {
    due.push_back({seconds, AisReport::StaticPartA, Status()});
    due.push_back({seconds, AisReport::StaticPartB, Status()});
  }
}

double ReportSchedule::NextCheck() const {
  return nextStatic_ ? std::min(*nextStatic_, Look()) : Look();
}

void ReportSchedule::Until(double seconds, const SpeedAt& speedAt, std::vector<DueReport>& due) {
  if (!started_) {
    started_ = true;
    const double knots = speedAt(seconds);
    Observe(seconds, knots);
    lastPosition_ = seconds + phase_ * Interval(knots);
  }
  for (;;) {
    // A static report at the same moment as a position report goes after it.
    if (nextStatic_ && *nextStatic_ <= seconds && *nextStatic_ < Look()) {
      EmitStatics(*nextStatic_, due);
      *nextStatic_ += kStaticInterval;
      continue;
    }
    const double look = Look();
    if (look > seconds) break;
    const double knots = speedAt(look);
    Observe(look, knots);
    // A new status goes out at once, as a transponder sends one set by hand.
    if (reported_ && kCheckStep * looks_ < Interval(knots) && Status() == sentStatus_) {
      ++looks_;
      continue;
    }
    due.push_back(
        {look, class_ == AisClass::A ? AisReport::PositionA : AisReport::PositionB, Status()});
    if (!reported_) {
      EmitStatics(look, due);
      nextStatic_ = look + kStaticInterval;
      reported_ = true;
    }
    lastPosition_ = look;
    sentStatus_ = Status();
    looks_ = 1;
  }
}
