#pragma once
// The sky a receiver reports, as the stand-in moving map reads it: the satellites in view from a
// series of GSV sentences, and the satellites used and the dilutions of precision from GSA. Any
// talker (GP, GN, ...) is read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SatelliteSeen {
  int prn = 0;
  int elevation = 0;  // degrees
  int azimuth = 0;    // degrees from true north
  std::optional<int> snr;
};

// One GSV sentence: message `number` of `total`, `inView` satellites in all.
struct GsvPart {
  int total = 0;
  int number = 0;
  int inView = 0;
  std::vector<SatelliteSeen> satellites;
};

struct GsaReport {
  int mode = 1;  // 1: no fix, 2: 2D, 3: 3D
  std::vector<int> used;
  std::string pdop, hdop, vdop;  // as sent; empty when not known
};

// The sentence's parts when it is a GSV or GSA sentence whose fields read (the checksum is not
// checked here); nothing otherwise.
std::optional<GsvPart> ReadGsv(std::string_view sentence);
std::optional<GsaReport> ReadGsa(std::string_view sentence);

// The last complete sky: a GSV series is taken once its last message has come, and in order.
class SkyView {
 public:
  void Take(const GsvPart& part);
  void Take(const GsaReport& report) { report_ = report; }
  bool Received() const { return complete_ || report_.has_value(); }
  const std::vector<SatelliteSeen>& InView() const { return inView_; }
  bool Used(int prn) const;
  // "Sky: 9 in view, 8 used  PDOP 1.8  HDOP 1.0  VDOP 1.5" (or "3D fix" details missing: "-").
  std::string StatusText() const;

 private:
  std::vector<SatelliteSeen> inView_;
  std::vector<SatelliteSeen> collecting_;
  int expected_ = 0;  // the number of the next GSV message of the series being collected
  bool complete_ = false;
  std::optional<GsaReport> report_;
};
