/*
 * Turns run, track and fix data into the text of Server-Sent Events with hand-built JSON as their
 * data. The event builders put one JSON object together and hand it to EventText, which frames it.
 * Text given by the caller or read from sentences goes through JsonString first, so a quote or
 * line break in it cannot end the JSON or the event early. FixEventText takes its readings from
 * ReadFix, not from its caller, and an absent reading becomes null. No state is kept between
 * calls.
 */
#include "web/EventTexts.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// `value` with `decimals` decimals, or null.
std::string Number(const std::optional<double>& value, int decimals) {
  if (!value) return "null";
  char text[64];
  // The sign is judged on the rounded text, not on the value: -0.04 with one decimal prints as
  // "-0.0" and is returned as "0.0", while -0.06 stays "-0.1".
  std::snprintf(text, sizeof text, "%.*f", decimals, *value);
  // "-0.0" is 0.0 to a reader.
  if (text[0] == '-' && std::strtod(text, nullptr) == 0) return text + 1;
  return text;
}

std::string Whole(const std::optional<int>& value) {
  return value ? std::to_string(*value) : "null";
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

std::string Sky(const FixReading& fix) {
  std::string out = ",\"sky\":{\"sats\":[";
  bool first = true;
  for (const SkySatellite& s : *fix.satellites) {
    if (!first) out += ',';
    first = false;
    out += "{\"prn\":" + std::to_string(s.prn) + ",\"el\":" + Whole(s.elevation) +
           ",\"az\":" + Whole(s.azimuth) + ",\"snr\":" + Whole(s.snr) +
           ",\"used\":" + (s.used ? "true" : "false") + "}";
  }
  out += "],\"pdop\":" + Number(fix.pdop, 1) + ",\"hdop\":" + Number(fix.hdop, 1) +
         ",\"vdop\":" + Number(fix.vdop, 1) + "}";
  return out;
}

}  // namespace

std::string JsonString(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, the bytes of UTF-8 text are negative and would pass the test for
    // control characters; as unsigned they are copied unchanged.
    const unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string EventText(std::string_view name, std::string_view json) {
  std::string out = "event: ";
  out.append(name);
  out += "\ndata: ";
  out.append(json);
  out += "\n\n";
  return out;
}

std::string RunEventText(const RunInfo& run) {
  return EventText("run",
                   "{\"file\":" + JsonString(run.file) + ",\"total\":" + std::to_string(run.total) +
                       ",\"pace\":" + JsonString(run.pace) + ",\"tiles\":" + JsonString(run.tiles) +
                       ",\"attribution\":" + JsonString(run.attribution) + "}");
}

MicroDegrees ToMicroDegrees(double latitude, double longitude) {
  const auto micro = [](double degrees, double limit) {
    // A value that is not finite becomes 0 before clamping. With the limit at 180 the product is
    // at most 180000000, which fits int32_t; 48.1173 gives 48117300.
    const double clamped =
        std::fmax(-limit, std::fmin(limit, std::isfinite(degrees) ? degrees : 0));
    return static_cast<int32_t>(std::lround(clamped * 1e6));
  };
  return {micro(latitude, 90), micro(longitude, 180)};
}

std::string TrackEventText(const MicroDegrees* points, size_t count) {
  std::string json = "{\"points\":[";
  // A point within the limits of ToMicroDegrees takes at most 25 characters with its comma, as in
  // "[-90.000000,-180.000000],", so a batch does not make the string grow again.
  json.reserve(12 + count * 26);
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) json += ',';
    json += '[';
    AppendMicroDegrees(json, points[i].lat);
    json += ',';
    AppendMicroDegrees(json, points[i].lon);
    json += ']';
  }
  json += "]}";
  return EventText("track", json);
}

std::string FixEventText(int64_t n, int64_t total, std::string_view pace,
                         const std::vector<std::string>& sentences) {
  const FixReading fix = ReadFix(sentences);
  std::string json = "{\"n\":" + std::to_string(n) + ",\"total\":" + std::to_string(total) +
                     ",\"time\":" + (fix.time ? JsonString(*fix.time) : "null") +
                     ",\"lat\":" + Number(fix.latitude, 6) +
                     ",\"lon\":" + Number(fix.longitude, 6) + ",\"knots\":" + Number(fix.knots, 1) +
                     ",\"kmh\":" + Number(fix.kmh, 1) + ",\"course\":" + Number(fix.course, 1) +
                     ",\"alt\":" + Number(fix.altitude, 1) +
                     ",\"valid\":" + (fix.valid ? "true" : "false") +
                     ",\"pace\":" + JsonString(pace) + ",\"sentences\":[";
  for (size_t i = 0; i < sentences.size(); ++i) {
    if (i > 0) json += ',';
    json += JsonString(sentences[i]);
  }
  json += ']';
  // Sky dereferences the satellites without a test, so this check has to stay in front of it.
  if (fix.satellites) json += Sky(fix);
  json += '}';
  return EventText("fix", json);
}

std::string EndEventText(bool finished) {
  return EventText("end", finished ? "{\"result\":\"finished\"}" : "{\"result\":\"cancelled\"}");
}
