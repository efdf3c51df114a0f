// Reading speed of the NMEA log and CSV readers: a generated track of N points (default
// 1,000,000) in each format, read to its end; points per second and the process's peak memory.
// GPSBabel reading a tenth of each file (it is much slower) is timed beside them when it is
// installed.
//   bench_text_formats [FOLDER [POINTS]]   (files kept in FOLDER, default build/bench)
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "formats/CsvSource.h"
#include "formats/NmeaLogSource.h"
#include "nmea/PositionSentences.h"

namespace {

// Degrees and minutes run together as NMEA writes them, to four decimals: 47.2692 with 2 digits
// gives 47 and 0.2692 * 60 = 16.152, so "4716.1520"; 11.4041 with 3 gives "01124.2460". The value
// must not be negative, as the caller writes the hemisphere letter.
std::string Minutes(double degrees, int degreeDigits) {
  const double whole = static_cast<int>(degrees);
  char text[32];
  std::snprintf(text, sizeof text, "%0*d%07.4f", degreeDigits, static_cast<int>(whole),
                (degrees - whole) * 60);
  return text;
}

// An RMC and a GGA a second, 6 decimal places of minutes, as a receiver writes them.
void WriteLog(const std::string& path, long points) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::exit(1);
  for (long i = 0; i < points; ++i) {
    const double lat = 47.2692 + i * 0.00001, lon = 11.4041 + i * 0.000007;
    // One point a second: i = 86400 is second 0 of day 2. The day runs from 1 to 28 and then
    // starts over, so the date stays a real one however long the track.
    const long second = i % 86400, day = 1 + i / 86400 % 28;
    char time[16], date[8];
    std::snprintf(time, sizeof time, "%02ld%02ld%02ld.00", second / 3600, second / 60 % 60,
                  second % 60);
    std::snprintf(date, sizeof date, "%02ld0524", day);
    const std::string position = Minutes(lat, 2) + ",N," + Minutes(lon, 3) + ",E";
    std::string rmc =
        "$GPRMC," + std::string(time) + ",A," + position + ",4.2,45.0," + date + ",,,A";
    // The checksum covers the finished text, so it comes after the last field; the line ending is
    // added when the sentence is written.
    AppendNmeaChecksum(rmc);
    std::string gga = "$GPGGA," + std::string(time) + "," + position + ",1,08,0.9," +
                      std::to_string(500 + i % 100) + ".0,M,47.0,M,,";
    AppendNmeaChecksum(gga);
    std::fprintf(file, "%s\r\n%s\r\n", rmc.c_str(), gga.c_str());
  }
  std::fclose(file);
}

// The same track as WriteLog() apart from rounding, so both readers do comparable work; point 3661
// is stamped 2024-05-01T01:01:01Z.
void WriteCsv(const std::string& path, long points) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::exit(1);
  std::fputs("lat,lon,ele,time\n", file);
  for (long i = 0; i < points; ++i) {
    const long second = i % 86400, day = 1 + i / 86400 % 28;
    std::fprintf(file, "%.7f,%.7f,%ld.0,2024-05-%02ldT%02ld:%02ld:%02ldZ\n", 47.2692 + i * 0.00001,
                 11.4041 + i * 0.000007, 500 + i % 100, day, second / 3600, second / 60 % 60,
                 second % 60);
  }
  std::fclose(file);
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // The highest value the process has reached, in KiB on Linux. It does not fall when memory is
  // freed, so the CSV figure cannot be lower than the log's before it.
  return usage.ru_maxrss;
}

// Reads source to its end, so it must be newly opened. Results other than Point are passed over
// uncounted; path serves just for the file size.
void Measure(const char* what, const std::string& path, PointSource& source) {
  const auto start = std::chrono::steady_clock::now();
  SourcePoint point;
  long points = 0;
  for (SourceRead kind; (kind = source.Next(point)) != SourceRead::End;)
    points += kind == SourceRead::Point;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%-10s %ld points in %.3f s = %.2f M points/s, %.0f MiB file, peak %.1f MiB\n", what,
              points, seconds, points / seconds / 1e6, std::filesystem::file_size(path) / 1048576.0,
              PeakKiB() / 1024.0);
}

void MeasureBabel(const char* format, const std::string& path, long points) {
  if (std::system("command -v gpsbabel >/dev/null 2>&1") != 0) return;
  const std::string command =
      std::string("gpsbabel -t -i ") + format + " -f '" + path + "' -o unicsv -F /dev/null";
  const auto start = std::chrono::steady_clock::now();
  // The time covers starting the program and writing its output as well as reading. A failure
  // shows only in the printed status, and points is the count the file was made with, not one
  // gpsbabel reported.
  const int status = std::system(command.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "%-10s %ld points in %.3f s = %.3f M points/s (gpsbabel -i %s -o unicsv, status %d)\n",
      "  GPSBabel", points, seconds, points / seconds / 1e6, format, status);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string folder = argc > 1 ? argv[1] : "build/bench";
  const long points = argc > 2 ? std::atol(argv[2]) : 1000000;
  const long babelPoints = points / 10;
  std::filesystem::create_directories(folder);
  const auto name = [&](const char* kind, long count, const char* suffix) {
    // The count in the name keeps tracks of different lengths apart, as in
    // build/bench/log-1000000.nmea.
    return folder + "/" + kind + "-" + std::to_string(count) + suffix;
  };
  const std::string log = name("log", points, ".nmea"), csv = name("track", points, ".csv");
  const std::string babelLog = name("log", babelPoints, ".nmea");
  const std::string babelCsv = name("track", babelPoints, ".csv");
  // Files already there are used as they are, so after a change to the writers the old ones must
  // be deleted for it to show.
  if (!std::filesystem::exists(log)) WriteLog(log, points);
  if (!std::filesystem::exists(csv)) WriteCsv(csv, points);
  if (!std::filesystem::exists(babelLog)) WriteLog(babelLog, babelPoints);
  if (!std::filesystem::exists(babelCsv)) WriteCsv(babelCsv, babelPoints);
  std::printf("before reading: peak %.1f MiB\n", PeakKiB() / 1024.0);
  {
    // The block destroys the reader before gpsbabel and the CSV reader have their turn.
    NmeaLogSource source(log);
    Measure("NMEA log", log, source);
  }
  MeasureBabel("nmea", babelLog, babelPoints);
  {
    CsvSource source(csv);
    Measure("CSV", csv, source);
  }
  MeasureBabel("unicsv", babelCsv, babelPoints);
  return 0;
}
