// A source read on a thread of its own gives what the source gives, in its order, its fault in
// its turn, its first look ahead; it can be let go in the middle.
#include "track/ThreadedSource.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Points 1..count, every third record one that holds none, then a fault if asked.
class Records : public PointSource {
 public:
  Records(int count, bool fault) : count_(count), fault_(fault) {}
  bool AtEnd() override { return next_ > count_ && !fault_; }
  SourceRead Next(SourcePoint& point) override {
    if (next_ > count_) {
      fault_ = false;
      throw std::runtime_error("line " + std::to_string(next_) + " is broken");
    }
    point.Renew();
    point.point.time = next_;
    return next_++ % 3 == 0 ? SourceRead::NoPoint : SourceRead::Point;
  }
  std::optional<TrackPoint> PointAhead() override {
    TrackPoint ahead;
    ahead.time = 1000 + next_;  // told apart from a point read
    return ahead;
  }
  int64_t Skipped() const override { return count_ / 3; }

 private:
  int count_;
  bool fault_;
  int next_ = 1;
};

// Every record as "P<time>", "-" or "!<fault>", and the look ahead after the first point.
std::vector<std::string> ReadAll(PointSource& source, double& firstAhead) {
  std::vector<std::string> out;
  SourcePoint point;
  bool first = true;
  while (!source.AtEnd()) {
    try {
      const SourceRead read = source.Next(point);
      if (read == SourceRead::NoPoint) {
        out.push_back("-");
      } else if (read == SourceRead::Point) {
        out.push_back("P" + std::to_string(static_cast<int>(point.point.time)));
        if (first) firstAhead = source.PointAhead().value_or(TrackPoint{}).time;
        first = false;
      }
    } catch (const std::exception& e) {
      out.push_back(std::string("!") + e.what());
    }
  }
  return out;
}

TEST(ThreadedSource, GivesTheRecordsTheFaultAndTheFirstLookAheadOfItsSource) {
  struct Case {
    int count;
    bool fault;
    size_t batch;
  } cases[] = {{0, false, 4},    {1, false, 1},     {10, true, 1}, {10, true, 3},
               {1000, false, 7}, {1000, true, 256}, {5, true, 256}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + (c.fault ? " with a fault" : "") + ", batch " +
                 std::to_string(c.batch));
    Records direct(c.count, c.fault);
    double directAhead = 0, threadedAhead = 0;
    const std::vector<std::string> expected = ReadAll(direct, directAhead);
    ThreadedSource threaded(std::make_unique<Records>(c.count, c.fault), c.batch, 2);
    EXPECT_EQ(ReadAll(threaded, threadedAhead), expected);
    EXPECT_EQ(threadedAhead, directAhead);
    threaded.Close();
    EXPECT_EQ(threaded.Skipped(), c.count / 3);
  }
}

TEST(ThreadedSource, IsLetGoInTheMiddle) {
  for (int taken : {0, 1, 50}) {
    ThreadedSource threaded(std::make_unique<Records>(100000, false), 16, 2);
    SourcePoint point;
    for (int i = 0; i < taken; ++i) threaded.Next(point);
    // Destroyed with the reading thread waiting for room: it ends, nothing hangs.
  }
}

}  // namespace
