/*
 * Checks how the track reader shares its file with other handles on Windows. Each test opens a
 * second handle straight through CreateFileA, so a refusal shows either as the reader's exception
 * or as a handle that is not open.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "platform/Exceptions.h"
#include "replay/TrackLineReader.h"
#include "tests/support/TempFiles.h"

namespace {

// Another program's handle on the file.
class OtherProgramHandle {
 public:
  OtherProgramHandle(const std::string& path, DWORD access, DWORD share)
      : handle_(CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}
  ~OtherProgramHandle() {
    if (IsOpen()) CloseHandle(handle_);
  }
  OtherProgramHandle(const OtherProgramHandle&) = delete;
  OtherProgramHandle& operator=(const OtherProgramHandle&) = delete;
  bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace

TEST(TrackLineReaderWin32, OpenFailsWhileAnotherProgramWrites) {
  TempFile file("a\r\n");
  // This handle shares both reading and writing, so the refusal comes from the reader's side: its
  // open does not put up with a handle that may write. 32 is the Windows sharing violation.
  OtherProgramHandle writer(file.Path(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE);
  ASSERT_TRUE(writer.IsOpen());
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
  OtherProgramHandle otherReader(file.Path(), GENERIC_READ, shareAll);
  ASSERT_TRUE(otherReader.IsOpen());
  {
    TrackLineReader reader;
    reader.Open(file.Path());
    EXPECT_EQ(reader.ReadLine(), "a");
    // The temporary handle closes at the end of the statement.
    EXPECT_FALSE(OtherProgramHandle(file.Path(), GENERIC_WRITE, shareAll).IsOpen());
  }
  EXPECT_TRUE(OtherProgramHandle(file.Path(), GENERIC_WRITE, shareAll).IsOpen());
}
