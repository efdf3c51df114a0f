// Track files given to the window otherwise than by its dialog: dropped on it from the shell, or
// named on the program's command line.
#include <windows.h>

#include <shellapi.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/Paths.h"
#include "tests/support/Process.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/WindowDriving.h"
#include "ui/GivenFiles.h"
#include "ui/Settings.h"
#include "ui/Unit1.h"

namespace {

// A drop as the shell hands it to the window's process: a DROPFILES block in movable global
// memory, the names wide, each ended by a NUL and the list by one more. The window releases it.
HDROP MakeDrop(const std::vector<std::string>& names) {
  std::wstring list;
  for (const std::string& name : names) {
    const int size = MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, name.c_str(), -1, wide.data(), size);
    list += wide;  // with its NUL
  }
  list.push_back(L'\0');
  HGLOBAL memory =
      GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  std::copy(list.begin(), list.end(), reinterpret_cast<wchar_t*>(drop + 1));
  GlobalUnlock(memory);
  return static_cast<HDROP>(memory);
}

void Drop(const std::vector<std::string>& names) {
  SendMessageA(Form1->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0);
}

class GivenFiles : public testing::Test {
 protected:
  GivenFiles() {
    std::filesystem::create_directory(tracks_);
    WriteFileBytes(walk_, TrackText(3));
    WriteFileBytes(ride_, TrackText(2));
    SetSettingsDirectoryOverride(settings_.Path());
    app_->CreateForm(Form1, map_);
  }
  ~GivenFiles() override { SetSettingsDirectoryOverride(""); }

  std::string Buttons() const {
    std::string b;
    for (TBitBtn* button : {Form1->bSelect, Form1->bStart, Form1->bStop, Form1->bCancel})
      b += button->Enabled() ? 'x' : '.';
    return b;
  }

  TempDir settings_;
  const std::string tracks_ = settings_.File("My Tracks");
  const std::string walk_ = tracks_ + "\\walk one.plt";
  const std::string ride_ = tracks_ + "\\ride.plt";
  MessageBoxRecorder boxes_;
  RecordingMap map_;
  ApplicationScope app_;
};

