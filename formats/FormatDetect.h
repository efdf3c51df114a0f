#pragma once
// Which format a track file is in, told from its first bytes, or named by the user.
#include <cstddef>
#include <optional>
#include <string_view>

enum class TrackFormat { Plt, Gpx, Kml, GeoJson, Csv, Nmea };

// How many bytes of a file DetectFormat looks at.
inline constexpr size_t kFormatHeadBytes = 4096;

// How many lines the track file's header has before its points (as trackfile/ reads it).
inline constexpr int kTrackFileHeaderLines = 6;

// The format of a file named `name` that begins with `head` (its first kFormatHeadBytes bytes,
// or all of a shorter file), told from its text (a UTF-16 file's decoded): an XML document whose
// root is "gpx" or "kml" (after a byte-order mark, the XML declaration, comments, processing
// instructions and a document type), a JSON object, an NMEA log, a first line of CSV that names
// a latitude and a longitude column; the track file when `name` ends in ".plt" (in any case) or
// the text has the track file's shape: its first line is the header of the track file's makers'
// tool, or after the header's lines come point lines (CR or CR LF ends a line, as the track
// file's reader takes them), each with a latitude and a longitude that are plain numbers in
// range (a hemisphere letter after them allowed), at least one of them, and no control
// character but the tab. None for anything else.
std::optional<TrackFormat> DetectFormat(std::string_view head, std::string_view name = {});

// The format a name stands for ("plt", "gpx", "kml", "geojson", "csv", "nmea", in any case).
std::optional<TrackFormat> FormatNamed(std::string_view name);
