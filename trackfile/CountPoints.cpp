/*
 * Passes over the header lines, then goes through the file once, counting the lines that
 * HoldsPoint accepts.
 */
#include "trackfile/CountPoints.h"

#include "trackfile/TrackLineReader.h"
#include "trackfile/TrackPointLine.h"

int64_t CountTrackPoints(const std::string& path) {
  TrackLineReader reader;
  reader.Open(path);
  for (int i = 0; i < kTrackHeaderLines; ++i) reader.ReadLine();
  int64_t points = 0;
  while (!reader.AtEnd()) {
    if (HoldsPoint(reader.ReadLine())) ++points;
  }
  reader.Close();
  return points;
}
