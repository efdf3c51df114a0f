#pragma once
// Which format a track file is in, told from its first bytes, or named by the user.
#include <cstddef>
#include <optional>
#include <string_view>

enum class TrackFormat { Plt, Gpx, Kml, GeoJson, Csv, Nmea };

// How many bytes of a file DetectFormat looks at.
inline constexpr size_t kFormatHeadBytes = 4096;

// The format of a file that begins with `head` (its first kFormatHeadBytes bytes, or all of a
// shorter file): an XML document whose root is "gpx" or "kml" (after a byte-order mark, the XML
// declaration, comments, processing instructions and a document type), a JSON object, a first
// line that is an NMEA sentence, a first line of CSV that names a latitude and a longitude
// column; anything else is the track file.
TrackFormat DetectFormat(std::string_view head);

// The format a name stands for ("plt", "gpx", "kml", "geojson", "csv", "nmea", in any case).
std::optional<TrackFormat> FormatNamed(std::string_view name);
