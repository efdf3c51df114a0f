#include "ui/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "forms/OpenDialog.h"
#include "forms/Screen.h"
#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/LoopbackSocket.h"
#include "ui/ReplayMenu.h"
#include "ui/Unit1.h"

namespace {

// A file in a drive's root gives the bare drive: "C:\Trailcast.exe" becomes "C:", and joining it
// with a backslash yields "C:\Trailcast.ini" without a doubled one. The drive-relative
// "C:Trailcast.exe" gives "C:" as well.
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
  // The override outlives a test, so it is emptied before the path is expected to follow the
  // executable's.
  SetSettingsDirectoryOverride("");
  SetSettingsLocation("C:\\Trailcast.exe");
  EXPECT_EQ(SettingsPath(), "C:\\Trailcast.ini");
}

// One use of the program: the main window created (reading the settings) and freed again
// (writing them), with its settings in a folder of the test's own.
class ProgramUse {
 public:
  // The override has to come before CreateForm, since the form reads its settings while it is
  // created.
  explicit ProgramUse(const std::string& settingsDirectory) {
    SetSettingsDirectoryOverride(settingsDirectory);
    app_->CreateForm(Form1, map_);
  }
  ~ProgramUse() { SetSettingsDirectoryOverride(""); }

  // Frees the form, which writes the settings, while this object and its box recorder live on.
  // Boxes() can therefore still be asked afterwards, which the test of the unwritable directory
  // needs.
  void End() { app_->DestroyComponents(); }
  std::vector<std::string> Boxes() const { return boxes_.Texts(); }

 private:
  // The order of these members matters: app_ is declared last and so destroyed first, which leaves
  // the map and the box recorder alive until the application object and its form are gone.
  MessageBoxRecorder boxes_;
  RecordingMap map_;
  ApplicationScope app_;
};

// A negative position becomes 0, one equal to the screen's size is kept, and a larger one falls
// back to 100: on a screen 1920 wide, Left=11920 gives 100. "$20" reads as hexadecimal 32, and a
// leading blank is accepted. Delay is taken as text, so "abc" and an empty value stay as they are.
// If Left or Top is no number, one box appears and none of the three values comes from the file:
// Left=7 with Top=x leaves 295, 261 and 500.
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
    // Moves the window so that the value written differs from the one read. A start at 0 ends at
    // -30, which shows that the limits applied on reading are not applied on writing.
    Form1->SetLeft(c.left - 30);
    Form1->cDelay->SetText("77");
    use.End();

    // What the program wrote reads back as it was, and what it does not own stays.
    EXPECT_EQ(ReadSetting("System", "Left", "absent"), std::to_string(c.left - 30));
    // Top was not touched here, so this is the value as corrected at the start: Top=-1 in the file
    // comes back as 0, and Top=x as 261.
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

