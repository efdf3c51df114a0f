/*
 * Rebuilds a fix from the text of its NMEA sentences. ReadFix splits each sentence with Split,
 * picks the fields by the sentence's three-letter kind, and merges them into one FixReading under
 * precedence rules, as several kinds carry the same value. Time, date and satellites are gathered
 * on the side and put together after the loop, because their parts may come from different
 * sentences in either order. The fields are views into the caller's strings, which must stay
 * unchanged until ReadFix returns.
 */
#include "web/FixReading.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>

namespace {

using Fields = std::vector<std::string_view>;

// The fields of "$TTSSS,a,b*hh" after the "$" ("TTSSS", "a", "b"); none when the checksum is
// missing or wrong.
std::optional<Fields> Split(std::string_view sentence) {
  const size_t star = sentence.rfind('*');
  // The star must be followed by exactly two characters, so a sentence that still has its line
  // ending is refused too.
  if (sentence.size() < 7 || sentence[0] != '$' || star == std::string_view::npos ||
      star + 3 != sentence.size()) {
    return std::nullopt;
  }
  const std::string_view body = sentence.substr(1, star - 1);
  unsigned sum = 0;
  for (char c : body) sum ^= static_cast<unsigned char>(c);
  unsigned given = 0;
  const char* hex = sentence.data() + star + 1;
  // Both characters must be read as hex digits: "4G" stops after one and is refused even if the 4
  // would match.
  if (std::from_chars(hex, hex + 2, given, 16).ptr != hex + 2 || given != sum) return std::nullopt;
  Fields fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = body.find(',', start);
    // After the last comma the length is computed from npos and is huge; substr cuts it at the end
    // of the body. The list thus has at least one field, which ReadFix relies on when it looks at
    // the first.
    fields.push_back(body.substr(start, comma - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return fields;
}

std::string_view Field(const Fields& fields, size_t i) {
  return i < fields.size() ? fields[i] : std::string_view();
}

std::optional<double> Number(std::string_view text) {
  if (text.empty()) return std::nullopt;
  // std::from_chars takes no leading plus sign.
  if (text[0] == '+') text.remove_prefix(1);
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole field, so "12x" gives none rather than 12.
  if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

std::optional<int> Whole(std::string_view text) {
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "ddmm.mmmm" or "dddmm.mmmm" with its hemisphere, in decimal degrees.
std::optional<double> Degrees(std::string_view text, std::string_view hemisphere) {
  const std::optional<double> value = Number(text);
  if (!value || hemisphere.size() != 1) return std::nullopt;
  // The hundreds are whole degrees and the rest is minutes: "4807.038" with "N" splits into 48 and
  // 7.038, and 48 + 7.038 / 60 is 48.1173.
  const double whole = std::floor(*value / 100);
  const double degrees = whole + (*value - whole * 100) / 60;
  return hemisphere == "S" || hemisphere == "W" ? -degrees : degrees;
}

struct Clock {
  std::string_view time;  // "hhmmss" or "hhmmss.ss"
  int year = 0, month = 0, day = 0;
};

std::optional<std::string> IsoTime(const Clock& clock) {
  const std::string_view t = clock.time;
  // Year 0 stands for a date that was not read.
  if (t.size() < 6 || clock.year == 0) return std::nullopt;
  for (size_t i = 0; i < 6; ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  }
  std::string fraction;
  // A fraction of zeros alone is dropped: "080017.00" ends in "17Z", while "080017.50" ends in
  // "17.50Z".
  if (t.size() > 7 && t[6] == '.' && t.substr(7).find_first_not_of('0') != std::string_view::npos) {
    fraction = "." + std::string(t.substr(7));
  }
  char text[64];
  // The time is a view with no terminating null, so each "%.2s" is bounded to the two digits it
  // needs.
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%.2s:%.2s:%.2s%sZ", clock.year, clock.month,
                clock.day, t.data(), t.data() + 2, t.data() + 4, fraction.c_str());
  return std::string(text);
}

// Sets both coordinates or neither, so an unreadable half leaves an earlier position whole.
// Callers can therefore test the latitude alone to learn whether there is a position.
void Position(FixReading& fix, const Fields& f, size_t at) {
  const std::optional<double> lat = Degrees(Field(f, at), Field(f, at + 1));
  const std::optional<double> lon = Degrees(Field(f, at + 2), Field(f, at + 3));
  if (lat && lon) {
    fix.latitude = lat;
    fix.longitude = lon;
  }
}

}  // namespace

FixReading ReadFix(const std::vector<std::string>& sentences) {
  FixReading fix;
  Clock clock;
  std::vector<int> used;
  std::map<int, SkySatellite> inView;  // by PRN, in the order of their numbers
  bool sky = false;
  for (const std::string& sentence : sentences) {
    const std::optional<Fields> read = Split(sentence);
    if (!read || (*read)[0].size() != 5) continue;
    const Fields& f = *read;
    // The first two letters are skipped, so "GPGGA" and "GNGGA" are read alike.
    const std::string_view kind = f[0].substr(2);
    if (kind == "GGA") {
      if (clock.time.empty()) clock.time = Field(f, 1);
      // The position of a GGA replaces one already read, while RMC and GLL only fill a gap; the
      // result does not depend on which comes first.
      Position(fix, f, 2);
      if (Field(f, 6) == "0") fix.valid = false;
      fix.altitude = Number(Field(f, 9));
    } else if (kind == "RMC") {
      // The time of an RMC replaces an earlier one, even with an empty field; the other kinds set
      // it only while it is empty.
      clock.time = Field(f, 1);
      if (Field(f, 2) == "V") fix.valid = false;
      if (!fix.latitude) Position(fix, f, 3);
      fix.knots = Number(Field(f, 7));
      fix.course = Number(Field(f, 8));
      const std::string_view date = Field(f, 9);
      const std::optional<int> ddmmyy = date.size() == 6 ? Whole(date) : std::nullopt;
      if (ddmmyy && clock.year == 0) {
        // Two-digit years below 80 belong to the 2000s, the others to the 1900s. 150624 splits
        // into day 15, month 6 and 24, so 2024.
        const int yy = *ddmmyy % 100;
        clock = {clock.time, yy < 80 ? 2000 + yy : 1900 + yy, *ddmmyy / 100 % 100, *ddmmyy / 10000};
      }
    } else if (kind == "GLL") {
      if (!fix.latitude) Position(fix, f, 1);
      if (clock.time.empty()) clock.time = Field(f, 5);
      if (Field(f, 6) == "V") fix.valid = false;
    } else if (kind == "VTG") {
      if (!fix.course) fix.course = Number(Field(f, 1));
      if (!fix.knots) fix.knots = Number(Field(f, 5));
      fix.kmh = Number(Field(f, 7));
    } else if (kind == "ZDA") {
      const std::optional<int> day = Whole(Field(f, 2)), month = Whole(Field(f, 3)),
                               year = Whole(Field(f, 4));
      if (clock.time.empty()) clock.time = Field(f, 1);
      // A complete ZDA date has a four-digit year to offer and replaces one from an RMC; the RMC
      // branch in turn leaves a date already set alone.
      if (day && month && year) clock = {clock.time, *year, *month, *day};
    } else if (kind == "GSA") {
      if (Field(f, 2) == "1") fix.valid = false;
      // Fields 3 to 14 are the twelve satellite slots; empty ones are skipped. Numbers from
      // several GSA sentences add up, whereas the dilutions below are those of the last one.
      for (size_t i = 3; i < 15; ++i) {
        if (const std::optional<int> prn = Whole(Field(f, i))) used.push_back(*prn);
      }
      fix.pdop = Number(Field(f, 15));
      fix.hdop = Number(Field(f, 16));
      fix.vdop = Number(Field(f, 17));
    } else if (kind == "GSV") {
      sky = true;
      for (size_t i = 4; i < f.size(); i += 4) {
        const std::optional<int> prn = Whole(Field(f, i));
        if (!prn) continue;
        // A satellite listed twice keeps one entry, with the values of its later listing.
        SkySatellite& satellite = inView[*prn];
        satellite.prn = *prn;
        satellite.elevation = Whole(Field(f, i + 1));
        satellite.azimuth = Whole(Field(f, i + 2));
        satellite.snr = Whole(Field(f, i + 3));
      }
    }
  }
  // Speed in km/h from a VTG has priority; otherwise it is derived, so 10 knots give 18.52.
  if (!fix.kmh && fix.knots) fix.kmh = *fix.knots * 1.852;
  fix.time = IsoTime(clock);
  // Marking waits until the loop is over because a GSA may come before or after the GSV sentences.
  // A GSV that names no satellite still yields a list, an empty one.
  if (sky) {
    fix.satellites.emplace();
    for (auto& [prn, satellite] : inView) {
      for (int u : used) satellite.used = satellite.used || u == prn;
      fix.satellites->push_back(satellite);
    }
  }
  return fix;
}
