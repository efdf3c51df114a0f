#include "ui/Settings.h"

#include <gtest/gtest.h>

#include "platform/ui/Screen.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/Unit1.h"

namespace {

TEST(SettingsDirectory, IsTheExecutablesDirectoryWithoutATrailingBackslash) {
  struct Case {
    const char* exePath;
    const char* directory;
  } cases[] = {
      {"C:\\Tools\\Trailcast.exe", "C:\\Tools"},
      {"C:\\Trailcast.exe", "C:"},
      {"C:Trailcast.exe", "C:"},
      {"\\\\server\\share\\Trailcast.exe", "\\\\server\\share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exePath);
    EXPECT_EQ(SettingsDirectoryOf(c.exePath), c.directory);
  }
  SetSettingsDirectoryOverride("");
  SetSettingsLocation("C:\\Trailcast.exe");
  EXPECT_EQ(SettingsPath(), "C:\\Trailcast.ini");
}

// One use of the program: the main window created (reading the settings) and freed again
// (writing them), with its settings in a folder of the test's own.
class ProgramUse {
 public:
  explicit ProgramUse(const std::string& settingsDirectory) {
    SetSettingsDirectoryOverride(settingsDirectory);
    app_->CreateForm(Form1, map_);
  }
  ~ProgramUse() { SetSettingsDirectoryOverride(""); }

  void End() { app_->DestroyComponents(); }
  std::vector<std::string> Boxes() const { return boxes_.Texts(); }

 private:
  MessageBoxRecorder boxes_;
  RecordingMap map_;
  ApplicationScope app_;
};

TEST(Settings, AreReadAtStartAndWrittenAtEndKeepingEverythingElse) {
  const std::string w = std::to_string(ScreenWidth()), h = std::to_string(ScreenHeight());
  const std::string bad = "'' is not a valid integer value.";
  struct Case {
    std::string file;  // the settings file before the start; empty: none
    int left, top;
    std::string delay;
    std::vector<std::string> boxes;
  } cases[] = {
      {"", 100, 100, "500", {}},
      {"[System]\r\nLeft=-20\r\nTop=-1\r\nDelay=10\r\n", 0, 0, "10", {}},
      {"[System]\r\nLeft=" + w + "\r\nTop=" + h + "\r\n", ScreenWidth(), ScreenHeight(), "500", {}},
      {"[System]\r\nLeft=1" + w + "\r\nTop=1" + h + "\r\n", 100, 100, "500", {}},
      {"[System]\r\nLeft=$20\r\nTop= 30\r\nDelay=\r\n", 32, 30, "", {}},
      {"[System]\r\nDelay=abc\r\n", 100, 100, "abc", {}},
      {"[System]\r\nLeft=\r\nTop=5\r\nDelay=10\r\n", 295, 261, "500", {bad}},
      {"[System]\r\nLeft=7\r\nTop=x\r\nDelay=10\r\n",
       295,
       261,
       "500",
       {"'x' is not a valid integer value."}},
      {"[Other]\r\nLeft=1\r\n[System]\r\nOwn=mine\r\nTop=7\r\n", 100, 7, "500", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TempDir dir;
    const std::string ini = dir.File("Trailcast.ini");
    if (!c.file.empty()) WriteFileBytes(ini, c.file);
    ProgramUse use(dir.Path());
    EXPECT_EQ(SettingsPath(), ini);
    EXPECT_EQ(Form1->Left(), c.left);
    EXPECT_EQ(Form1->Top(), c.top);
    EXPECT_EQ(Form1->cDelay->Text(), c.delay);
    EXPECT_EQ(use.Boxes(), c.boxes);
    Form1->SetLeft(c.left - 30);
    Form1->cDelay->SetText("77");
    use.End();

    // What the program wrote reads back as it was, and what it does not own stays.
    EXPECT_EQ(ReadSetting("System", "Left", "absent"), std::to_string(c.left - 30));
    EXPECT_EQ(ReadSetting("System", "Top", "absent"), std::to_string(c.top));
    EXPECT_EQ(ReadSetting("System", "Delay", "absent"), "77");
    if (c.file.find("Own=mine") != std::string::npos) {
      EXPECT_EQ(ReadSetting("System", "Own", "absent"), "mine");
      EXPECT_EQ(ReadSetting("Other", "Left", "absent"), "1");
    }
  }
}

TEST(Settings, ANewFileHoldsLeftTopAndDelayInThatOrder) {
  TempDir dir;
  ProgramUse(dir.Path()).End();
  EXPECT_EQ(ReadFileBytes(dir.File("Trailcast.ini")),
            "[System]\r\nLeft=100\r\nTop=100\r\nDelay=500\r\n");
}

TEST(Settings, AnUnwritableDirectoryIsReportedOnceAndTheProgramStillEnds) {
  TempDir dir;
  const std::string missing = dir.File("gone");
  ProgramUse use(missing);
  use.End();
  EXPECT_EQ(use.Boxes(),
            std::vector<std::string>{"Unable to write to " + missing + "\\Trailcast.ini."});
  EXPECT_EQ(Form1, nullptr);
}

}  // namespace