// Keys already in the section keep their places, and missing ones are added after them in the
// order Speed, Sentences, TcpServer, TcpPort, TcpAddress, Loop. With Speed, TcpPort and Loop
// present, the end is Sentences, TcpServer, TcpAddress. Values that make no sense are replaced
// without a box. Reading is stricter than for Left: "$A" is not taken as speed 10 but gives 0, and
// "standard" in lower case gives Map. Port 10111 comes with TcpServer=0, because a valid port
// without that key asks for the server.
TEST(ReplaySettings, AreReadWithDefaultsForWhatMakesNoSenseAndWrittenBackWhole) {
  const std::string system = "[System]\r\nLeft=100\r\nTop=100\r\nDelay=500\r\n";
  struct Case {
    std::string replay;  // the section's keys before the start
    int speed;
    bool standard, loop;
    std::string written;  // the section at the end
  } cases[] = {
      {"Speed=10\r\nSentences=Standard\r\nLoop=1\r\n", 10, true, true,
       "[Replay]\r\nSpeed=10\r\nSentences=Standard\r\nLoop=1\r\nTcpServer=0\r\n"
       "TcpPort=10110\r\nTcpAddress=127.0.0.1\r\n"},
      {"Speed=60\r\n", 60, false, false,
       "[Replay]\r\nSpeed=60\r\nSentences=Map\r\nTcpServer=0\r\nTcpPort=10110\r\n"
       "TcpAddress=127.0.0.1\r\nLoop=0\r\n"},
      {"Speed=3\r\nSentences=standard\r\nTcpPort=x\r\nTcpAddress=\r\nLoop=yes\r\n", 0, false, false,
       "[Replay]\r\nSpeed=0\r\nSentences=Map\r\nTcpPort=10110\r\nTcpAddress=127.0.0.1\r\n"
       "Loop=0\r\nTcpServer=0\r\n"},
      {"Speed=-10\r\nTcpPort=70000\r\nLoop=2\r\n", 0, false, false,
       "[Replay]\r\nSpeed=0\r\nTcpPort=10110\r\nLoop=0\r\nSentences=Map\r\n"
       "TcpServer=0\r\nTcpAddress=127.0.0.1\r\n"},
      {"Speed=$A\r\nTcpPort= 0\r\n", 0, false, false,
       "[Replay]\r\nSpeed=0\r\nTcpPort=10110\r\nSentences=Map\r\nTcpServer=0\r\n"
       "TcpAddress=127.0.0.1\r\nLoop=0\r\n"},
      {"TcpServer=0\r\nTcpPort=10111\r\n", 0, false, false,
       "[Replay]\r\nTcpServer=0\r\nTcpPort=10111\r\nSpeed=0\r\nSentences=Map\r\n"
       "TcpAddress=127.0.0.1\r\nLoop=0\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.replay);
    TempDir dir;
    const std::string ini = dir.File("Trailcast.ini");
    WriteFileBytes(ini, system + "[Replay]\r\n" + c.replay);
    ProgramUse use(dir.Path());
    EXPECT_EQ(Form1->Options().speed, c.speed);
    EXPECT_EQ(Form1->Options().standardSentences, c.standard);
    EXPECT_FALSE(Form1->Options().tcpServer);
    EXPECT_EQ(Form1->Options().loop, c.loop);
    // The delay box can be used just when the speed is 0.
    EXPECT_EQ(Form1->cDelay->Enabled(), c.speed == 0);
    EXPECT_EQ(use.Boxes(), std::vector<std::string>{});
    use.End();
    EXPECT_EQ(ReadFileBytes(ini), system + c.written);
  }
}

// Routes and smooth motion have keys of their own, written only once used or stored: a file from
// before them keeps its contents (the cases above).
TEST(ReplaySettings, RoutesAndSmoothMotionAreKeptOnceUsed) {
  TempDir dir;
  const std::string ini = dir.File("Trailcast.ini");
  // Neither option has an on/off key of its own: a GroundSpeed other than 0 switches routes on and
  // gives their speed.
  WriteFileBytes(ini, "[Replay]\r\nGroundSpeed=12\r\nRate=1\r\n");
  {
    ProgramUse use(dir.Path());
    EXPECT_TRUE(Form1->Options().driveRoutes);
    EXPECT_EQ(Form1->Options().routeSpeed, 12);
    EXPECT_TRUE(Form1->Options().smoothMotion);
    char text[64] = {};
    GetMenuStringA(GetSystemMenu(Form1->Handle(), FALSE), kMenuDriveRoutes, text, sizeof text,
                   MF_BYCOMMAND);
    EXPECT_STREQ(text, "Drive routes at 12 kn");
    // Off, both; the speed is kept for the menu's text.
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuDriveRoutes, 0);
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuSmoothMotion, 0);
    EXPECT_FALSE(Form1->Options().driveRoutes);
    EXPECT_EQ(Form1->Options().routeSpeed, 12);
    EXPECT_FALSE(Form1->Options().smoothMotion);
    use.End();
  }
  // Both keys were in the file, so switching off writes 0 instead of removing them. The 12 knots
  // lasted in the window's options but are not in the file. ProgramUse has already cleared the
  // override here, so ReadSetting depends on the settings location outlasting it.
  EXPECT_EQ(ReadSetting("Replay", "GroundSpeed", "absent"), "0");
  EXPECT_EQ(ReadSetting("Replay", "Rate", "absent"), "0");

  TempDir fresh;
  {
    ProgramUse use(fresh.Path());
    // With no speed stored, switching routes on takes 10, as the GroundSpeed=10 below shows.
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuDriveRoutes, 0);
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuSmoothMotion, 0);
    use.End();
  }
  EXPECT_EQ(ReadFileBytes(fresh.File("Trailcast.ini")),
            "[System]\r\nLeft=100\r\nTop=100\r\nDelay=500\r\n[Replay]\r\nSpeed=0\r\n"
            "Sentences=Map\r\nTcpServer=0\r\nTcpPort=10110\r\nTcpAddress=127.0.0.1\r\nLoop=0\r\n"
            "GroundSpeed=10\r\nRate=1\r\n");
}

