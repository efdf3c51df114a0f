/*
 * Tells a track's format by trying one probe after another on its first bytes, or by looking up a
 * name. The XML root is tried first; an empty or unknown root falls through to the GeoJSON, NMEA
 * and CSV probes, and Plt is what remains when none of them answers.
 */
#include "formats/FormatDetect.h"

#include <string>

#include "formats/CsvHeader.h"
#include "formats/GeoJsonSource.h"
#include "formats/NmeaLogSource.h"

namespace {

bool IsNameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '-' || c == '.' || c == ':';
}

// The name of the root element of an XML document, without its prefix; empty when `head` does
// not begin as XML does.
std::string_view XmlRoot(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  while (true) {
    const size_t start = head.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || head[start] != '<') return {};
    head.remove_prefix(start);
    std::string_view close;
    if (head.substr(0, 4) == "<!--") {
      close = "-->";
    } else if (head.substr(0, 2) == "<?") {
      close = "?>";
    } else if (head.substr(0, 2) == "<!") {
      // A document type, perhaps with an internal subset in brackets.
      const size_t bracket = head.find('[');
      // The subset may hold declarations with their own '>', so a '[' before the first '>' moves
      // the end to "]>". In "<!DOCTYPE gpx [<!ENTITY a 'b'>]>" the first '>' would end it too
      // soon.
      const size_t end = head.find('>');
      close = bracket != std::string_view::npos && bracket < end ? "]>" : ">";
    } else {
      size_t i = 1;
      while (i < head.size() && IsNameChar(head[i])) ++i;
      std::string_view name = head.substr(1, i - 1);
      const size_t colon = name.rfind(':');
      // "x:gpx" gives "gpx".
      if (colon != std::string_view::npos) name.remove_prefix(colon + 1);
      return name;
    }
    const size_t end = head.find(close);
    // A comment or declaration that runs past the head hides the root, so the answer is empty.
    if (end == std::string_view::npos) return {};
    head.remove_prefix(end + close.size());
  }
}

}  // namespace

TrackFormat DetectFormat(std::string_view head) {
  head = head.substr(0, kFormatHeadBytes);
  const std::string_view root = XmlRoot(head);
  if (root == "gpx") return TrackFormat::Gpx;
  if (root == "kml") return TrackFormat::Kml;
  if (LooksLikeGeoJson(head)) return TrackFormat::GeoJson;
  if (LooksLikeNmea(head)) return TrackFormat::Nmea;
  if (LooksLikeCsv(head)) return TrackFormat::Csv;
  return TrackFormat::Plt;
}

std::optional<TrackFormat> FormatNamed(std::string_view name) {
  std::string lower(name);
  // Folding ASCII letters by hand keeps the match independent of the locale.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (lower == "plt") return TrackFormat::Plt;
  if (lower == "gpx") return TrackFormat::Gpx;
  if (lower == "kml") return TrackFormat::Kml;
  if (lower == "geojson") return TrackFormat::GeoJson;
  if (lower == "csv") return TrackFormat::Csv;
  if (lower == "nmea") return TrackFormat::Nmea;
  return std::nullopt;
}
