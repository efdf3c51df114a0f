#pragma once
// The points the fixtures hold, as a source gives them: altitudes in feet, times as UTC day
// numbers.
#include <gtest/gtest.h>

#include <vector>

#include "track/DayNumber.h"
#include "track/TrackPoint.h"

inline DayNumberTime MayFirst2024(int hour, int minute, double second) {
  return EncodeDate(2024, 5, 1) + (hour * 3600 + minute * 60 + second) / 86400.0;
}

inline TrackPoint Expected(double latitude, double longitude, double metres, DayNumberTime time) {
  return TrackPoint{latitude, longitude, metres == kMissingField ? kMissingField : metres / 0.3048,
                    time};
}

// The track every fixture and GPSBabel's files begin with.
inline std::vector<TrackPoint> AlpineThree() {
  return {Expected(47.2692, 11.4041, 574, MayFirst2024(8, 0, 0)),
          Expected(47.2701, 11.4052, 580.5, MayFirst2024(8, 0, 10)),
          Expected(47.2710, 11.4063, 586, MayFirst2024(8, 0, 20))};
}

inline void ExpectPoints(const std::vector<TrackPoint>& got, const std::vector<TrackPoint>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE("point " + std::to_string(i));
    EXPECT_DOUBLE_EQ(got[i].latitude, want[i].latitude);
    EXPECT_DOUBLE_EQ(got[i].longitude, want[i].longitude);
    EXPECT_NEAR(got[i].altitude, want[i].altitude, 1e-9);
    EXPECT_NEAR(got[i].time, want[i].time, 1e-9);  // well under a millisecond
  }
}