// The full cycle is a third value of Sentences, written only once chosen; it goes with the
// standard form: on, the standard form is on; the standard form off, the full cycle is off too.
TEST(ReplaySettings, FullReceiverSentencesAreAFormOfTheStandardOne) {
  const auto checked = [](UINT id) {
    return (GetMenuState(GetSystemMenu(Form1->Handle(), FALSE), id, MF_BYCOMMAND) & MF_CHECKED) !=
           0;
  };
  TempDir dir;
  const std::string ini = dir.File("Trailcast.ini");
  WriteFileBytes(ini, "[Replay]\r\nSentences=Full\r\n");
  {
    ProgramUse use(dir.Path());
    EXPECT_TRUE(Form1->Options().fullSentences);
    EXPECT_TRUE(Form1->Options().standardSentences);
    EXPECT_TRUE(checked(kMenuFullSentences));
    EXPECT_TRUE(checked(kMenuStandardSentences));
    // One command clears both options, so the file ends with Map and not with Standard.
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuStandardSentences, 0);
    EXPECT_FALSE(Form1->Options().fullSentences);
    EXPECT_FALSE(checked(kMenuFullSentences));
    use.End();
  }
  EXPECT_EQ(ReadSetting("Replay", "Sentences", "absent"), "Map");

  TempDir fresh;
  {
    ProgramUse use(fresh.Path());
    // The opposite direction: choosing the full cycle from the defaults brings the standard form
    // with it, and the single word Full stores both.
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuFullSentences, 0);
    EXPECT_TRUE(Form1->Options().standardSentences);
    EXPECT_TRUE(checked(kMenuStandardSentences));
    use.End();
  }
  EXPECT_EQ(ReadFileBytes(fresh.File("Trailcast.ini")),
            "[System]\r\nLeft=100\r\nTop=100\r\nDelay=500\r\n[Replay]\r\nSpeed=0\r\n"
            "Sentences=Full\r\nTcpServer=0\r\nTcpPort=10110\r\nTcpAddress=127.0.0.1\r\nLoop=0\r\n");
}

// The user's port outlives a server that is switched off or cannot start: the next start offers
// it again, and the server's state has a key of its own.
TEST(ReplaySettings, KeepTheTcpPortWhileTheServerIsOff) {
  // Held by pointer so that the port can be released in the middle of the test.
  auto holder = std::make_unique<LoopbackSocket>();
  const uint16_t busy = holder->Listen();
  TempDir dir;
  const std::string ini = dir.File("Trailcast.ini");
  const std::string port = std::to_string(busy);
  WriteFileBytes(ini, "[Replay]\r\nTcpPort=" + port + "\r\n");  // the form from before TcpServer
  {
    ProgramUse use(dir.Path());
    EXPECT_FALSE(Form1->Options().tcpServer);  // the port is held: the server cannot start
    // The one box comes from the failed attempt to start the server.
    EXPECT_EQ(use.Boxes().size(), 1u);
    use.End();
  }
  EXPECT_EQ(ReadSetting("Replay", "TcpServer", "absent"), "0");
  EXPECT_EQ(ReadSetting("Replay", "TcpPort", "absent"), port);
  {
    ProgramUse use(dir.Path());
    EXPECT_FALSE(Form1->Options().tcpServer);
    EXPECT_EQ(Form1->Options().tcpPort, busy);
    // The port is still held, yet no box appears: the TcpServer=0 written by the first use keeps
    // this start from trying the server.
    EXPECT_EQ(use.Boxes(), std::vector<std::string>{});
    use.End();
  }
  // The port has to be free before the menu command below, or the server could not listen on it.
  holder.reset();
  {
    // Switched on, it serves the kept port; switched off, the port stays.
    ProgramUse use(dir.Path());
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuTcpServer, 0);
    EXPECT_TRUE(Form1->Options().tcpServer);
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuTcpServer, 0);
    EXPECT_FALSE(Form1->Options().tcpServer);
    EXPECT_EQ(use.Boxes(), std::vector<std::string>{});
    use.End();
  }
  EXPECT_EQ(ReadSetting("Replay", "TcpServer", "absent"), "0");
  EXPECT_EQ(ReadSetting("Replay", "TcpPort", "absent"), port);
}

TEST(ReplaySettings, AreWrittenOnlyOnceAnOptionDiffersFromItsDefault) {
  TempDir dir;
  {
    ProgramUse use(dir.Path());
    // Loop goes on and off again, so every option is back at its default when the window ends, and
    // no [Replay] section is written.
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuLoop, 0);
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuLoop, 0);
    use.End();
  }
  EXPECT_EQ(ReadFileBytes(dir.File("Trailcast.ini")),
            "[System]\r\nLeft=100\r\nTop=100\r\nDelay=500\r\n");
  {
    ProgramUse use(dir.Path());
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, SpeedMenuId(5), 0);
    use.End();
  }
  EXPECT_EQ(ReadSetting("Replay", "Speed", "absent"), "5");
  // A start and end with nothing changed must keep the stored speed.
  ProgramUse(dir.Path()).End();
  EXPECT_EQ(ReadSetting("Replay", "Speed", "absent"), "5");
}

