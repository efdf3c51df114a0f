#pragma once
// A CSV track as a source of points: a header line that names the columns (see CsvHeader.h),
// then one point a line. Comma, semicolon or tab, as the header uses; quoted fields; a decimal
// point. Latitude and longitude in decimal degrees, or in the forms of ParseDegreesText
// ("47°16'12.3\"N"); altitude in metres or the unit the header names (given in feet); time an
// ISO 8601 moment, or a time of day with a date column beside it ("2024/05/01" or
// "2024-05-01"), in 24 or 12 hours ("11:00:00 AM"). Zoned times are given in UTC, and so are the
// times of a column whose name says UTC; other times without a zone are given as written, and
// TimesZoned answers false: they are the track's local time.
//
// A line with an invalid or missing latitude or longitude is a record without a point, counted;
// a blank line is passed over. A time or an altitude that cannot be read stops the reading
// ("FILE:LINE:COLUMN: ..."), in its turn: nothing comes after it. A file without a usable point
// says so at its end ("FILE: no point in 40 rows: 40 had no position").
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formats/CsvHeader.h"
#include "formats/TextLines.h"
#include "track/PointSource.h"

class CsvSource : public PointSource {
 public:
  // Opens the file and reads its header; raises EInOutError when it cannot be opened, Exception
  // when the header names no latitude or no longitude column ("FILE: no latitude column (lat,
  // latitude)"). Reads ahead to the first time, for TimesZoned.
  // Without `readTimes` the time and date columns are not read (the path is timed otherwise).
  explicit CsvSource(const std::string& path, std::function<bool()> stopRequested = {},
                     bool readTimes = true);

  bool AtEnd() override;
  SourceRead Next(SourcePoint& point) override;
  std::optional<TrackPoint> PointAhead() override;
  void Close() override { lines_.Close(); }

  // False once a point without a time was handed out.
  bool HasTimes() const { return hasTimes_; }
  // Whether the file's times carry a zone; answered by the first time of the file.
  bool TimesZoned() const { return zoned_.value_or(true); }
  // Lines with an invalid latitude or longitude so far.
  int64_t SkippedPoints() const { return skippedPoints_; }
  int64_t Skipped() const override { return SkippedPoints(); }
  std::string SkippedWhy() const override { return "no latitude or longitude that can be used"; }
  char Delimiter() const { return delimiter_; }

 private:
  struct Row {
    SourceRead kind = SourceRead::NoPoint;
    TrackPoint point;
    std::string error;  // raised when the row's turn comes
  };

  // Reads the next line that is not blank into rows_; false at the end of the data.
  bool ReadRow();
  void ParseRow(std::string_view line, Row& row);
  [[noreturn]] void Fail(size_t column, const std::string& what) const;

  std::string path_;
  TextLines lines_;
  char delimiter_ = ',';
  CsvColumns columns_;
  CsvFields fields_;
  std::string hours_;     // a time of day in 12 hours put into 24
  std::string moment_;    // a date and a time of day put together
  std::deque<Row> rows_;  // read ahead, in order
  std::optional<bool> zoned_;
  bool failed_ = false;  // a fault was raised: nothing comes after it
  bool hasTimes_ = true;
  bool readTimes_ = true;
  int64_t skippedPoints_ = 0;
  int64_t given_ = 0;  // points handed out
  bool emptySaid_ = false;
};
