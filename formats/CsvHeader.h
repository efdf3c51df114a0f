#pragma once
// The pieces of a CSV track: fields of a line, the delimiter its header uses, and the columns
// the header names.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The fields of one line: quotes taken off ("" inside quotes is one "), blanks around a field
// trimmed. Each text is a view into the line, or, for a quoted field with "" in it, into
// `unquoted`; the views hold while the line does and until the next split. The vectors and the
// string keep their buffers from line to line, so a row costs no allocation.
struct CsvFields {
  std::vector<std::string_view> texts;
  std::vector<size_t> columns;  // where each field begins in the line, from 1
  std::string unquoted;
};
// The count of fields.
size_t SplitCsvLine(std::string_view line, char delimiter, CsvFields& fields);

// The delimiter of a header line: the most frequent of comma, semicolon and tab outside quotes
// (a comma when none is there, or on a tie).
char DetectCsvDelimiter(std::string_view header);

// Which field holds what; -1 for none.
struct CsvColumns {
  int latitude = -1;
  int longitude = -1;
  int altitude = -1;  // metres, or the unit its name gives
  int time = -1;      // an ISO 8601 moment, or a time of day beside a date column
  int date = -1;
  double metresPerAltitudeUnit = 1;
  std::string altitudeUnit;  // as the header wrote it; empty for none
  bool altitudeUnitKnown = true;
  bool utc = false;  // the time's or the date's name says UTC: times without a zone are UTC
};

// The columns named by a header's fields, case and blanks aside, and a unit after the name, in
// brackets or after a blank or an underscore ("Altitude (m)", "ele ft", "alt_feet"): latitude
// "lat", "latitude"; longitude "lon", "lng", "long", "longitude"; altitude "ele", "alt",
// "altitude", "elevation", "height" (metres; "ft", "feet", "foot" turned into metres, any other
// unit not known); time "time", "timestamp", "datetime", "date_time", "date time", and in UTC
// "utc", "time_utc", "utc_time", "utc_t"; date "date", and in UTC "utc_d", "utc_date",
// "date_utc". A time or date whose unit is "UTC", "GMT" or "Z" ("Time (UTC)") is in UTC too.
CsvColumns FindCsvColumns(const std::vector<std::string_view>& names, size_t count);

// Whether the first bytes of a file look like a CSV track: its first line names a latitude and
// a longitude column.
bool LooksLikeCsv(std::string_view head);
