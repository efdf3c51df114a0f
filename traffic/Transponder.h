#pragma once
// One vessel's transponder: which of its reports fall due as its track goes on (ReportSchedule),
// and each report's sentences, from the vessel's place, speed and course at the report's moment.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ais/AisSentences.h"
#include "ais/ReportSchedule.h"
#include "ais/TurnRate.h"
#include "traffic/TargetPath.h"

struct TransponderIdentity {
  uint32_t mmsi = 0;
  std::string name;  // in AIS's alphabet
  AisClass aisClass = AisClass::A;
  int shipType = 90;
  AisStation station = AisStation::Others;  // Own: own ship's, sent as !AIVDO
};

// A report that fell due: its moment on the transponder's clock (seconds from its start), what
// it is, and where the vessel was then (none: off the air, the report is not sent).
struct TransponderReport {
  DueReport due;
  std::optional<TargetState> state;
};

class Transponder {
 public:
  explicit Transponder(TransponderIdentity identity)
      : identity_(std::move(identity)), schedule_(identity_.aisClass, identity_.mmsi) {}

  const TransponderIdentity& Identity() const { return identity_; }
  void Rename(std::string name) { identity_.name = std::move(name); }

  using StateAt = std::function<std::optional<TargetState>(double seconds)>;
  // Appends the reports due after the last call's moment up to `seconds`, in time order.
  // `stateAt` is asked at moments that never go back.
  void Until(double seconds, const StateAt& stateAt, std::vector<TransponderReport>& reports);

  // The report's sentences, appended; `utcDay` is its moment as a UTC day number (for its UTC
  // second and its radio state), `stations` how many transponders are about.
  void Encode(const TransponderReport& report, double utcDay, int stations,
              AisEncapsulation& encapsulation, std::vector<std::string>& sentences);

  // The vessel's reports start afresh (a jump in the replay).
  void Restart();

 private:
  TransponderIdentity identity_;
  ReportSchedule schedule_;
  TurnRate turn_;
  uint64_t positionReports_ = 0;
  std::vector<std::pair<double, std::optional<TargetState>>> looks_;  // of the last Until
  std::vector<DueReport> due_;
};