// The other vessels' files are one key of paths joined by '|', read back at the start and written
// back as they are; once stored, the key stays (empty: none), as GroundSpeed does.
TEST(ReplaySettings, OtherVesselsTracksAreOneKeyOfPathsJoinedByABar) {
  const std::string system = "[System]\r\nLeft=100\r\nTop=100\r\nDelay=500\r\n";
  const std::string rest =
      "Speed=0\r\nSentences=Map\r\nTcpServer=0\r\nTcpPort=10110\r\nTcpAddress=127.0.0.1\r\n"
      "Loop=0\r\n";
  struct Case {
    std::string stored;  // the key's value
    std::vector<std::string> tracks;
    std::string item;     // the menu item's text
    std::string written;  // the key's value at the end
  } cases[] = {
      {"C:\\Tracks\\ferry.gpx|D:\\My Tracks\\ride one.plt",
       {"C:\\Tracks\\ferry.gpx", "D:\\My Tracks\\ride one.plt"},
       "Other vessels' tracks (2)...",
       "C:\\Tracks\\ferry.gpx|D:\\My Tracks\\ride one.plt"},
      {"C:\\a.plt", {"C:\\a.plt"}, "Other vessels' tracks (1)...", "C:\\a.plt"},
      // Hand-edited: empty pieces are no file.
      {"|C:\\a.plt||C:\\b.kml|",
       {"C:\\a.plt", "C:\\b.kml"},
       "Other vessels' tracks (2)...",
       "C:\\a.plt|C:\\b.kml"},
      {"", {}, "Other vessels' tracks...", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    TempDir dir;
    const std::string ini = dir.File("Trailcast.ini");
    WriteFileBytes(ini, system + "[Replay]\r\nAisTracks=" + c.stored + "\r\n");
    ProgramUse use(dir.Path());
    EXPECT_EQ(Form1->Options().aisTracks, c.tracks);
    char text[128] = {};
    HMENU menu = GetSystemMenu(Form1->Handle(), FALSE);
    GetMenuStringA(menu, kMenuAisTracks, text, sizeof text, MF_BYCOMMAND);
    EXPECT_EQ(text, c.item);
    EXPECT_EQ((GetMenuState(menu, kMenuNoAisTracks, MF_BYCOMMAND) & MF_GRAYED) != 0,
              c.tracks.empty());
    EXPECT_EQ(use.Boxes(), std::vector<std::string>{});
    use.End();
    EXPECT_EQ(ReadFileBytes(ini), system + "[Replay]\r\nAisTracks=" + c.written + "\r\n" + rest);
  }

  // Chosen in a program that never had them, the key comes after the others; cleared, it stays.
  TempDir fresh;
  const std::string ini = fresh.File("Trailcast.ini");
  {
    ProgramUse use(fresh.Path());
    FileDialogHandler previous = SetFileDialogHandler([](OPENFILENAMEA& request) {
      const std::string answer("C:\\Tracks\0ferry.gpx\0ride.plt\0", 29);
      std::copy(answer.begin(), answer.end(), request.lpstrFile);
      request.lpstrFile[answer.size()] = '\0';
      return true;
    });
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuAisTracks, 0);
    SetFileDialogHandler(std::move(previous));
    use.End();
  }
  EXPECT_EQ(ReadFileBytes(ini), system + "[Replay]\r\n" + rest +
                                    "AisTracks=C:\\Tracks\\ferry.gpx|C:\\Tracks\\ride.plt\r\n");
  {
    ProgramUse use(fresh.Path());
    EXPECT_EQ(Form1->Options().aisTracks.size(), 2u);
    SendMessageA(Form1->Handle(), WM_SYSCOMMAND, kMenuNoAisTracks, 0);
    use.End();
  }
  EXPECT_EQ(ReadFileBytes(ini), system + "[Replay]\r\n" + rest + "AisTracks=\r\n");
}

TEST(Settings, AnUnwritableDirectoryIsReportedOnceAndTheProgramStillEnds) {
  TempDir dir;
  // File only joins the names, so this folder does not exist and the settings cannot be written
  // there.
  const std::string missing = dir.File("gone");
  ProgramUse use(missing);
  use.End();
  // Left, Top and Delay are all due to be written, yet a single box is expected, and none for the
  // missing file at the start.
  EXPECT_EQ(use.Boxes(),
            std::vector<std::string>{"Unable to write to " + missing + "\\Trailcast.ini."});
  // The form is gone although its settings could not be saved.
  EXPECT_EQ(Form1, nullptr);
}

}  // namespace
