#include "web/EventTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// `value` with `decimals` decimals, or null: what the panel shows, no more.
Json Number(const std::optional<double>& value, int decimals) {
  if (!value) return nullptr;
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  const double rounded = std::strtod(text, nullptr);
  // "-0.0" is 0.0 to a reader.
  return rounded == 0 ? 0.0 : rounded;
}

Json Whole(const std::optional<int>& value) { return value ? Json(*value) : Json(nullptr); }

std::string Dumped(const Json& json) {
  return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// The sign is written apart from the digits because integer division would lose it: -500000 /
// 1000000 is 0, yet the text must be "-0.500000". The value is widened to 64 bits first, since the
// lowest int32_t has no positive counterpart in 32 bits.
void AppendMicroDegrees(std::string& out, int32_t value) {
  const int64_t magnitude = std::llabs(static_cast<int64_t>(value));
  char text[32];
  std::snprintf(text, sizeof text, "%s%lld.%06lld", value < 0 ? "-" : "",
                static_cast<long long>(magnitude / 1000000),
                static_cast<long long>(magnitude % 1000000));
  out += text;
}

void AppendPoints(std::string& json, const MicroDegrees* points, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) json += ',';
    json += '[';
    AppendMicroDegrees(json, points[i].lat);
    json += ',';
    AppendMicroDegrees(json, points[i].lon);
    json += ']';
  }
}

Json SkyOf(const PageFix& fix) {
  Json sats = Json::array();
  for (const SkySatellite& s : *fix.satellites) {
    sats.push_back({{"prn", s.prn},
                    {"el", Whole(s.elevation)},
                    {"az", Whole(s.azimuth)},
                    {"snr", Whole(s.snr)},
                    {"used", s.used}});
  }
  return {{"sats", std::move(sats)},
          {"pdop", Number(fix.pdop, 1)},
          {"hdop", Number(fix.hdop, 1)},
          {"vdop", Number(fix.vdop, 1)}};
}

}  // namespace

std::string EventText(std::string_view name, std::string_view json) {
  std::string out = "event: ";
  out.append(name);
  out += "\ndata: ";
  out.append(json);
  out += "\n\n";
  return out;
}

std::string RunEventText(const RunInfo& run) {
  Json json = {{"file", run.file},
               {"total", run.total},
               {"pace", run.pace},
               {"tiles", run.tiles},
               {"attribution", run.attribution}};
  if (!run.vessels.empty()) {
    Json vessels = Json::array();
    for (const PageVessel& v : run.vessels) {
      vessels.push_back({{"vessel", v.vessel},
                         {"mmsi", v.mmsi},
                         {"name", v.name},
                         {"class", std::string(1, v.aisClass)}});
    }
    json["vessels"] = std::move(vessels);
  }
  return EventText("run", Dumped(json));
}

MicroDegrees ToMicroDegrees(double latitude, double longitude) {
  const auto micro = [](double degrees, double limit) {
    const double clamped =
        std::fmax(-limit, std::fmin(limit, std::isfinite(degrees) ? degrees : 0));
    // std::lround, without its call for every point read: the millionths are below 2^31, so the
    // cast truncates exactly and the fraction left is exact too; a half goes away from zero.
    const double scaled = clamped * 1e6;
    auto whole = static_cast<int32_t>(scaled);
    const double fraction = scaled - whole;
    if (fraction >= 0.5) ++whole;
    if (fraction <= -0.5) --whole;
    return whole;
  };
  return {micro(latitude, 90), micro(longitude, 180)};
}

std::string TrackEventText(const MicroDegrees* points, size_t count) {
  std::string json = "{\"points\":[";
  json.reserve(12 + count * 26);
  AppendPoints(json, points, count);
  json += "]}";
  return EventText("track", json);
}

std::string TrailEventText(int vessel, const MicroDegrees* points, size_t count) {
  std::string json = "{\"vessel\":" + std::to_string(vessel) + ",\"points\":[";
  json.reserve(json.size() + 2 + count * 26);
  AppendPoints(json, points, count);
  json += "]}";
  return EventText("trail", json);
}

std::string FixEventText(int64_t n, int64_t total, std::string_view pace, const PageFix& fix,
                         const std::vector<std::string>& sentences) {
  Json json = {{"n", n},
               {"total", total},
               {"time", fix.time ? Json(*fix.time) : Json(nullptr)},
               {"lat", Number(fix.latitude, 6)},
               {"lon", Number(fix.longitude, 6)},
               {"knots", Number(fix.knots, 1)},
               {"kmh", Number(fix.kmh, 1)},
               {"course", Number(fix.course, 1)},
               {"alt", Number(fix.altitude, 1)},
               {"valid", fix.valid},
               {"pace", pace},
               {"sentences", sentences}};
  if (fix.satellites) json["sky"] = SkyOf(fix);
  return EventText("fix", Dumped(json));
}

std::string VesselEventText(int vessel, const PageFix& report) {
  return EventText("vessel", Dumped({{"vessel", vessel},
                                     {"time", report.time ? Json(*report.time) : Json(nullptr)},
                                     {"lat", Number(report.latitude, 6)},
                                     {"lon", Number(report.longitude, 6)},
                                     {"knots", Number(report.knots, 1)},
                                     {"course", Number(report.course, 1)}}));
}

std::string EndEventText(bool finished) {
  return EventText("end", finished ? "{\"result\":\"finished\"}" : "{\"result\":\"cancelled\"}");
}
