#include "cli/Progress.h"

#include <gtest/gtest.h>

TEST(ProgressText, SaysWhatIsDoneAndWhatIsLeft) {
  struct Case {
    int64_t done, total;
    int pass;
    uint32_t elapsedMs;
    const char* text;
  };
  // Times are cut to whole seconds only when shown: at 1 of 3 points after 999 ms, elapsed reads
  // 00:00:00, yet the time left, 999 * 2 / 1 = 1998 ms, reads 00:00:01.
  const Case cases[] = {
      {0, 10, 1, 0, "0/10 points 0%, 00:00:00 elapsed"},  // nothing to go by yet
      {5, 10, 1, 5000, "5/10 points 50%, 00:00:05 elapsed, 00:00:05 left"},
      {1, 3, 1, 999, "1/3 points 33%, 00:00:00 elapsed, 00:00:01 left"},
      {10, 10, 1, 3723000, "10/10 points 100%, 01:02:03 elapsed, 00:00:00 left"},
      {2, 4, 3, 61000, "2/4 points 50%, pass 3, 00:01:01 elapsed, 00:01:01 left"},
      {7, 0, 1, 1500, "7 points, 00:00:01 elapsed"},  // a total not known
      {7, 0, 2, 0, "7 points, pass 2, 00:00:00 elapsed"},
      {11, 10, 1, 1000, "11/10 points 110%, 00:00:01 elapsed"},  // the file grew
      {1, 2, 1, 4294967295u, "1/2 points 50%, 1193:02:47 elapsed, 1193:02:47 left"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ProgressText(c.done, c.total, c.pass, c.elapsedMs), c.text)
        << c.done << "/" << c.total << " pass " << c.pass << " " << c.elapsedMs << " ms";
  }
}

namespace {

class SetTicks : public TickCounter {
 public:
  uint32_t Now() override { return now; }
  uint32_t now = 0;
};

// What the line drew last, read back from the file it was drawn to.
std::string LastDrawn(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string all;
  for (int c; (c = std::fgetc(file)) != EOF;) all += static_cast<char>(c);
  const size_t start = all.rfind('\r');
  std::string line = all.substr(start + 1);
  line.erase(line.find_last_not_of(" \n") + 1);
  return line;
}

}  // namespace

// A pause is no part of the pace: the time left after it is what it was before it.
TEST(ProgressLine, TimeLeftDoesNotGrowWhilePaused) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  SetTicks ticks;
  ProgressLine line(file, 10, ticks);
  ticks.now = 4000;
  line.Done(Epoch{0, nullptr, nullptr, 4});
  EXPECT_EQ(LastDrawn(file), "4/10 points 40%, 00:00:04 elapsed, 00:00:06 left");
  line.SetPaused(true);
  ticks.now = 60000;
  line.Redraw();
  EXPECT_EQ(LastDrawn(file), "4/10 points 40%, 00:01:00 elapsed, 00:00:06 left");
  line.SetPaused(false);
  ticks.now = 61000;
  line.Done(Epoch{0, nullptr, nullptr, 5});
  EXPECT_EQ(LastDrawn(file), "5/10 points 50%, 00:01:01 elapsed, 00:00:05 left");
  std::fclose(file);
}
