#pragma once
// The input formats as one table: a row per format holds everything that names it or tells it
// apart (its --format name, its words in the help and in messages, its file dialog entry, its
// detection and its turn in it, whether its times are UTC, how a pipe of it is read, its
// opener), and every list of formats is made from the rows. A new format is a row here, its
// enumerator and its source.
//
// The table lives with the formats, below the engine, so that detection, the option's names and
// the window's filter come from the same rows that open the files. The track file's reader is in
// trackfile/, which this layer may not include: its row leaves the opener empty, and
// run/TrackSource (which sees both layers) opens it with the clock that stands in for its
// missing stamps.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "track/PointSource.h"

enum class TrackFormat { Plt, Gpx, Kml, GeoJson, Csv, Nmea };

// What a format's reader is told of the run besides the file; the defaults read every track.
struct FormatReading {
  int track = 0;  // GPX, KML: only this track (from 1); 0: every one
  int route = 0;  // GPX: only this route (from 1); 0: routes when no track
  // NMEA logs: the date (a UTC day number) of fixes that have only a time of day, when the log
  // has no RMC or ZDA that dates them; none: such fixes have no time stamp.
  std::optional<int32_t> logDate;
  // The file's times are not read at all (a ground speed times the path), so that one that
  // cannot be read does not refuse the file. CSV only: the other formats pass such a point over.
  bool timesIgnored = false;
};

// The beginning of a file as detection sees it: its text (a UTF-16 file's decoded), whether
// that is all of the file (so its last line is whole), and the file's name.
struct FormatHead {
  std::string_view text;
  bool whole = false;
  std::string_view name;
};

using FormatOpener = std::unique_ptr<PointSource> (*)(const std::string& path,
                                                      const FormatReading& read,
                                                      std::function<bool()> stopRequested);

struct InputFormat {
  TrackFormat format;
  std::string_view name;         // --format's value, in lower case
  std::string_view helpWords;    // in the help's description: "a .plt track file", "GPX"
  std::string_view refusalWord;  // in the list of formats a refused file is told: ".plt", "GPX"
  std::string_view dialogTitle;  // the file dialog's entry for it
  std::string_view patterns;     // its file names, as the dialog's filter writes them
  // Detection tries the formats by turn, lowest first: a test that could also take another
  // format's file comes after that format's.
  int turn;
  bool (*looksLike)(const FormatHead& head);
  // A name that matches `patterns` tells the format too, at its turn, whatever the text.
  bool toldByName;
  bool timesAreUtc;  // by the format's definition: no zone applies to them
  // Its reader reads the file twice at once: from a pipe it is copied to a temporary file.
  bool readTwice;
  // A regular file is read through once before the replay, so that a file refused anywhere
  // sends nothing rather than its points up to the fault.
  bool checkedWhole;
  FormatOpener open;  // empty for the track file: opened above this layer
};

// The rows, the track file's first (the dialog opens on it, the help names it first), then the
// others in the order every list gives them.
std::span<const InputFormat> InputFormats();

const InputFormat& InputFormatOf(TrackFormat format);

// The format a name stands for (a row's name, in any case).
std::optional<TrackFormat> FormatNamed(std::string_view name);

// Whether the format's times are UTC (no zone applies to them) by its definition.
bool FormatTimesAreUtc(TrackFormat format);

// The --format names "plt|gpx|...", as the help gives them.
std::string FormatNamesInHelp();
// The --format names "plt, gpx, ... or nmea", as a bad value is told.
std::string FormatNamesInMessage();
// The help's words "a .plt track file, GPX, ... or an NMEA log".
std::string FormatWordsInHelp();
// The formats a refused file is told: "GPX, ..., NMEA log, .plt", the track file last.
std::string FormatsRefusedIn();
// The file dialog's filter, entries and patterns between '|': the track file's entry, every
// track file together ("All track files"), then each other format's.
std::string FormatsDialogFilter();
