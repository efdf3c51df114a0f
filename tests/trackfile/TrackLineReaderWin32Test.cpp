/*
 * Checks how the reader shares its file on Windows, with separate CreateFileA handles acting as
 * the other programs. A FileHandle tests false when its open was refused, which is what the
 * sharing checks rely on.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "platform/win32/HandleOwner.h"
#include "tests/support/TempFiles.h"
#include "trackfile/TrackLineReader.h"

namespace {

// Another program's handle on the file.
FileHandle OpenAsAnotherProgram(const std::string& path, DWORD access, DWORD share) {
  return FileHandle(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr));
}

}  // namespace

TEST(TrackLineReaderWin32, OpenFailsWhileAnotherProgramWrites) {
  TempFile file("a\r\n");
  // Has to stay open during the reader's attempt. It shares reading and writing itself, so the
  // refusal, sharing violation 32, comes from the reader not tolerating a writer.
  const FileHandle writer =
      OpenAsAnotherProgram(file.Path(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer);
  TrackLineReader reader;
  try {
    reader.Open(file.Path());
    ADD_FAILURE() << "opened";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.ErrorCode(), 32);
    EXPECT_EQ(e.Message(), "I/O error 32");
  }
}

TEST(TrackLineReaderWin32, OthersMayReadAlongButWriteOnlyOnceClosed) {
  TempFile file("a\r\n");
  const DWORD shareAll = FILE_SHARE_READ | FILE_SHARE_WRITE;
  const FileHandle otherReader = OpenAsAnotherProgram(file.Path(), GENERIC_READ, shareAll);
  ASSERT_TRUE(otherReader);
  {
    // Leaving the block destroys the reader without a Close, and that alone must release the file
    // for the writer below.
    TrackLineReader reader;
    reader.Open(file.Path());
    EXPECT_EQ(reader.ReadLine(), "a");
    EXPECT_FALSE(OpenAsAnotherProgram(file.Path(), GENERIC_WRITE, shareAll));
  }
  EXPECT_TRUE(OpenAsAnotherProgram(file.Path(), GENERIC_WRITE, shareAll));
}
