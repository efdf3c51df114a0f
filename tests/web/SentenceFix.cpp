#include "tests/web/SentenceFix.h"

#include <array>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>

#include "nmea/NmeaScan.h"

namespace {

struct Clock {
  std::string_view time;  // "hhmmss" or "hhmmss.ss"
  int year = 0, month = 0, day = 0;
};

std::optional<std::string> IsoTime(const Clock& clock) {
  const std::string_view t = clock.time;
  if (t.size() < 6 || clock.year == 0) return std::nullopt;
  for (size_t i = 0; i < 6; ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
  }
  std::string fraction;
  if (t.size() > 7 && t[6] == '.' && t.substr(7).find_first_not_of('0') != std::string_view::npos) {
    fraction = "." + std::string(t.substr(7));
  }
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%.2s:%.2s:%.2s%sZ", clock.year, clock.month,
                clock.day, t.data(), t.data() + 2, t.data() + 4, fraction.c_str());
  return std::string(text);
}

void Position(PageFix& fix, const std::optional<double>& latitude,
              const std::optional<double>& longitude) {
  if (latitude && longitude) {
    fix.latitude = latitude;
    fix.longitude = longitude;
  }
}

// A sentence as the outputs were sent it: "$", an address of five letters, and a checksum that
// matches.
bool Split(std::string_view text, NmeaSentence& sentence) {
  return text.size() >= 7 && text[0] == '$' && text[text.size() - 3] == '*' &&
         SplitSentence(text, sentence) == SentenceSplit::Ok && sentence.address.size() == 5;
}

}  // namespace

PageFix ReadFix(const std::vector<std::string>& sentences) {
  PageFix fix;
  Clock clock;
  std::vector<int> used;
  std::map<int, SkySatellite> inView;  // by PRN, in the order of their numbers
  bool sky = false;
  NmeaSentence s;
  for (const std::string& sentence : sentences) {
    if (!Split(sentence, s)) continue;
    const std::string_view kind = s.Formatter();
    std::string_view time, status, text;
    std::optional<double> latitude, longitude, course, knots;
    if (kind == "GGA") {
      NmeaScan<"slos__f">(s, &time, &latitude, &longitude, &status, &fix.altitude);
      if (clock.time.empty()) clock.time = time;
      Position(fix, latitude, longitude);
      if (status == "0") fix.valid = false;
    } else if (kind == "RMC") {
      NmeaScan<"ssloffs">(s, &clock.time, &status, &latitude, &longitude, &fix.knots, &fix.course,
                          &text);
      if (status == "V") fix.valid = false;
      if (!fix.latitude) Position(fix, latitude, longitude);
      int32_t ddmmyy = 0;
      if (text.size() == 6 && ParseWholeNumber(text, ddmmyy) && clock.year == 0) {
        const int yy = ddmmyy % 100;
        clock = {clock.time, yy < 80 ? 2000 + yy : 1900 + yy, ddmmyy / 100 % 100, ddmmyy / 10000};
      }
    } else if (kind == "GLL") {
      NmeaScan<"loss">(s, &latitude, &longitude, &time, &status);
      if (!fix.latitude) Position(fix, latitude, longitude);
      if (clock.time.empty()) clock.time = time;
      if (status == "V") fix.valid = false;
    } else if (kind == "VTG") {
      NmeaScan<"f___f_f">(s, &course, &knots, &fix.kmh);
      if (!fix.course) fix.course = course;
      if (!fix.knots) fix.knots = knots;
    } else if (kind == "ZDA") {
      std::optional<int32_t> day, month, year;
      NmeaScan<"siii">(s, &time, &day, &month, &year);
      if (clock.time.empty()) clock.time = time;
      if (day && month && year) clock = {clock.time, *year, *month, *day};
    } else if (kind == "GSA") {
      std::array<std::optional<int32_t>, 12> prns;
      [&]<size_t... I>(std::index_sequence<I...>) {
        NmeaScan<"_siiiiiiiiiiiifff">(s, &status, &prns[I]..., &fix.pdop, &fix.hdop, &fix.vdop);
      }
      (std::make_index_sequence<12>());
      if (status == "1") fix.valid = false;
      for (const std::optional<int32_t>& prn : prns)
        if (prn) used.push_back(*prn);
    } else if (kind == "GSV") {
      sky = true;
      // Four fields a satellite, up to five of them: four, and what a signal's number may add.
      std::array<std::optional<int32_t>, 20> seen;
      [&]<size_t... I>(std::index_sequence<I...>) {
        NmeaScan<"___iiiiiiiiiiiiiiiiiiii">(s, &seen[I]...);
      }
      (std::make_index_sequence<20>());
      for (size_t i = 0; i < seen.size(); i += 4) {
        if (!seen[i]) continue;
        SkySatellite& satellite = inView[*seen[i]];
        satellite.prn = *seen[i];
        satellite.elevation = seen[i + 1];
        satellite.azimuth = seen[i + 2];
        satellite.snr = seen[i + 3];
      }
    }
  }
  if (!fix.kmh && fix.knots) fix.kmh = *fix.knots * 1.852;
  fix.time = IsoTime(clock);
  if (sky) {
    fix.satellites.emplace();
    for (auto& [prn, satellite] : inView) {
      for (int u : used) satellite.used = satellite.used || u == prn;
      fix.satellites->push_back(satellite);
    }
  }
  return fix;
}
