/*
 * Starts real child processes, mostly the support_echo helper, to check the argument passing, the
 * collected output, the exit codes and the time limit. RunProcess covers a whole run in one call;
 * the last test drives a ChildProcess by hand.
 */
#include "tests/support/Process.h"

#include <gtest/gtest.h>

#include "tests/support/Paths.h"

namespace {

// On Windows the helper's text-mode output turns each \n into \r\n; dropping the \r lets one
// expectation serve every system.
std::string WithoutCarriageReturns(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Every argument reaches the program as it was given: no shell, no quoting lost on the way.
TEST(RunProcess, HandsOverEveryArgumentAndCollectsWhatTheProgramWrote) {
  // Covers what a shell would expand or split ($HOME, *, ;, |, >) and what Windows quoting must
  // escape: an empty argument, a trailing backslash after a space, backslashes before a quote.
  const std::vector<std::string> awkward = {"plain",        "",         "two words", "say \"hi\"",
                                            "C:\\my dir\\", "a\\\\\"b", "$HOME",     "*",
                                            "a;b|c>d",      "100%",     "'single'"};
  std::vector<std::string> arguments = awkward;
  arguments.push_back("exit=3");
  ProcessResult r = RunProcess(OurProgram("support_echo"), arguments, {.input = "from stdin\n"});
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 3);
  std::string expected;
  // Loops over arguments rather than awkward because the helper prints exit=3 as well.
  for (const std::string& argument : arguments) expected += argument + "\n";
  EXPECT_EQ(WithoutCarriageReturns(r.out), expected);
  EXPECT_EQ(WithoutCarriageReturns(r.err), "from stdin\n");
}

TEST(RunProcess, SaysWhenTheProgramDidNotStart) {
  ProcessResult r = RunProcess(OurProgram("no-such-program"), {});
  EXPECT_EQ(r.exitCode, -1);
  EXPECT_FALSE(r.timedOut);
}

TEST(RunProcess, EndsAProgramThatTakesLongerThanTheLimit) {
  // The helper would sleep for 30 seconds, so the 200 ms limit is sure to strike first; the exit
  // code then keeps its default of -1.
  ProcessResult r = RunProcess(OurProgram("support_echo"), {"sleep=30000"},
                               {.input = "", .limit = std::chrono::milliseconds(200)});
  EXPECT_TRUE(r.timedOut);
  EXPECT_EQ(r.exitCode, -1);
}

TEST(ChildProcess, RunsUntilItIsEnded) {
  ChildProcess child(OurProgram("support_echo"), {"sleep=30000"});
  ASSERT_TRUE(child.Started());
  EXPECT_NE(child.Id(), 0u);
  EXPECT_TRUE(child.Running());
  // A wait that runs out only reports nothing; the child goes on running until Kill.
  EXPECT_EQ(child.Wait(std::chrono::milliseconds(50)), std::nullopt);
  child.Kill();
  EXPECT_FALSE(child.Running());
}

}  // namespace
