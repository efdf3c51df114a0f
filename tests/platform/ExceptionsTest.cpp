/*
 * Checks the fixed message texts of the exceptions, and that EInOutError picks its message by
 * error number and keeps that number.
 */
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

TEST(EInOutError, MessageFollowsErrorNumber) {
  struct Case {
    int code;
    const char* message;
  };
  // Numbers without a text of their own, here 32 and -1, get the general message with the number
  // in it.
  const Case cases[] = {{2, "File not found"},
                        {3, "Invalid filename"},
                        {4, "Too many open files"},
                        {5, "File access denied"},
                        {100, "Read beyond end of file"},
                        {101, "Disk full"},
                        {106, "Invalid numeric input"},
                        {32, "I/O error 32"},
                        {-1, "I/O error -1"}};
  for (const Case& c : cases) {
    EInOutError e(c.code);
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_EQ(e.ErrorCode(), c.code);
  }
}

TEST(EMathError, Messages) {
  EXPECT_EQ(EInvalidOp().Message(), "Invalid floating point operation");
  EXPECT_EQ(EOverflow().Message(), "Floating point overflow");
}
