/*
 * Checks that temporary files and folders hold exact bytes while their owners live, and vanish
 * with them.
 */
#include "tests/support/TempFiles.h"

#include <gtest/gtest.h>

#include "tests/support/FileBytes.h"

namespace {

TEST(TempFiles, HoldWhatWasWrittenAndAreGoneAfterwards) {
  std::string filePath, dirPath;
  {
    // \r\n and 0x1A are bytes that Windows text mode would alter or take as the end of the file.
    TempFile file("a\r\nb\x1a");
    TempDir dir;
    filePath = file.Path();
    dirPath = dir.Path();
    EXPECT_EQ(ReadFileBytes(file.Path()), "a\r\nb\x1a");
    WriteFileBytes(dir.File("inner.txt"), "x\n");
    EXPECT_EQ(ReadFileBytes(dir.File("inner.txt")), "x\n");
    EXPECT_NE(UniqueTempPath(), UniqueTempPath());
  }
  // Both owners were destroyed at the end of the block; the folder went although inner.txt was
  // still in it.
  EXPECT_FALSE(std::filesystem::exists(filePath));
  EXPECT_FALSE(std::filesystem::exists(dirPath));
}

}  // namespace
