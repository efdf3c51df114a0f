#include "gpsdserver/GpsdReports.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerSecondPerKnot = 1852.0 / 3600.0;
constexpr double kRadiansPerDegree = 3.14159265358979323846 / 180;

// A JSON string, escaped; bytes that are no UTF-8 become U+FFFD rather than ending the server.
std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Field(std::string& out, const char* name, const std::string& valueText) {
  out += ",\"";
  out += name;
  out += "\":";
  out += valueText;
}

void Number(std::string& out, const char* name, double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  Field(out, name, text);
}

void Boolean(std::string& out, const char* name, bool value) {
  Field(out, name, value ? "true" : "false");
}

// The dilution as GSA writes it (hundredths), which is what gpsd reads.
double AsSent(double dop) { return DopHundredths(dop) / 100.0; }

// Inverts the symmetric 4x4 `m` in place by Gauss-Jordan; false when it is singular.
bool Invert(std::array<std::array<double, 4>, 4>& m) {
  std::array<std::array<double, 8>, 4> a{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) a[i][j] = m[i][j];
    a[i][4 + i] = 1;
  }
  for (int col = 0; col < 4; ++col) {
    int pivot = col;
    for (int r = col + 1; r < 4; ++r)
      if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) pivot = r;
    if (std::fabs(a[pivot][col]) < 1e-12) return false;
    std::swap(a[col], a[pivot]);
    const double scale = a[col][col];
    for (double& v : a[col]) v /= scale;
    for (int r = 0; r < 4; ++r) {
      if (r == col) continue;
      const double factor = a[r][col];
      for (int j = 0; j < 8; ++j) a[r][j] -= factor * a[col][j];
    }
  }
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) m[i][j] = a[i][4 + j];
  return true;
}

}  // namespace

SkyDops DopsOfSky(const Sky& sky) {
  SkyDops dops;
  if (!sky.dopKnown) return dops;
  std::array<std::array<double, 4>, 4> normal{};
  for (int i = 0; i < sky.inViewCount; ++i) {
    const SatelliteInView& s = sky.inView[i];
    if (!s.used) continue;
    // The angles as GSV sends them, whole degrees.
    const double el = std::floor(s.elevation + 0.5) * kRadiansPerDegree;
    const double az = std::floor(s.azimuth + 0.5) * kRadiansPerDegree;
    const std::array<double, 4> row{-std::cos(el) * std::sin(az), -std::cos(el) * std::cos(az),
                                    -std::sin(el), 1};
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) normal[r][c] += row[r] * row[c];
  }
  if (!Invert(normal)) return dops;
  dops.known = true;
  dops.xdop = std::sqrt(normal[0][0]);
  dops.ydop = std::sqrt(normal[1][1]);
  dops.tdop = std::sqrt(normal[3][3]);
  dops.gdop = std::sqrt(normal[0][0] + normal[1][1] + normal[2][2] + normal[3][3]);
  dops.hdop = AsSent(sky.hdop);
  dops.vdop = AsSent(sky.vdop);
  dops.pdop = AsSent(sky.pdop);
  return dops;
}

std::string VersionText(std::string_view release, std::string_view rev) {
  std::string out = "{\"class\":\"VERSION\"";
  Field(out, "release", Quoted(release));
  Field(out, "rev", Quoted(rev));
  Field(out, "proto_major", std::to_string(kGpsdProtoMajor));
  Field(out, "proto_minor", std::to_string(kGpsdProtoMinor));
  return out + "}";
}

std::string DeviceText(const GpsdDevice& device) {
  std::string out = "{\"class\":\"DEVICE\"";
  Field(out, "path", Quoted(device.path));
  Field(out, "driver", Quoted(device.driver));
  Field(out, "activated", Quoted(device.activated));
  Field(out, "flags", device.seenAis ? "9" : "1");
  return out + "}";
}

std::string DevicesText(const GpsdDevice& device) {
  return "{\"class\":\"DEVICES\",\"devices\":[" + DeviceText(device) + "]}";
}

std::string WatchText(const WatchPolicy& policy) {
  std::string out = "{\"class\":\"WATCH\"";
  Boolean(out, "enable", policy.enable);
  Boolean(out, "json", policy.json);
  Boolean(out, "nmea", policy.nmea);
  Field(out, "raw", std::to_string(policy.raw));
  Boolean(out, "scaled", policy.scaled);
  Boolean(out, "timing", policy.timing);
  Boolean(out, "split24", policy.split24);
  Boolean(out, "pps", policy.pps);
  if (policy.device) Field(out, "device", Quoted(*policy.device));
  return out + "}";
}

