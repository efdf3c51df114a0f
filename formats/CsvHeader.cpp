#include "formats/CsvHeader.h"

#include <algorithm>
#include <optional>

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// A tab that is the delimiter is not trimmed as a blank, or empty fields in tab-separated lines
// would vanish.
std::string_view Trim(std::string_view text, char delimiter) {
  while (!text.empty() && IsBlank(text.front()) && text.front() != delimiter) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back()) && text.back() != delimiter) text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string lower(Trim(text, 0));
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// A header name as compared: lower case, trimmed, without a unit in brackets at its end; the
// unit apart, as written.
std::string NormalName(std::string_view name, std::string& unit) {
  unit.clear();
  const size_t bracket = name.find_first_of("([");
  if (bracket != std::string_view::npos && bracket > 0) {
    std::string_view inside = name.substr(bracket + 1);
    inside = inside.substr(0, inside.find_first_of(")]"));
    unit.assign(Trim(inside, 0));
    name = name.substr(0, bracket);
  }
  return Lower(name);
}

bool IsAltitudeName(const std::string& name) {
  return name == "ele" || name == "alt" || name == "altitude" || name == "elevation" ||
         name == "height";
}

// Metres in one of the unit (its first word), nothing for a unit that is not known.
std::optional<double> MetresPerUnit(const std::string& unit) {
  // The first word: "m MSL", "ft above sea level".
  std::string lower = Lower(unit);
  lower.resize(std::min(lower.size(), lower.find(' ')));
  if (lower.empty() || lower == "m" || lower == "metres" || lower == "meters" || lower == "metre" ||
      lower == "meter") {
    return 1.0;
  }
  if (lower == "ft" || lower == "feet" || lower == "foot") return 0.3048;
  return std::nullopt;
}

bool IsUtcUnit(const std::string& unit) {
  const std::string lower = Lower(unit);
  return lower == "utc" || lower == "gmt" || lower == "z";
}

bool IsOneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

size_t SplitCsvLine(std::string_view line, char delimiter, CsvFields& fields) {
  // The unquoted texts are never longer than the line: appending to them moves no view.
  fields.unquoted.clear();
  fields.unquoted.reserve(line.size());
  size_t count = 0;
  size_t i = 0;
  while (true) {
    if (count == fields.texts.size()) {
      fields.texts.emplace_back();
      fields.columns.emplace_back();
    }
    while (i < line.size() && IsBlank(line[i]) && line[i] != delimiter) ++i;
    fields.columns[count] = i + 1;
    if (i < line.size() && line[i] == '"') {
      // Quoted: up to the closing quote, "" standing for one; then anything up to the delimiter
      // is passed over. Without "" the text is the line's own.
      const size_t start = ++i;
      size_t end = line.size();
      bool doubled = false;
      while (i < line.size()) {
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            doubled = true;
            i += 2;
            continue;
          }
          end = i++;
          break;
        }
        ++i;
      }
      std::string_view text = line.substr(start, end - start);
      if (doubled) {
        const size_t from = fields.unquoted.size();
        for (size_t k = 0; k < text.size(); ++k) {
          fields.unquoted += text[k];
          if (text[k] == '"') ++k;  // the second of the pair
        }
        text = std::string_view(fields.unquoted).substr(from);
      }
      fields.texts[count] = text;
      while (i < line.size() && line[i] != delimiter) ++i;
    } else {
      // The blanks before it were passed over; those after it end at the delimiter.
      const size_t start = i;
      while (i < line.size() && line[i] != delimiter) ++i;
      size_t end = i;
      while (end > start && IsBlank(line[end - 1])) --end;
      fields.texts[count] = std::string_view(line.data() + start, end - start);
    }
    ++count;
    if (i >= line.size()) return count;
    ++i;  // the delimiter
  }
}

char DetectCsvDelimiter(std::string_view header) {
  size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (char c : header) {
    // A doubled quote flips this twice and so changes nothing.
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  // Ties go to the comma, then the semicolon; a header with none of the three gives a comma.
  if (commas >= semicolons && commas >= tabs) return ',';
  return semicolons >= tabs ? ';' : '\t';
}

CsvColumns FindCsvColumns(const std::vector<std::string_view>& names, size_t count) {
  CsvColumns columns;
  std::string unit;
  for (size_t i = 0; i < count; ++i) {
    std::string name = NormalName(names[i], unit);
    if (unit.empty() && !IsAltitudeName(name)) {
      // "ele ft", "alt_m": a unit after the altitude's name.
      // Only a unit that is known: "altitude_gps" names no altitude.
      const size_t cut = name.find_last_of(" _");
      if (cut != std::string::npos && IsAltitudeName(name.substr(0, cut)) &&
          MetresPerUnit(name.substr(cut + 1))) {
        unit = name.substr(cut + 1);
        name.resize(cut);
      }
    }
    const int index = static_cast<int>(i);
    int* column = nullptr;
    bool utc = false;
    if (IsOneOf(name, {"lat", "latitude"})) {
      column = &columns.latitude;
    } else if (IsOneOf(name, {"lon", "lng", "long", "longitude"})) {
      column = &columns.longitude;
    } else if (IsAltitudeName(name)) {
      if (columns.altitude < 0) {
        const std::optional<double> metres = MetresPerUnit(unit);
        columns.metresPerAltitudeUnit = metres.value_or(1);
        columns.altitudeUnitKnown = metres.has_value();
        columns.altitudeUnit = unit;
      }
      column = &columns.altitude;
    } else if (IsOneOf(name, {"time", "timestamp", "datetime", "date_time", "date time"})) {
      column = &columns.time;
      utc = IsUtcUnit(unit);
    } else if (IsOneOf(name, {"utc", "time_utc", "utc_time", "utc_t"})) {
      column = &columns.time;
      utc = true;
    } else if (name == "date") {
      column = &columns.date;
      utc = IsUtcUnit(unit);
    } else if (IsOneOf(name, {"utc_d", "utc_date", "date_utc"})) {
      column = &columns.date;
      utc = true;
    }
    if (column && *column < 0) {
      *column = index;  // the first of two columns of one kind
      columns.utc = columns.utc || utc;
    }
  }
  return columns;
}

bool LooksLikeCsv(std::string_view head) {
  if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
  const size_t start = head.find_first_not_of("\r\n");
  if (start == std::string_view::npos) return false;
  head.remove_prefix(start);
  const std::string_view line = head.substr(0, head.find_first_of("\r\n"));
  CsvFields fields;
  const size_t count = SplitCsvLine(line, DetectCsvDelimiter(line), fields);
  const CsvColumns found = FindCsvColumns(fields.texts, count);
  return found.latitude >= 0 && found.longitude >= 0;
}
