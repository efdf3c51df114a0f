#include "formats/InputFormats.h"

#include <array>

#include "formats/CsvHeader.h"
#include "formats/CsvSource.h"
#include "formats/FormatDetect.h"
#include "formats/GeoJsonSource.h"
#include "formats/GpxSource.h"
#include "formats/KmlSource.h"
#include "formats/NmeaLogSource.h"

namespace {

constexpr std::array kRows = {
    InputFormat{
        .format = TrackFormat::Plt,
        .name = "plt",
        .helpWords = "a .plt track file",
        .refusalWord = ".plt",
        .dialogTitle = "Aqm Track Files",
        .patterns = "*.plt",
        // The loosest test (lines that begin with two numbers), and a name alone tells it.
        .turn = 60,
        .looksLike =
            [](const FormatHead& head) { return LooksLikeTrackFile(head.text, head.whole); },
        .toldByName = true,
        .timesAreUtc = false,
        .readTwice = false,
        .checkedWhole = false,
        .open = nullptr,
    },
    InputFormat{
        .format = TrackFormat::Gpx,
        .name = "gpx",
        .helpWords = "GPX",
        .refusalWord = "GPX",
        .dialogTitle = "GPX files",
        .patterns = "*.gpx",
        .turn = 10,
        .looksLike = [](const FormatHead& head) { return IsXmlDocumentOf(head.text, "gpx"); },
        .toldByName = false,
        .timesAreUtc = true,
        .readTwice = true,
        .checkedWhole = true,
        .open = [](const std::string& path, const FormatReading& read,
                   std::function<bool()>) -> std::unique_ptr<PointSource> {
          return std::make_unique<GpxSource>(path, GpxPick{read.track, read.route});
        },
    },
    InputFormat{
        .format = TrackFormat::Kml,
        .name = "kml",
        .helpWords = "KML",
        .refusalWord = "KML",
        .dialogTitle = "KML files",
        .patterns = "*.kml",
        .turn = 20,
        .looksLike = [](const FormatHead& head) { return IsXmlDocumentOf(head.text, "kml"); },
        .toldByName = false,
        .timesAreUtc = true,
        .readTwice = true,
        .checkedWhole = true,
        .open = [](const std::string& path, const FormatReading& read,
                   std::function<bool()>) -> std::unique_ptr<PointSource> {
          return std::make_unique<KmlSource>(path, read.track);
        },
    },
    InputFormat{
        .format = TrackFormat::GeoJson,
        .name = "geojson",
        .helpWords = "GeoJSON",
        .refusalWord = "GeoJSON",
        .dialogTitle = "GeoJSON files",
        .patterns = "*.geojson;*.json",
        .turn = 30,
        .looksLike = [](const FormatHead& head) { return LooksLikeGeoJson(head.text); },
        .toldByName = false,
        .timesAreUtc = true,
        .readTwice = false,
        .checkedWhole = false,
        .open = [](const std::string& path, const FormatReading&, std::function<bool()>)
            -> std::unique_ptr<PointSource> { return std::make_unique<GeoJsonSource>(path); },
    },
    InputFormat{
        .format = TrackFormat::Csv,
        .name = "csv",
        .helpWords = "CSV",
        .refusalWord = "CSV",
        .dialogTitle = "CSV files",
        .patterns = "*.csv",
        // After the NMEA log's: a log's lines may hold commas under a first line that names
        // columns.
        .turn = 50,
        .looksLike = [](const FormatHead& head) { return LooksLikeCsv(head.text); },
        .toldByName = false,
        .timesAreUtc = false,
        .readTwice = false,
        .checkedWhole = true,
        .open = [](const std::string& path, const FormatReading& read,
                   std::function<bool()> stopRequested) -> std::unique_ptr<PointSource> {
          return std::make_unique<CsvSource>(path, std::move(stopRequested), !read.timesIgnored);
        },
    },
    InputFormat{
        .format = TrackFormat::Nmea,
        .name = "nmea",
        .helpWords = "an NMEA log",
        .refusalWord = "NMEA log",
        .dialogTitle = "NMEA logs",
        .patterns = "*.nmea;*.nma;*.log",
        .turn = 40,
        .looksLike = [](const FormatHead& head) { return LooksLikeNmea(head.text); },
        .toldByName = false,
        .timesAreUtc = true,
        .readTwice = false,
        .checkedWhole = false,
        .open = [](const std::string& path, const FormatReading& read,
                   std::function<bool()> stopRequested) -> std::unique_ptr<PointSource> {
          return std::make_unique<NmeaLogSource>(path, std::move(stopRequested), read.logDate);
        },
    },
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Each row's `word` in a list: "a, b or c".
template <typename Word>
std::string Listed(Word word, std::string_view between, std::string_view beforeLast) {
  std::string text;
  for (size_t i = 0; i < kRows.size(); ++i) {
    if (i > 0) text += i + 1 == kRows.size() ? beforeLast : between;
    text += word(kRows[i]);
  }
  return text;
}

std::string DialogEntry(const InputFormat& row) {
  return std::string(row.dialogTitle) + "|" + std::string(row.patterns);
}

}  // namespace

std::span<const InputFormat> InputFormats() { return kRows; }

const InputFormat& InputFormatOf(TrackFormat format) {
  for (const InputFormat& row : kRows) {
    if (row.format == format) return row;
  }
  return kRows.front();
}

std::optional<TrackFormat> FormatNamed(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = Lower(c);
  for (const InputFormat& row : kRows) {
    if (row.name == lower) return row.format;
  }
  return std::nullopt;
}

bool FormatTimesAreUtc(TrackFormat format) { return InputFormatOf(format).timesAreUtc; }

std::string FormatNamesInHelp() {
  return Listed([](const InputFormat& row) { return row.name; }, "|", "|");
}

std::string FormatNamesInMessage() {
  return Listed([](const InputFormat& row) { return row.name; }, ", ", " or ");
}

std::string FormatWordsInHelp() {
  return Listed([](const InputFormat& row) { return row.helpWords; }, ", ", " or ");
}

std::string FormatsRefusedIn() {
  std::string text;
  for (const InputFormat& row : InputFormats().subspan(1))
    text += std::string(row.refusalWord) + ", ";
  return text + std::string(kRows.front().refusalWord);
}

std::string FormatsDialogFilter() {
  std::string every;
  for (const InputFormat& row : kRows)
    every += (every.empty() ? "" : ";") + std::string(row.patterns);
  std::string filter = DialogEntry(kRows.front()) + "|All track files|" + every;
  for (const InputFormat& row : InputFormats().subspan(1)) filter += "|" + DialogEntry(row);
  return filter;
}