std::string ErrorText(std::string_view message) {
  std::string out = "{\"class\":\"ERROR\"";
  Field(out, "message", Quoted(message));
  return out + "}";
}

std::optional<std::string> FixTimeText(const UtcTime& utc) {
  if (!utc.known) return std::nullopt;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.year, utc.month,
                utc.day, utc.hour, utc.minute, utc.second, utc.hundredths * 10);
  return std::string(text);
}

std::string TpvText(const std::string& device, const ReceiverFix& fix, const Sky* sky,
                    std::optional<double> climb) {
  const bool hasAltitude = fix.altitude != kMissingField;
  // gpsd's modes: 1 no fix, 2 a fix without altitude, 3 with it.
  const int mode = !fix.valid ? 1 : hasAltitude ? 3 : 2;
  std::string out = "{\"class\":\"TPV\"";
  Field(out, "device", Quoted(device));
  Field(out, "mode", std::to_string(mode));
  if (const std::optional<std::string> time = FixTimeText(fix.utc)) {
    Field(out, "time", Quoted(*time));
    Number(out, "ept", kTimeError, 3);
  }
  if (!fix.valid || !fix.located) return out + "}";
  Number(out, "lat", fix.latitude, 9);
  Number(out, "lon", fix.longitude, 9);
  if (hasAltitude) {
    const double metres = fix.altitude * kMetresPerFoot;
    Number(out, "altMSL", metres, 4);
    Number(out, "alt", metres, 4);
  }
  const SkyDops dops = sky ? DopsOfSky(*sky) : SkyDops{};
  if (dops.known) {
    Number(out, "epx", dops.xdop * kAxisErrorPerDop, 3);
    Number(out, "epy", dops.ydop * kAxisErrorPerDop, 3);
    if (hasAltitude) Number(out, "epv", dops.vdop * kVerticalErrorPerDop, 3);
  }
  Number(out, "track", fix.course, 4);
  Number(out, "speed", fix.speed * kMetresPerSecondPerKnot, 3);
  if (climb && hasAltitude) Number(out, "climb", *climb, 3);
  if (dops.known) {
    Number(out, "eph", dops.hdop * kHorizontalErrorPerDop, 3);
    if (hasAltitude) Number(out, "sep", dops.pdop * kHorizontalErrorPerDop, 3);
  }
  return out + "}";
}

std::string SkyText(const std::string& device, const ReceiverFix& fix, const Sky& sky) {
  std::string out = "{\"class\":\"SKY\"";
  Field(out, "device", Quoted(device));
  if (const std::optional<std::string> time = FixTimeText(fix.utc)) {
    Field(out, "time", Quoted(*time));
  }
  const SkyDops dops = fix.valid ? DopsOfSky(sky) : SkyDops{};
  if (dops.known) {
    Number(out, "xdop", dops.xdop, 2);
    Number(out, "ydop", dops.ydop, 2);
    Number(out, "vdop", dops.vdop, 2);
    Number(out, "tdop", dops.tdop, 2);
    Number(out, "hdop", dops.hdop, 2);
    Number(out, "gdop", dops.gdop, 2);
    Number(out, "pdop", dops.pdop, 2);
  }
  int used = 0;
  std::string satellites;
  for (int i = 0; i < sky.inViewCount; ++i) {
    const SatelliteInView& s = sky.inView[i];
    const bool isUsed = fix.valid && s.used;
    used += isUsed ? 1 : 0;
    char text[128];
    std::snprintf(text, sizeof text,
                  "%s{\"PRN\":%d,\"el\":%.1f,\"az\":%.1f,\"ss\":%.1f,\"used\":%s,\"gnssid\":0,"
                  "\"svid\":%d}",
                  i == 0 ? "" : ",", s.prn, std::floor(s.elevation + 0.5),
                  std::fmod(std::floor(s.azimuth + 0.5), 360.0), static_cast<double>(s.snr),
                  isUsed ? "true" : "false", s.prn);
    satellites += text;
  }
  Field(out, "nSat", std::to_string(sky.inViewCount));
  Field(out, "uSat", std::to_string(used));
  Field(out, "satellites", "[" + satellites + "]");
  return out + "}";
}

std::string PollText(std::string_view now, int active, const std::string& tpv,
                     const std::string& sky) {
  std::string out = "{\"class\":\"POLL\"";
  Field(out, "time", Quoted(now));
  Field(out, "active", std::to_string(active));
  Field(out, "tpv", "[" + tpv + "]");
  Field(out, "gst", "[]");
  Field(out, "sky", "[" + sky + "]");
  return out + "}";
}
