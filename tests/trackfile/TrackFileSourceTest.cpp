// The track file as a source of points: the header passed over, a record for every line, the
// look ahead that takes nothing away, and a broken line's fault in its own turn.
#include "trackfile/TrackFileSource.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Exceptions.h"
#include "tests/support/TempFiles.h"

namespace {

const std::string kHeader = "h1\r\nh2\r\nh3\r\nh4\r\nh5\r\nh6\r\n";

TEST(TrackFileSource, GivesARecordForEveryLineAfterTheHeaderAndLooksAheadWithoutTakingAway) {
  TempFile file(kHeader + "1,2,0,30,36526.5,,\r\n\r\n3,4,0,-777\r\n");
  FixedLocalClock clock(LocalDateTime{2026, 12, 14, 12, 0, 0, 0});
  TrackFileSource source(file.Path(), clock);
  SourcePoint point;
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_EQ(point.point.latitude, 1);
  EXPECT_EQ(point.point.altitude, 30);
  EXPECT_EQ(point.point.time, 36526.5);
  EXPECT_FALSE(point.timeFromClock);

  const std::optional<TrackPoint> ahead = source.PointAhead();
  ASSERT_TRUE(ahead);
  EXPECT_EQ(ahead->latitude, 3);
  EXPECT_EQ(source.Next(point), SourceRead::NoPoint);  // the blank line takes its turn
  ASSERT_EQ(source.Next(point), SourceRead::Point);
  EXPECT_EQ(point.point.latitude, 3);
  EXPECT_EQ(point.point.altitude, kMissingField);
  EXPECT_TRUE(point.timeFromClock);
  EXPECT_TRUE(point.wholeTimeFromClock);
  EXPECT_TRUE(source.AtEnd());
  EXPECT_EQ(source.Next(point), SourceRead::End);
  EXPECT_EQ(source.PointAhead(), std::nullopt);
  source.Close();
}

TEST(TrackFileSource, ALineThatCannotBeReadFailsInItsTurnNotWhenLookedAt) {
  TempFile file(kHeader + "1,2,0,0,0,010124,1x3000\r\n");
  FixedLocalClock clock(LocalDateTime{2026, 12, 14, 12, 0, 0, 0});
  TrackFileSource source(file.Path(), clock);
  EXPECT_EQ(source.PointAhead(), std::nullopt);
  SourcePoint point;
  EXPECT_THROW(source.Next(point), Exception);
}

TEST(TrackFileSource, AFileThatCannotBeOpenedIsAnInOutError) {
  FixedLocalClock clock(LocalDateTime{2026, 12, 14, 12, 0, 0, 0});
  EXPECT_THROW(TrackFileSource("no such track.plt", clock), EInOutError);
}

}  // namespace
