#pragma once
// The objects of gpsd's JSON protocol (protocol 3, as gpsd 3.22 sends them) that this server
// sends: each a text of one line without its CR LF. Numbers are written at the precision gpsd
// writes them, so that a client reads the same fix from us as from gpsd reading our sentences.
#include <optional>
#include <string>
#include <string_view>

#include "nmea/ReceiverFix.h"
#include "sky/Sky.h"

// gpsd 3.22's protocol minor version: what its clients check against.
inline constexpr int kGpsdProtoMajor = 3;
inline constexpr int kGpsdProtoMinor = 14;

// gpsd's fixed scales from a dilution of precision to an error estimate in metres (95 %): the
// horizontal one from HDOP, each axis from its own DOP, the vertical one from VDOP.
inline constexpr double kHorizontalErrorPerDop = 19;  // eph from HDOP, sep from PDOP
inline constexpr double kAxisErrorPerDop = 15;        // epx from XDOP, epy from YDOP
inline constexpr double kVerticalErrorPerDop = 23;    // epv from VDOP
// The time's error gpsd states for a fix from NMEA sentences.
inline constexpr double kTimeError = 0.005;

// The one device: its path names the replay, its driver what it is.
struct GpsdDevice {
  std::string path;       // "trailcast:FILE"
  std::string driver;     // "Trailcast replay"
  std::string activated;  // an ISO 8601 UTC moment with milliseconds
  bool seenAis = false;   // flags: 1 (GPS seen), 9 once an AIS target has been sent
};

// What a client asked to be sent (?WATCH), as gpsd answers it.
struct WatchPolicy {
  bool enable = false;
  bool json = false;
  bool nmea = false;
  int raw = 0;
  bool scaled = false;
  bool timing = false;
  bool split24 = false;
  bool pps = false;
  std::optional<std::string> device;
  // Whether the sentences themselves go to this client: nmea, or raw (our device's data is NMEA,
  // which raw sends as it is).
  bool WantsSentences() const { return enable && (nmea || raw > 0); }
  bool WantsReports() const { return enable && json; }
};

// The dilutions gpsd reports, with the east (x), north (y) and time ones worked out from the
// satellites' geometry as the GSV sentences give it (whole degrees).
struct SkyDops {
  bool known = false;
  double xdop = 0, ydop = 0, vdop = 0, tdop = 0, hdop = 0, gdop = 0, pdop = 0;
};
SkyDops DopsOfSky(const Sky& sky);

std::string VersionText(std::string_view release, std::string_view rev);
std::string DeviceText(const GpsdDevice& device);
std::string DevicesText(const GpsdDevice& device);
std::string WatchText(const WatchPolicy& policy);
std::string ErrorText(std::string_view message);

// The fix's time in ISO 8601 UTC with milliseconds ("2026-03-12T10:00:05.000Z"); none when the
// fix has no time.
std::optional<std::string> FixTimeText(const UtcTime& utc);

// A TPV of `fix`. `sky`: its satellites (the dilutions make the error estimates); `climb`: the
// vertical speed in m/s when known.
std::string TpvText(const std::string& device, const ReceiverFix& fix, const Sky* sky,
                    std::optional<double> climb);
std::string SkyText(const std::string& device, const ReceiverFix& fix, const Sky& sky);
// ?POLL's answer: `tpv` and `sky` the latest objects' texts (empty: none yet); `active` the
// devices the client watches.
std::string PollText(std::string_view now, int active, const std::string& tpv,
                     const std::string& sky);
