#include "traffic/Transponder.h"

#include <cmath>

#include "ais/AisMessages.h"

namespace {

// The moment's UTC second (0-59), hour and minute.
struct Clock {
  int hour, minute, second;
};
Clock ClockOf(double utcDay) {
  const double secondsOfDay = (utcDay - std::floor(utcDay)) * 86400;
  const int whole = static_cast<int>(std::floor(secondsOfDay)) % 86400;
  return {whole / 3600, whole / 60 % 60, whole % 60};
}

// The slot of the frame (a minute of 2250 slots) the moment falls in.
int SlotOf(double utcDay) {
  const double secondsOfMinute = std::fmod((utcDay - std::floor(utcDay)) * 86400, 60);
  return std::min(2249, static_cast<int>(secondsOfMinute / 60 * 2250));
}

}  // namespace

void Transponder::Until(double seconds, const StateAt& stateAt,
                        std::vector<TransponderReport>& reports) {
  // The schedule asks the speed at its looks, in order, and each position report lies on a look:
  // the state seen there is the report's. The looks go on past the reports, so each is kept.
  looks_.clear();
  due_.clear();
  schedule_.Until(
      seconds,
      [&](double at) {
        looks_.emplace_back(at, stateAt(at));
        return looks_.back().second ? looks_.back().second->speedKnots : 0.0;
      },
      due_);
  for (const DueReport& d : due_) {
    TransponderReport report{d, std::nullopt};
    if (d.report == AisReport::PositionA || d.report == AisReport::PositionB) {
      for (const auto& [at, state] : looks_) {
        if (at == d.seconds) report.state = state;
      }
    }
    reports.push_back(report);
  }
}

void Transponder::Encode(const TransponderReport& report, double utcDay, int stations,
                         AisEncapsulation& encapsulation, std::vector<std::string>& sentences) {
  const TransponderIdentity& id = identity_;
  const Clock clock = ClockOf(utcDay);
  AisBits bits;
  switch (report.due.report) {
    case AisReport::PositionA:
    case AisReport::PositionB: {
      if (!report.state) return;
      const TargetState& s = *report.state;
      const std::optional<double> course = s.courseDegrees;
      if (report.due.report == AisReport::PositionA) {
        PositionReportA m;
        m.mmsi = id.mmsi;
        m.status = report.due.status;
        m.rateOfTurn = turn_.At(report.due.seconds, course);
        m.speed = s.speedKnots;
        m.longitude = s.longitude;
        m.latitude = s.latitude;
        m.course = course;
        m.heading = HeadingFromCourse(course);
        m.second = clock.second;
        m.radioStatus =
            SotdmaState(positionReports_, clock.hour, clock.minute, SlotOf(utcDay), stations);
        bits = BitsOf(m);
      } else {
        PositionReportB m;
        m.mmsi = id.mmsi;
        m.speed = s.speedKnots;
        m.longitude = s.longitude;
        m.latitude = s.latitude;
        m.course = course;
        m.heading = HeadingFromCourse(course);
        m.second = clock.second;
        bits = BitsOf(m);
      }
      ++positionReports_;
      break;
    }
    case AisReport::StaticVoyage: {
      StaticVoyageData m;
      m.mmsi = id.mmsi;
      m.name = id.name;
      m.shipType = static_cast<uint8_t>(id.shipType);
      bits = BitsOf(m);
      break;
    }
    case AisReport::StaticPartA: {
      // Both parts at once, on one channel: receivers join the parts heard on one channel.
      StaticDataA a;
      a.mmsi = id.mmsi;
      a.name = id.name;
      StaticDataB b;
      b.mmsi = id.mmsi;
      b.shipType = static_cast<uint8_t>(id.shipType);
      encapsulation.AppendTogether(BitsOf(a), BitsOf(b), id.station, sentences);
      return;
    }
    case AisReport::StaticPartB:
      return;  // sent with part A
  }
  encapsulation.Append(bits, id.station, sentences);
}

void Transponder::Restart() {
  schedule_ = ReportSchedule(identity_.aisClass, identity_.mmsi);
  turn_ = TurnRate();
}
