#pragma once
// The other vessels of a run, each a track of its own on a transponder of its own: after every
// epoch of the replayed vessel, the reports of the others that fell due up to its moment, in time
// order, each to the outputs as an epoch of its own (EpochOutput::Traffic); own ship's
// transponder too when asked (!AIVDO).
//
// The replay's moment is own ship's point time, as its track has it (UTC): by default every
// vessel's first point is at the replay's first (AisTime::Start), or each is at its own recorded
// UTC time (AisTime::Recorded). A new pass of a loop, or a jump back, starts every vessel over
// from that moment; a jump on starts their reports afresh there, with no burst of the reports
// passed over. The sentences' UTC seconds are those of own ship's fix (a loop's later pass moves
// them on).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "nmea/SentenceTexts.h"
#include "platform/TimeZone.h"
#include "run/Traffic.h"
#include "track/Deviates.h"
#include "traffic/TargetChoice.h"
#include "traffic/TargetPath.h"
#include "traffic/Transponder.h"

class Traffic : public EpochTraffic {
 public:
  using Opener = std::function<std::unique_ptr<PointSource>(const TargetChoice&)>;
  // `zone`: the zone of local times in the tracks (own ship's and the vessels'; none: UTC).
  Traffic(const TrafficChoice& choice, Opener open, const TimeZoneRule* zone);

  // Reads each vessel's first timed point. Raises Exception naming --ais and the file for a
  // vessel whose file cannot be read or holds no timed point. A vessel given no name takes its
  // track's, if the file names it; answers what was done to a track's name that AIS cannot
  // carry as it is (cut to 20 characters, characters outside its alphabet sent as '?'), a
  // notice a vessel.
  std::vector<std::string> Check();

  // The vessels as they go out (each with its name as sent), in their order: vessel 1 first.
  std::vector<TargetChoice> Targets() const;

  void After(const Epoch& own, EpochOutput& output) override;
  void Jumped() override { jumped_ = true; }

  // How many reports went out, for the end's notice.
  int64_t Reports() const { return reports_; }

 private:
  struct Vessel {
    TargetChoice choice;
    std::unique_ptr<TargetPath> path;
    Transponder transponder;
    DayNumberTime first = 0;  // its first timed point, UTC
    double offsetDays = 0;    // the replay's moment and this: the vessel's own moment
    bool ended = false;
    Deviates losses;  // which of its reports are lost, with `choice.dropout`
  };
  struct Due {
    double day;  // the replay's moment, UTC
    int vessel;  // 0 own ship, 1 on the others
    TransponderReport report;
  };

  void StartOver(DayNumberTime moment);
  void Hand(const Due& due, double shiftDays, EpochOutput& output);

  AisTime time_;
  const TimeZoneRule* zone_;
  std::vector<Vessel> vessels_;
  std::optional<Transponder> own_;
  AisEncapsulation encapsulation_;
  std::optional<DayNumberTime> start_;  // the replay's first moment, or its latest start over
  std::optional<DayNumberTime> last_;   // the replay's moment at the last epoch
  bool jumped_ = false;
  int64_t reports_ = 0;
  // Kept for reuse from epoch to epoch.
  std::vector<Due> due_;
  std::vector<TransponderReport> scratch_;
  std::vector<std::string> sentences_;
  std::vector<SentenceTexts> texts_;
};
