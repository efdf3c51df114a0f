#pragma once
// The track file as a source of points: its header passed over, then one point or none a line.
#include <functional>
#include <string>

#include "platform/Clock.h"
#include "track/PointSource.h"
#include "trackfile/TrackLines.h"

class TrackFileSource : public PointSource {
 public:
  // Opens the file and reads past its header; raises EInOutError when it cannot be opened.
  // `clock` stands in for missing time stamps; `stopRequested` ends the data early, as
  // TrackLines says.
  TrackFileSource(const std::string& path, LocalClock& clock,
                  std::function<bool()> stopRequested = {});

  bool AtEnd() override { return lines_.AtEnd(); }
  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;
  void Close() override { lines_.Close(); }
  std::string TrackName() const override { return name_; }

 private:
  LocalClock& clock_;
  TrackLines lines_;
  std::string line_;  // kept from line to line so that its buffer is reused
  std::string name_;  // from a header line "Name: ...", if there is one
};
