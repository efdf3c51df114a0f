#pragma once
// Which format a track file is in, told from its first bytes, or named by the user.
#include <cstddef>
#include <optional>
#include <string_view>

#include "formats/InputFormats.h"

// How many bytes of a file DetectFormat looks at.
inline constexpr size_t kFormatHeadBytes = 4096;

// How many lines the track file's header has before its points (as trackfile/ reads it).
inline constexpr int kTrackFileHeaderLines = 6;

// The format of a file named `name` that begins with `head` (its first kFormatHeadBytes bytes,
// or all of a shorter file), told from its text (a UTF-16 file's decoded) by the formats' rows
// in their turn (InputFormats): an XML document whose root is "gpx" or "kml", a JSON object, an
// NMEA log, a first line of CSV that names a latitude and a longitude column; the track file
// when `name` ends in ".plt" (in any case) or the text has the track file's shape. None for
// anything else.
std::optional<TrackFormat> DetectFormat(std::string_view head, std::string_view name = {});

// Whether `head` is an XML document whose root element, without its prefix, is `root` (after a
// byte-order mark, the XML declaration, comments, processing instructions and a document type).
bool IsXmlDocumentOf(std::string_view head, std::string_view root);

// Whether `head` has the track file's shape: its first line is the header of the track file's
// makers' tool, or after the header's lines come point lines (CR or CR LF ends a line, as the
// track file's reader takes them), each with a latitude and a longitude that are plain numbers
// in range (a hemisphere letter after them allowed), at least one of them, and no control
// character but the tab. `whole`: the head is all of the file, so its last line is whole too.
bool LooksLikeTrackFile(std::string_view head, bool whole);

// Whether `name` ends in one of `patterns` ("*.geojson;*.json"), in any case.
bool NameMatches(std::string_view name, std::string_view patterns);
