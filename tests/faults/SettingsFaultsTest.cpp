// The settings file when it holds garbage or cannot be written: the program starts and ends
// all the same, and says what went wrong in its error box.
#include <gtest/gtest.h>

#include "tests/faults/FaultSupport.h"
#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "ui/Settings.h"
#include "ui/Unit1.h"

namespace {

// One use of the program with its settings in `directory`: the main window created (reading
// them), `during` run on it, the window freed (writing them). Answers the error boxes shown.
std::vector<std::string> UseProgram(const std::string& directory,
                                    const std::function<void()>& during) {
  MessageBoxRecorder boxes;
  RecordingMap map;
  SetSettingsDirectoryOverride(directory);
  {
    ApplicationScope app;
    app->CreateForm(Form1, map);
    during();
    app->DestroyComponents();
    EXPECT_EQ(Form1, nullptr);
  }
  SetSettingsDirectoryOverride("");
  return boxes.Texts();
}

TEST(SettingsFaults, AFileOthersKeepFromWritingIsReadAndTheFailedSaveReportedOnce) {
  const std::string saved = "[System]\r\nLeft=10\r\nTop=20\r\nDelay=30\r\n";
  struct Case {
    const char* what;
    bool readOnly;  // else another program keeps it open, sharing only reading
  } cases[] = {{"kept open by another program", false}, {"read-only", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string ini = dir.File("Trailcast.ini");
    WriteFileBytes(ini, saved);
    KernelHandle reader;
    if (c.readOnly) {
      ASSERT_TRUE(SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_READONLY));
    } else {
      reader = OpenAsAnotherProgram(ini, GENERIC_READ, FILE_SHARE_READ);
      ASSERT_NE(reader.Get(), nullptr);
    }
    // Wine lets root write a read-only file, as Linux does; anyone else it refuses.
    const bool refused =
        !OpenAsAnotherProgram(ini, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE).Get();
    EXPECT_TRUE(refused || c.readOnly);

    std::vector<std::string> boxes = UseProgram(dir.Path(), [] {
      EXPECT_EQ(Form1->Left(), 10);
      EXPECT_EQ(Form1->Top(), 20);
      EXPECT_EQ(Form1->cDelay->Text(), "30");
      Form1->SetLeft(40);  // something to save
    });
    if (refused) {
      // The first write failed, and none was tried after it.
      EXPECT_EQ(boxes, std::vector<std::string>{"Unable to write to " + ini + "."});
      EXPECT_EQ(ReadFileBytes(ini), saved);
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{});
      EXPECT_EQ(ReadFileBytes(ini), "[System]\r\nLeft=40\r\nTop=20\r\nDelay=30\r\n");
    }
    SetFileAttributesA(ini.c_str(), FILE_ATTRIBUTE_NORMAL);  // so that the folder goes
  }
}

TEST(SettingsFaults, GarbageGivesTheDefaultsOrTheConversionErrorAndIsWrittenOver) {
  const std::string longDelay(3000, '7');
  struct Case {
    const char* what;
    std::string bytes;
    int left, top;
    std::string delay;
    std::vector<std::string> boxes;
  } cases[] = {
      {"binary bytes",
       std::string("\x00\x01\xfe\x1a\r\x0b=\x7f\x90\r\n\x00]=", 14),
       100,
       100,
       "500",
       {}},
      {"bytes that read as a UTF-16 file",
       std::string("\xff\xfe\x00\xd8=\x00\r", 7),
       100,
       100,
       "500",
       {}},
      {"bytes that are no number",
       "[System]\r\nLeft=\x80\xff\x01\r\nTop=5\r\n",
       295,
       261,
       "500",
       {"'\x80\xff\x01' is not a valid integer value."}},
      {"a number beyond 32 bits",
       "[System]\r\nLeft=1\r\nTop=99999999999\r\n",
       295,
       261,
       "500",
       {"'99999999999' is not a valid integer value."}},
      {"a delay longer than any buffer",
       "[System]\r\nDelay=" + longDelay + "\r\n",
       100,
       100,
       longDelay,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.File("Trailcast.ini"), c.bytes);
    std::vector<std::string> boxes = UseProgram(dir.Path(), [&] {
      EXPECT_EQ(Form1->Left(), c.left);
      EXPECT_EQ(Form1->Top(), c.top);
      EXPECT_EQ(Form1->cDelay->Text(), c.delay);
    });
    EXPECT_EQ(boxes, c.boxes);

    // Saved over the garbage, the settings read back as the window had them.
    EXPECT_EQ(ReadSetting("System", "Left", "absent"), std::to_string(c.left));
    EXPECT_EQ(ReadSetting("System", "Top", "absent"), std::to_string(c.top));
    EXPECT_EQ(ReadSetting("System", "Delay", "absent"), c.delay);
  }
}

}  // namespace
