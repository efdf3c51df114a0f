#pragma once
// A point's cycle: its motion from the previous point and its sentences in the forms the outputs
// want, for the replay to send. The cycle waits for nothing and sends nothing itself.
#include <array>
#include <cstdint>
#include <vector>

#include "nmea/ReceiverChoice.h"
#include "nmea/ReceiverSentences.h"
#include "nmea/SentenceTexts.h"
#include "nmea/UtcTime.h"
#include "platform/Clock.h"
#include "platform/TimeZone.h"
#include "sky/SkyAlongTrack.h"
#include "track/Motion.h"
#include "track/PointSource.h"

// The points the standard form sent with a stamp it cannot carry as it is.
struct UncarriedTimes {
  int64_t outsideCentury = 0;  // a date outside 2000-2099 in an RMC, whose year has two digits
  int64_t unwritable = 0;      // a moment outside the years 1 to 9999: sent without a time
};

// Which forms the cycle builds. The standard form needs the zone the track's local times were
// recorded in and a UTC clock for the stamps the clock stands in for.
struct CycleForms {
  bool map = true;
  bool standard = false;
  const TimeZoneRule* zone = nullptr;
  UtcClock* utcClock = nullptr;
  // Counts the points not sent in the standard form because a sentence of theirs would be longer
  // than NMEA 0183 allows (wild numbers in the track); none: not counted.
  int64_t* tooLong = nullptr;
  // Counts the points whose date or time the standard form's sentences cannot carry; none: not
  // counted.
  UncarriedTimes* uncarried = nullptr;
  // Every point's recorded sentences exactly as the source recorded them, in place of both
  // forms: a receiver's log replayed as it was received.
  bool passThrough = false;
  // The standard form's sentences, talker and elevation mask: a receiver's cycle, GGA and RMC
  // unless chosen otherwise.
  ReceiverChoice receiver;
  // The fix as the receiver reports it, for an output that takes the fix rather than a text;
  // always built with the standard form. Built alone, it carries no sky: SkyOfFix gives it.
  bool fix = false;
};

// The sky of `fix` as the standard form's sentences have it, for a fix built without one: SkyAt's,
// the same satellites, order, angles, signals and dilutions to every digit a sentence prints (the
// standard form's own sky, SkyAlongTrack's, may differ in the unrounded values' last bits).
// `angles`: with each satellite's elevation, azimuth and signal (a GSV), not only the set used and
// the dilutions.
Sky SkyOfFix(const ReceiverFix& fix, double maskDegrees, bool angles);

// One sentence of a cycle, in the form(s) it is sent in (kind Other: a recorded sentence that is
// neither, sent through).
struct CycleSentence {
  const SentenceTexts* texts = nullptr;
  SentenceKind kind = SentenceKind::Rmc;
};

// The sentences of one point, in the order they go out, with a pause after the first part. The
// moving map's form sends GPRMC then GPGGA, the standard form a receiver's cycle in its order
// (GGA, GSA, GSV..., RMC, VTG, GLL, ZDA: those chosen), the pause after its first sentence. When
// both forms are built each sentence comes on its own, its other form empty; an output takes the
// texts of its form and passes over the empty ones.
struct Cycle {
  std::vector<CycleSentence> sentences;  // the first `count` are the cycle's; kept for reuse
  int count = 0;                         // none: the point sends nothing
  int beforePause = 0;                   // how many of them go before the pause
  // The fix the standard form's sentences tell, its sky with them while the cycle lasts; none
  // when neither the fix nor the standard form is built, for a log sent as recorded, and for a
  // point left out as too long for a sentence.
  const ReceiverFix* fix = nullptr;
};

// A point taken in its turn, as the replay schedules it.
struct DuePoint {
  // Its time stamp as the replay schedules and sends it (a later pass of a loop has it moved on)
  TrackPoint scheduled;
  bool timeFromClock = false;  // the clock stood in for its stamp, in whole or for its date
  bool sends = false;          // whether any form sends sentences for it
};

class PointCycles {
 public:
  explicit PointCycles(CycleForms forms = {})
      : forms_(forms),
        skyDetail_(forms_.receiver.Has(ReceiverSentence::Gsv) ? SkyDetail::Angles
                                                              : SkyDetail::UsedOnly) {}

  // Takes the next point of the track, which must stay as it is until Build has made its cycle,
  // after any wait for it is over (a stamp the clock stands in for is read then).
  DuePoint Take(const SourcePoint& point);

  // The cycle of the point taken last, which then becomes the previous point. Its speed and
  // course are those its source recorded, if it did; else they are reckoned from the previous
  // point. The moving map's
  // form sends nothing for a track's first point; the standard form sends it too, with the speed
  // and course of its first leg, to the point `ahead` finds (standing still without one), so
  // that a receiver has its fix at once.
  const Cycle& Build(PointSource* ahead = nullptr);

  // Takes the point as the previous one for the next and sends nothing: how a replay that starts
  // in the middle of a track passes over the points before its start.
  void Pass(const SourcePoint& point);

  // Days added to the time stamps read from the track (not to the clock's) where the replay
  // schedules and sends them: later passes of a looped replay go on in time instead of going
  // back. Speed and course come from the stamps as read, the same in every pass.
  void SetTimeShift(double days) { timeShift_ = days; }

 private:
  // What one vessel's next point is reckoned from: its previous point, and its last fix (the
  // position fields for the sentences of a lost one, its altitude and place).
  struct Vessel {
    double previousLatitude = kNoPreviousPoint;
    double previousLongitude = 0;
    DayNumberTime previousTime = 0;
    std::string fixPosition;
    bool hadFix = false;
    double fixAltitude = kMissingField;
    double fixLatitude = 0, fixLongitude = 0;
  };
  Motion FirstLeg(const TrackPoint& point, PointSource* ahead);
  // Builds the standard form's sentences into receiver_; false when one of them would be too
  // long.
  bool BuildStandard();
  // The fix as the receiver knows it, its sky computed when a sentence tells of it, into fix_;
  // false when the point's position is beyond any sentence.
  bool BuildFix(const Motion& motion);
  // Counts a point sent with a date or time its sentences cannot carry.
  void CountUncarried(const UtcTime& utc);
  void Remember(Vessel& vessel, const TrackPoint& point);
  void Add(const SentenceTexts& texts, SentenceKind kind);
  // The recorded sentences of the point taken, each in both forms.
  void BuildPassThrough();

  CycleForms forms_;
  const SourcePoint* taken_ = nullptr;
  std::vector<SentenceTexts> recorded_;  // kept for reuse
  Cycle cycle_;
  // Kept from point to point so that their buffers are reused. Each holds one form's sentence.
  std::string position_;
  SentenceTexts mapRmc_, mapGga_;
  // The standard form's sentences of the cycle, in its order; the first receiverCount_ are valid.
  std::vector<SentenceTexts> receiver_;
  std::vector<SentenceKind> receiverKinds_;
  int receiverCount_ = 0;
  // The vessel of `point`, made when it first comes.
  Vessel& VesselOf(const SourcePoint& point);

  std::vector<Vessel> vessels_;  // by the points' `vessel`
  Vessel* vessel_ = nullptr;     // the taken point's
  ReceiverFix fix_;
  Sky sky_;
  SkyAlongTrack skyAlong_;
  SkyDetail skyDetail_;  // the satellites' angles only for GSV
  double timeShift_ = 0;
};
