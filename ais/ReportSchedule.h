#pragma once
// When a target's transponder sends what (ITU-R M.1371-5's reporting intervals), as a pure class:
// it is told the target's speed over ground at moments and says which reports are due and when.
//
// Class A: message 1 every 10 s below 14 kn, 6 s from 14 to 23 kn, 2 s above; every 3 min when
// moored (navigational status 5), taken so once its speed has stayed below 0.5 kn for 3 min
// (kMooredAfter); under way (status 0) again as soon as it is 0.5 kn or more. Message 5 with its
// first report and every 6 min after it. Class B (a CS unit): message 18 every 30 s, 3 min below
// 2 kn; message 24 parts A and B with its first report and every 6 min after it.
// Left alone: the standard's shorter class A intervals while changing course (3 1/3 s, 2 s), and
// the at-anchor status (the speed alone cannot tell anchored from moored). A change of status
// (moored, under way) is reported at the look that finds it.
//
// The first report comes at a part of its first interval after the start, the part fixed by the
// MMSI (ReportPhase), so that targets started together spread their reports. After a report the
// target's speed (and from it its status and interval) is looked at every kCheckStep seconds, and
// the next report goes at the first look whose interval has gone by since the report before: at
// a steady speed exactly the interval after it; sooner when the vessel speeds up or leaves its
// berth, as a transponder does. What is due depends only on the speeds at those looks, never on
// how often the caller asks.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "ais/AisMessages.h"

enum class AisClass { A, B };

enum class AisReport {
  PositionA,     // message 1
  StaticVoyage,  // message 5
  PositionB,     // message 18
  StaticPartA,   // message 24 part A
  StaticPartB,   // message 24 part B
};

struct DueReport {
  double seconds = 0;  // the moment on the caller's clock
  AisReport report = AisReport::PositionA;
  NavigationStatus status = NavigationStatus::NotDefined;  // a class A report's
};

inline constexpr double kMooredBelowKnots = 0.5;
inline constexpr double kMooredAfter = 180;
inline constexpr double kStaticInterval = 360;
// Every interval is a whole number of looks.
inline constexpr double kCheckStep = 2;

// A fraction in [0, 1) of the MMSI's own: where in its first interval a target's first report lies.
double ReportPhase(uint32_t mmsi);

class ReportSchedule {
 public:
  ReportSchedule(AisClass cls, uint32_t mmsi) : class_(cls), phase_(ReportPhase(mmsi)) {}

  // The target's speed over ground in knots at a moment from its start to the moment asked.
  using SpeedAt = std::function<double(double seconds)>;

  // Appends the reports due after the previous call's moment up to `seconds` (both ends taken at
  // the first call, whose moment is the target's start), in time order. `seconds` never goes back.
  void Until(double seconds, const SpeedAt& speedAt, std::vector<DueReport>& due);

  // No report is due before this moment (after a first call): the next look or static report.
  double NextCheck() const;

 private:
  void Observe(double seconds, double knots);
  double Interval(double knots) const;
  void EmitStatics(double seconds, std::vector<DueReport>& due) const;
  NavigationStatus Status() const;
  double Look() const { return lastPosition_ + kCheckStep * looks_; }

  AisClass class_;
  double phase_;
  bool started_ = false;
  bool reported_ = false;
  double lastPosition_ = 0;           // the first report's moment until it is sent
  int looks_ = 0;                     // the next look: this many steps after the last report
  std::optional<double> nextStatic_;  // empty until the first report
  std::optional<double> slowSince_;
  bool moored_ = false;
  NavigationStatus sentStatus_ = NavigationStatus::NotDefined;
};
