#pragma once
// What the format tests share: the day number of a UTC moment, all records of a source, and the
// files GPSBabel wrote for the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "track/DayNumber.h"
#include "track/PointSource.h"

inline DayNumberTime Moment(int year, int month, int day, int hour, int minute, int second,
                            int millisecond = 0) {
  return EncodeDate(year, month, day) + EncodeTime(hour, minute, second, millisecond);
}

// A record of a source as read.
struct Record {
  SourceRead kind;
  SourcePoint point;
};

// Every record of a source up to its end.
inline std::vector<Record> ReadAll(PointSource& source) {
  std::vector<Record> records;
  SourcePoint point;
  for (SourceRead kind; (kind = source.Next(point)) != SourceRead::End;)
    records.push_back(Record{kind, point});
  return records;
}

// The points alone.
inline std::vector<SourcePoint> PointsOf(const std::vector<Record>& records) {
  std::vector<SourcePoint> points;
  for (const Record& record : records)
    if (record.kind == SourceRead::Point) points.push_back(record.point);
  return points;
}

// A file GPSBabel wrote before the tests (babel_fixtures.sh), as this program's system names it.
inline std::string BabelFile(const std::string& name) {
  const char* folder = std::getenv("TRAILCAST_BABEL_DIR");
  if (!folder) {
    ADD_FAILURE() << "TRAILCAST_BABEL_DIR is not set: run the tests through ctest";
    return name;
  }
  std::string path = std::string(folder) + "/" + name;
#ifdef _WIN32
  // Under Wine the build tree is reached through drive Z:, the Unix root.
  if (path[0] == '/') path = "Z:" + path;
  for (char& c : path)
    if (c == '/') c = '\\';
#endif
  return path;
}
