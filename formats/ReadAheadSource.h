#pragma once
// What the XML formats' sources share: the records a format reads, looked at ahead without being
// taken away, the points skipped for coordinates or fields that cannot be used, and whether every
// point had a time.
#include <cstdint>
#include <exception>
#include <optional>

#include "track/PointSource.h"

class ReadAheadSource : public PointSource {
 public:
  bool AtEnd() override;
  SourceRead Next(SourcePoint& point) override;
  // The next point, past any skipped ones, which still take their turn in Next.
  std::optional<TrackPoint> PointAhead() override;

  // False once a point without a time has come from Next (its time is kMissingField).
  bool HasTimes() const { return hasTimes_; }
  // The points Next answered NoPoint for.
  int64_t SkippedPoints() const { return skipped_; }
  int64_t Skipped() const override { return skipped_; }

 protected:
  // The format's next record: a point into `point`, NoPoint for a point that cannot be used, or
  // End. Raises on a fault of the file, which then comes from Next in its turn.
  virtual SourceRead ReadRecord(TrackPoint& point) = 0;

 private:
  // Reads one more record ahead; false when there is none (the end, or a fault).
  bool ReadOneAhead();

  int64_t skippedAhead_ = 0;  // read ahead, not yet answered
  std::optional<TrackPoint> pointAhead_;
  bool endAhead_ = false;
  std::exception_ptr faultAhead_;
  bool hasTimes_ = true;
  int64_t skipped_ = 0;
};