TEST_F(GivenFiles, ADroppedFileIsSelectedAsSelectFileSelectsItAndStartReplaysIt) {
  EXPECT_TRUE(GetWindowLongA(Form1->Handle(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  Form1->cFname->SetText("typed.plt");
  Drop({walk_});
  EXPECT_EQ(Form1->cFname->Text(), walk_);
  EXPECT_TRUE(boxes_.boxes.empty());
  EXPECT_EQ(Buttons(), "xx..");

  Form1->cDelay->SetText("0");
  Click(Form1->bStart);
  EXPECT_EQ(map_.SentenceTexts().size(), 4u);
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}

TEST_F(GivenFiles, TheFirstOfSeveralIsTakenAndAFileThatDoesNotOpenChangesNothing) {
  struct Case {
    std::vector<std::string> dropped;
    std::string selected;  // in cFname afterwards
    std::vector<std::string> boxes;
  } cases[] = {
      {{ride_, walk_}, ride_, {kOneFileAtATime}},
      {{walk_, ride_, settings_.File("x.gpx")}, walk_, {kOneFileAtATime}},
      // The replay's own words for a file it cannot open, in the error box.
      {{tracks_ + "\\gone.plt"}, walk_, {"File not found."}},
      {{tracks_ + "\\gone.plt", ride_}, walk_, {"File not found."}},
      {{tracks_}, walk_, {"File access denied."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dropped.front() + " and " + std::to_string(c.dropped.size() - 1) + " more");
    Form1->cFname->SetText(walk_);
    boxes_.boxes.clear();
    Drop(c.dropped);
    EXPECT_EQ(Form1->cFname->Text(), c.selected);
    EXPECT_EQ(boxes_.Texts(), c.boxes);
    EXPECT_EQ(Buttons(), "xx..");
  }
}

TEST_F(GivenFiles, ADropWhileAReplayRunsIsRefusedAndTheReplayGoesOn) {
  Form1->cFname->SetText(walk_);
  Form1->cDelay->SetText("0");
  map_.onSentence = [&](size_t number, const std::string&) {
    if (number == 1) Drop({ride_});
  };
  Click(Form1->bStart);
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{kDropWhileReplaying});
  EXPECT_EQ(map_.SentenceTexts().size(), 4u);
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
  EXPECT_EQ(Form1->cFname->Text(), walk_);

  // Ended: Select File waits for Cancel, and so does a drop.
  boxes_.boxes.clear();
  Drop({ride_});
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{kDropWhileReplaying});
  Click(Form1->bCancel);
  Drop({ride_});
  EXPECT_EQ(Form1->cFname->Text(), ride_);
}

TEST_F(GivenFiles, ADropLeavesTheSettingsFileAsSelectFileDoes) {
  Drop({walk_});
  app_->DestroyComponents();
  EXPECT_EQ(ReadFileBytes(settings_.File("Trailcast.ini")),
            "[System]\r\nLeft=100\r\nTop=100\r\nDelay=500\r\n");
}

TEST(CommandLineFiles, AreTheArgumentsAfterTheProgramsName) {
  struct Case {
    const wchar_t* line;
    std::vector<std::string> files;
  } cases[] = {
      {L"Trailcast.exe", {}},
      {L"\"C:\\Program Files\\Trailcast\\Trailcast.exe\"", {}},
      {L"\"C:\\Program Files\\Trailcast\\Trailcast.exe\" \"C:\\My Tracks\\walk one.plt\"",
       {"C:\\My Tracks\\walk one.plt"}},
      {L"Trailcast.exe C:\\tracks\\ride.plt", {"C:\\tracks\\ride.plt"}},
      {L"Trailcast.exe ride.plt \"walk one.gpx\"", {"ride.plt", "walk one.gpx"}},
      {L"Trailcast.exe \"\" \"  \"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CommandLineFiles(c.line), c.files);
  }
}

TEST(FullPathOf, ResolvesANameAgainstTheCurrentDirectory) {
  char current[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, current);
  std::string expected = current;
  if (expected.back() != '\\') expected += '\\';
  EXPECT_EQ(FullPathOf("walk one.plt"), expected + "walk one.plt");
  EXPECT_EQ(FullPathOf("C:\\My Tracks\\walk one.plt"), "C:\\My Tracks\\walk one.plt");
}

// The window's top-level window in process `id`, once it shows.
HWND WindowOfProcess(unsigned long id) {
  struct Search {
    unsigned long id;
    HWND found;
  } search{id, nullptr};
  for (int i = 0; i < 600 && !search.found; ++i) {
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
          auto* s = reinterpret_cast<Search*>(data);
          DWORD owner = 0;
          GetWindowThreadProcessId(window, &owner);
          if (owner != s->id || !IsWindowVisible(window)) return TRUE;
          char caption[128] = {};
          GetWindowTextA(window, caption, sizeof caption);
          if (std::string(caption).rfind("Aquilmap - Track File to Moving Map", 0) != 0)
            return TRUE;
          s->found = window;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    if (!search.found) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return search.found;
}

// The text of the window's first edit box, the track file's name.
std::string FileNameBoxOf(HWND window) {
  HWND edit = FindWindowExA(window, nullptr, "Edit", nullptr);
  char text[512] = {};
  SendMessageTimeoutA(edit, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text), SMTO_BLOCK,
                      10000, nullptr);
  return text;
}

// Trailcast.exe itself, copied with the moving map's library into a folder of its own (its
// settings file lies beside it), started as Explorer's Open with starts it: the path quoted, with
// blanks in it.
TEST(TrailcastExe, StartsWithTheFileOnItsCommandLineSelectedAndTheSettingsAsWithout) {
  TempDir base;
  const std::string dir = base.File("Trail cast");
  std::filesystem::create_directory(dir);
  const std::string exe = dir + "\\Trailcast.exe";
  ASSERT_TRUE(CopyFileA(OurProgram("Trailcast").c_str(), exe.c_str(), FALSE));
  const std::string library = BesideThisProgram("aqmapi.dll");
  ASSERT_TRUE(CopyFileA(library.c_str(), (dir + "\\aqmapi.dll").c_str(), FALSE)) << library;
  const std::string track = base.File("My Tracks");
  std::filesystem::create_directory(track);
  const std::string file = track + "\\walk one.plt";
  WriteFileBytes(file, TrackText(2));

  std::string settings[2];
  for (int withFile = 0; withFile < 2; ++withFile) {
    SCOPED_TRACE(withFile ? "with the file" : "without");
    std::filesystem::remove(dir + "\\Trailcast.ini");
    ChildProcess program(exe,
                         withFile ? std::vector<std::string>{file} : std::vector<std::string>{});
    ASSERT_TRUE(program.Started());
    HWND window = WindowOfProcess(program.Id());
    ASSERT_NE(window, nullptr);
    // The window shows before it takes the file: a message about the file has it behind.
    std::string shown = FileNameBoxOf(window);
    for (int i = 0; i < 100 && withFile && shown.empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      shown = FileNameBoxOf(window);
    }
    EXPECT_EQ(shown, withFile ? file : "");
    PostMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.Wait(std::chrono::seconds(30)), std::optional<int>(0));
    settings[withFile] = ReadFileBytes(dir + "\\Trailcast.ini");
  }
  EXPECT_EQ(settings[1], settings[0]);
  EXPECT_EQ(settings[0].rfind("[System]\r\nLeft=", 0), 0u) << settings[0];
}

// A file named on the command line that does not open: the error a replay would show, and the
// window starts as without it.
TEST_F(GivenFiles, AMissingFileOnTheCommandLineIsReportedAndTheWindowStartsAsUsual) {
  const std::wstring line =
      L"Trailcast.exe \"" + std::filesystem::path(tracks_).wstring() + L"\\gone one.plt\"";
  RunGuarded([&] { Form1->SelectGivenFiles(CommandLineFiles(line.c_str())); });
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"File not found."});
  EXPECT_EQ(Form1->cFname->Text(), "");
  EXPECT_EQ(Buttons(), "xx..");
}

}  // namespace
