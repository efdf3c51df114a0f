/*
 * Checks how a track of map positions becomes pixels: Draw yields one flat list of points plus a
 * list of piece lengths that says where each line ends, and LastPoint gives the marker's place.
 * Positions are {latitude, longitude} in degrees, while pixels count x to the right and y
 * downwards. The tests cover the fit into an area, tracks too short for a line, breaks between
 * lines and the thinning of long tracks.
 */
#include "standin/ReceivedTrack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

ReceivedTrack TrackOf(const std::vector<MapPosition>& positions) {
  ReceivedTrack track;
  for (MapPosition p : positions) track.Add(p);
  return track;
}

TEST(ReceivedTrack, FitsTheAreaNorthUpWithOneScale) {
  struct Case {
    const char* name;
    std::vector<MapPosition> positions;
    PixelArea area;
    std::vector<PixelPoint> drawn;
  };
  // The scale is set by the tighter side: a 1 by 1 degree track in 200 x 100 gets 100 pixels per
  // degree, leaving 50 free at left and right. Near 60 degrees north a degree east is about half
  // as long as one north (cos 60 = 0.5), so 2 east by 1 north comes out square.
  const Case cases[] = {
      {"east-west line fills the width, centred vertically",
       {{0, 0}, {0, 1}},
       {0, 0, 100, 50},
       {{0, 25}, {100, 25}}},
      {"north is up", {{0, 0}, {1, 0}}, {0, 0, 100, 100}, {{50, 100}, {50, 0}}},
      {"square stays square in a wide area",
       {{0, 0}, {1, 1}},
       {0, 0, 200, 100},
       {{50, 100}, {150, 0}}},
      {"a degree east is shorter at 60 degrees north",
       {{60, 0}, {61, 2}},
       {0, 0, 100, 100},
       {{0, 100}, {100, 0}}},
      {"the area's offset is kept", {{0, 0}, {0, 1}}, {10, 20, 100, 50}, {{10, 45}, {110, 45}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TrackDrawing drawing = TrackOf(c.positions).Draw(c.area);
    ASSERT_EQ(drawing.pieces, std::vector<uint32_t>{static_cast<uint32_t>(c.drawn.size())});
    ASSERT_EQ(drawing.points.size(), c.drawn.size());
    for (size_t i = 0; i < c.drawn.size(); ++i) {
      // One pixel of tolerance leaves room for rounding and for the exact latitude at which the
      // east-west shrinking is taken.
      EXPECT_NEAR(drawing.points[i].x, c.drawn[i].x, 1) << "point " << i;
      EXPECT_NEAR(drawing.points[i].y, c.drawn[i].y, 1) << "point " << i;
    }
  }
}

TEST(ReceivedTrack, NoLineWithoutTwoPointsAndTheMarkerOnTheLastPoint) {
  PixelArea area{0, 0, 100, 60};
  ReceivedTrack empty;
  EXPECT_TRUE(empty.Draw(area).points.empty());
  // Without any extent to scale by, the marker falls back to the centre of the area: 100 / 2 = 50,
  // 60 / 2 = 30.
  EXPECT_EQ(empty.LastPoint(area), (PixelPoint{50, 30}));

  ReceivedTrack single = TrackOf({{47, 8}});
  EXPECT_TRUE(single.Draw(area).pieces.empty());
  EXPECT_TRUE(single.Draw(area).points.empty());
  EXPECT_EQ(single.LastPoint(area), (PixelPoint{50, 30}));

  ReceivedTrack line = TrackOf({{0, 0}, {0, 1}});
  EXPECT_EQ(line.LastPoint(area), (PixelPoint{100, 30}));
}

TEST(ReceivedTrack, ABreakStartsANewLine) {
  ReceivedTrack track;
  track.Break();  // before any point: nothing to break from
  track.Add({0, 0});
  track.Add({0, 1});
  track.Break();
  // A second break in a row must not produce an empty piece.
  track.Break();
  track.Add({1, 1});
  track.Add({1, 0});
  track.Break();
  track.Add({0.5, 0.5});  // a line of one point draws nothing
  TrackDrawing drawing = track.Draw({0, 0, 100, 100});
  EXPECT_EQ(drawing.pieces, (std::vector<uint32_t>{2, 2}));
  EXPECT_EQ(drawing.points.size(), 4u);
  // Size counts what was added, so it includes the lone fifth point that Draw leaves out.
  EXPECT_EQ(track.Size(), 5u);
}

TEST(ReceivedTrack, ALongTrackDrawsNoMorePointsThanPixelsItCrosses) {
  // 100,000 points there and back along a line: every one is kept, few are drawn.
  ReceivedTrack track;
  for (int i = 0; i < 100000; ++i) {
    // Runs from 0 up to 49999 / 50000 = 0.99998 and back to 0, so the track ends where it began.
    double along = (i < 50000 ? i : 99999 - i) / 50000.0;
    track.Add({along, along});
  }
  EXPECT_EQ(track.Size(), 100000u);
  TrackDrawing drawing = track.Draw({0, 0, 200, 200});
  EXPECT_EQ(drawing.pieces, std::vector<uint32_t>{static_cast<uint32_t>(drawing.points.size())});
  // The diagonal touches 201 pixel positions (0 to 200) in each direction, so one point per pixel
  // gives at most 402.
  EXPECT_LE(drawing.points.size(), 2u * 201);
  EXPECT_EQ(drawing.points.front(), (PixelPoint{0, 200}));
}

}  // namespace
