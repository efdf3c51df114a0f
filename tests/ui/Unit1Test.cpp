// Winsock 2 before anything brings in <windows.h>, which would bring in the old one.
#include <winsock2.h>

#include "ui/Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "forms/OpenDialog.h"
#include "platform/win32/HandleOwner.h"
#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RecordingMap.h"
#include "tests/support/TempFiles.h"
#include "tests/ui/LoopbackSocket.h"
#include "tests/ui/WindowDriving.h"
#include "ui/ReplayMenu.h"
#include "ui/Settings.h"
#include "winroll/CaptionMetrics.h"
#include "winroll/RollerGeometry.h"

namespace {

// A track file with the six header lines and one line per point.
std::string TrackFile(int points) {
  // The points move 0.01 degrees north and east each, gain a foot, and lie a minute apart, since
  // times count in days and i / 1440.0 is i minutes. Point 1 therefore starts
  // "47.110000,8.510000,0,1501,". The header must stay six lines long, or the first points are
  // read as header.
  std::string text = "Test track\r\nDatum: WGS 84\r\nAltitude: feet\r\nName\r\nNote\r\nColumns\r\n";
  for (int i = 0; i < points; ++i) {
    text += std::to_string(47.1 + i * 0.01) + "," + std::to_string(8.5 + i * 0.01) + ",0," +
            std::to_string(1500 + i) + "," + std::to_string(45000.5 + i / 1440.0) + "\r\n";
  }
  return text;
}

// Posted, so the click waits until some loop dispatches messages and this returns at once. Click()
// sends instead and comes back only when the handler is done, which for Start means after the
// whole replay. Use this one from inside a sentence callback or before app_->Run().
void PostClick(TBitBtn* button) { PostMessageA(button->Handle(), BM_CLICK, 0, 0); }

// The program's main window on a recording moving map, its settings in a folder of the
// test's own, message boxes and the file dialog answered by the test.
class MainWindow : public testing::Test {
 public:
  // A snapshot of what the tests compare around a run. The defaulted comparison lets EXPECT_EQ
  // take whole snapshots, and PrintTo below makes a mismatch readable.
  struct ButtonStates {
    bool select, start, stop, cancel;
    std::string stopCaption;
    bool operator==(const ButtonStates&) const = default;
  };

 protected:
  MainWindow() {
    // Must come before CreateForm: the form takes its settings while it is created, so a later
    // override would let the user's own settings into the test.
    SetSettingsDirectoryOverride(settings_.Path());
    app_->CreateForm(Form1, map_);
  }
  ~MainWindow() override { SetSettingsDirectoryOverride(""); }

  // Names a track file of `points` points in the window, with the given delay.
  void Prepare(int points, const std::string& delay) {
    // Fills the window's fields directly, without the file dialog. The replay then reads the file
    // from disk, so calling this again before another Start changes what that run replays.
    WriteFileBytes(track_, TrackFile(points));
    Form1->cFname->SetText(track_);
    Form1->cDelay->SetText(delay);
  }

  static ButtonStates Buttons() {
    return {Form1->bSelect->Enabled(), Form1->bStart->Enabled(), Form1->bStop->Enabled(),
            Form1->bCancel->Enabled(), Form1->bStop->Caption()};
  }

  // The order of these members matters. track_ is built from settings_, so it comes after it, and
  // app_ stands last so that it is destroyed first, while the map handed to the form still exists.
  TempDir settings_;
  std::string track_ = settings_.File("track.plt");
  MessageBoxRecorder boxes_;
  RecordingMap map_;
  ApplicationScope app_;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// MainWindow. The idle window prints as "1100 Pause": select and start enabled, stop and cancel
// not.
void PrintTo(const MainWindow::ButtonStates& b, std::ostream* os) {
  *os << b.select << b.start << b.stop << b.cancel << " " << b.stopCaption;
}

TEST_F(MainWindow, StartsAsTheLayoutSaysWithoutASettingsFile) {
  HWND window = Form1->Handle();
  EXPECT_EQ(WindowTextOf(window), "Aquilmap - Track File to Moving Map (Version 1.03)");
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
  EXPECT_TRUE(GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST);
  EXPECT_FALSE(GetWindowLongA(window, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX));
  EXPECT_EQ(Form1->ClientWidth(), 458);
  EXPECT_EQ(Form1->ClientHeight(), 99);
  EXPECT_EQ(Form1->Left(), 100);
  EXPECT_EQ(Form1->Top(), 100);

  // A width of -1 marks a label: its size is not checked and it is left out of the expected tab
  // order. The other rows must stand in tab order, because that order is taken from this table.
  struct Case {
    TControl* control;
    int left, top, width, height;
    std::string text;
  } cases[] = {
      {Form1->cFname, 62, 5, 388, 21, ""},
      {Form1->cGPSstring, 8, 32, 442, 21, ""},
      {Form1->cDelay, 66, 66, 56, 21, "500"},
      {Form1->bSelect, 137, 66, 75, 25, "Select File"},
      {Form1->bStart, 236, 66, 61, 25, "Start"},
      {Form1->bStop, 310, 66, 61, 25, "Pause"},
      {Form1->bCancel, 384, 66, 61, 25, "Cancel"},
      {Form1->Label2, 8, 9, -1, -1, "Track File"},
      {Form1->label1, 11, 70, -1, -1, "Delay (ms)"},
  };
  std::vector<HWND> tabOrder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    RECT r;
    GetWindowRect(c.control->Handle(), &r);
    // GetWindowRect gives screen coordinates while the layout is written in the window's client
    // coordinates. The RECT is passed as two points, its top left and bottom right corners, and
    // both are moved.
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
    EXPECT_EQ(r.left, c.left);
    EXPECT_EQ(r.top, c.top);
    // Labels fit themselves to their caption in the font at hand.
    if (c.width >= 0) {
      EXPECT_EQ(r.right - r.left, c.width);
      EXPECT_EQ(r.bottom - r.top, c.height);
    }
    EXPECT_EQ(WindowTextOf(c.control->Handle()), c.text);
    if (c.width >= 0) tabOrder.push_back(c.control->Handle());
  }
  // The dialog manager tabs through the children that are tab stops in their z-order.
  std::vector<HWND> tabStops;
  // GW_CHILD starts at the top of the z-order and GW_HWNDNEXT goes down it, so the handles come
  // out in tabbing order. The read-only sentence field is expected among them: ES_READONLY does
  // not take away its tab stop.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) tabStops.push_back(child);
  }
  EXPECT_EQ(tabStops, tabOrder);
  EXPECT_TRUE(GetWindowLongA(Form1->cGPSstring->Handle(), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(GetWindowLongA(Form1->cFname->Handle(), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(Buttons(), (ButtonStates{true, true, false, false, "Pause"}));
}

// A findResult of 0 lets the start go on to the file name, and 1 stops it with the message about
// the map. The map is asked first in each case, which is why the same two calls are expected even
// when the name is what fails. A name of blanks alone counts as none.
TEST_F(MainWindow, RefusesToStartWithoutTheMapOrAFileName) {
  struct Case {
    int32_t findResult;
    std::string fileName;
    std::string message;
  } cases[] = {
      {1, "C:\\track.plt", "Aquilmap must be running"},
      {0, "", "Select an Aquilmap Track file first"},
      {0, "   ", "Select an Aquilmap Track file first"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    // Both recorders add to what they hold, so they are emptied for each case. Otherwise the count
    // of one box and the exact list of calls would include those of the case before.
    boxes_.boxes.clear();
    map_.calls.clear();
    map_.findResult = c.findResult;
    Form1->cFname->SetText(c.fileName);
    Click(Form1->bStart);
    ASSERT_EQ(boxes_.boxes.size(), 1u);
    EXPECT_EQ(boxes_.boxes[0].text, c.message);
    EXPECT_EQ(boxes_.boxes[0].caption, app_->Title());
    EXPECT_EQ(boxes_.boxes[0].flags, static_cast<UINT>(MB_OK));
    EXPECT_EQ(map_.Names(), (std::vector<std::string>{"APIsetTimeout(200)", "FindAqm"}));
    EXPECT_EQ(Buttons(), (ButtonStates{true, true, false, false, "Pause"}));
  }
}

// Three points give four sentences, a GPRMC and GPGGA pair for the second and the third point. The
// first point sends nothing in the map's own form, as it only serves as the previous one.
TEST_F(MainWindow, AFullReplayShowsEachSentenceAndEndsWithTheButtonsAsTheRunLeftThem) {
  Prepare(3, "0");
  std::vector<std::string> shownAtRmc;
  std::vector<ButtonStates> buttonsDuringRun;
  map_.onSentence = [&](size_t, const std::string& sentence) {
    // Read from within the send, so a match with the sentence itself shows that the field is
    // filled before the map gets the GPRMC. A field filled afterwards would still show the older
    // text here.
    if (sentence.rfind("$GPRMC", 0) == 0) shownAtRmc.push_back(Form1->cGPSstring->Text());
    buttonsDuringRun.push_back(Buttons());
  };
  Click(Form1->bStart);

  ASSERT_EQ(map_.SentenceTexts().size(), 4u);
  EXPECT_EQ(shownAtRmc,
            (std::vector<std::string>{map_.SentenceTexts()[0], map_.SentenceTexts()[2]}));
  EXPECT_EQ(map_.SentenceTexts()[1].rfind("$GPGGA", 0), 0u);
  for (const ButtonStates& during : buttonsDuringRun) {
    EXPECT_EQ(during, (ButtonStates{false, false, true, true, "Pause"}));
  }
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
  EXPECT_EQ(map_.Names().back(), "StopMM");
  // The end of the file does not bring the idle buttons back. The window keeps the running state
  // until Cancel is clicked, as the steps below go through.
  EXPECT_EQ(Buttons(), (ButtonStates{false, false, true, true, "Pause"}));

  // Ended: Pause/Resume only toggles its caption; Cancel brings back the idle buttons.
  Click(Form1->bStop);
  EXPECT_EQ(Buttons(), (ButtonStates{false, false, true, true, "Resume"}));
  Click(Form1->bStop);
  EXPECT_EQ(Buttons(), (ButtonStates{false, false, true, true, "Pause"}));
  Click(Form1->bCancel);
  EXPECT_EQ(Buttons(), (ButtonStates{true, true, false, false, "Pause"}));
  // Cancel after the end resets the buttons only. "Cancelled" is the text of a run that was cut
  // short, so it must not replace the result here.
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}

TEST_F(MainWindow, CancelWhilePausedEndsTheRunAtOnceAndTheNextStartShowsPause) {
  Prepare(5, "0");
  // Static because the timer callback is a plain function pointer: a lambda that captures anything
  // does not convert to one, but a static can be used without capture. It is set to zero by hand
  // so that a repeated run of the test does not start with the old time.
  static DWORD cancelledAt;
  cancelledAt = 0;
  map_.onSentence = [&](size_t number, const std::string&) {
    // Sentences are counted from 1. Acting on the first one only posts a single pause; a second
    // posted click would resume the run.
    if (number != 1) return;
    // Paused while the first pair is sent; cancelled a while into the pause.
    PostClick(Form1->bStop);
    // Without a window SetTimer ignores the id given and picks its own, which the callback
    // receives and needs to kill the timer, making it fire once. The callback runs only when
    // messages are dispatched, so it also shows that a paused run keeps dispatching.
    SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      cancelledAt = GetTickCount();
      Click(Form1->bCancel);
    });
  };
  Click(Form1->bStart);
  const DWORD endedAt = GetTickCount();

  // Two sentences are the first pair. The pause was posted during sentence 1, yet the pair is
  // completed before the run stops to wait.
  EXPECT_EQ(map_.SentenceTexts().size(), 2u);
  EXPECT_EQ(Form1->cGPSstring->Text(), "Cancelled");
  EXPECT_EQ(map_.Names().back(), "StopMM");
  // Cancel leaves the caption at "Resume", since the click on it was never undone. The second run
  // below checks that Start puts "Pause" back before the first sentence goes out.
  EXPECT_EQ(Buttons(), (ButtonStates{true, true, false, false, "Resume"}));
  // Guards the subtraction below: had the timer never fired, endedAt minus zero would be the
  // machine's uptime and the failure would mislead.
  ASSERT_NE(cancelledAt, 0u);
  // A paused run looks at the flags every 100 ms; the bound leaves room for a slow machine.
  EXPECT_LT(endedAt - cancelledAt, 1000u);

  // Replaces the callback that pauses and cancels, which would otherwise act on the second run
  // too.
  map_.onSentence = [&](size_t, const std::string&) {
    EXPECT_EQ(Buttons(), (ButtonStates{false, false, true, true, "Pause"}));
  };
  Prepare(2, "0");
  Click(Form1->bStart);
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}

// The refused case comes first, so the typed name has to survive a dialog that was opened and
// dismissed before a confirmed one may replace it.
TEST_F(MainWindow, SelectFileTakesTheConfirmedFileOnly) {
  Form1->cFname->SetText("typed.plt");
  struct Case {
    bool confirm;
    std::string expected;
  } cases[] = {{false, "typed.plt"}, {true, "C:\\tracks\\ride.plt"}};
  for (const Case& c : cases) {
    std::string title;
    // The handler refers to title and c by reference, so it may not outlive this pass of the loop.
    // The previous handler is put back right after the click, before either goes out of scope.
    FileDialogHandler previous = SetFileDialogHandler([&](OPENFILENAMEA& request) {
      title = request.lpstrTitle;
      if (c.confirm) lstrcpynA(request.lpstrFile, "C:\\tracks\\ride.plt", request.nMaxFile);
      return c.confirm;
    });
    Click(Form1->bSelect);
    SetFileDialogHandler(std::move(previous));
    EXPECT_EQ(title, "Open Aquilmap Track File");
    EXPECT_EQ(Form1->cFname->Text(), c.expected);
  }
}

// With a delay of 400 ms the close message posted at the second sentence arrives while the run
// waits before its next pair. The run sits inside the dispatching of the Start click, so the
// program may not end until that call has unwound.
TEST_F(MainWindow, ClosingDuringADelayEndsTheProgramOnlyAfterTheRunStopped) {
  Prepare(4, "400");
  const std::string ini = settings_.File("Trailcast.ini");
  bool settingsBeforeEnd = true;
  map_.onSentence = [&](size_t number, const std::string&) {
    if (number == 2) PostMessageA(Form1->Handle(), WM_CLOSE, 0, 0);
  };
  // Posted before Run() so that the program's own loop delivers it. A sent click would finish the
  // replay before that loop had begun, and the test would not see the two nested.
  PostClick(Form1->bStart);
  app_->Run();

  // The run finished its wait, stopped at its next check and ended the map's mode.
  EXPECT_EQ(map_.SentenceTexts().size(), 2u);
  EXPECT_EQ(Form1->cGPSstring->Text(), "Cancelled");
  EXPECT_EQ(map_.Names().back(), "StopMM");
  EXPECT_TRUE(Form1->Visible());
  // Has to be looked up before DestroyComponents, because it is the form's destruction that writes
  // the settings. The delay read back below is the "400" that Prepare typed into the window.
  settingsBeforeEnd = GetFileAttributesA(ini.c_str()) != INVALID_FILE_ATTRIBUTES;
  app_->DestroyComponents();
  EXPECT_FALSE(settingsBeforeEnd);
  EXPECT_EQ(ReadSetting("System", "Delay", "absent"), "400");
  EXPECT_TRUE(boxes_.boxes.empty());
}

TEST_F(MainWindow, SentencesCarryPointsWhenTheRegionalSeparatorIsAComma) {
  // SetLocaleInfoA changes the user's real regional setting, not just this process's view of it,
  // so the old separator is kept here to be written back.
  char saved[8] = {};
  GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved, sizeof saved);
  std::vector<std::string> sentences[2];
  const char* separators[] = {".", ","};
  for (int i = 0; i < 2; ++i) {
    SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separators[i]);
    // Windows announces a regional change with this message and the text "intl". Changing the
    // locale value alone notifies no one, so the test sends it to the application itself.
    SendMessageA(app_->Handle(), WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>("intl"));
    char now[8] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, now, sizeof now);
    // Confirms that the system took the new separator. Without this both passes could run with the
    // same one and the comparison would prove nothing.
    ASSERT_STREQ(now, separators[i]);
    map_.calls.clear();
    Prepare(3, "0");
    Click(Form1->bStart);
    // The finished run leaves its buttons in the running state. Cancel returns them to idle, so
    // both passes begin alike.
    Click(Form1->bCancel);
    sentences[i] = map_.SentenceTexts();
  }
  SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, saved);
  ASSERT_EQ(sentences[0].size(), 4u);
  EXPECT_EQ(sentences[1], sentences[0]);
}

}  // namespace

// The roll-up button on the main window, clicked as the system delivers a click: the press sent
// in the title bar, the release queued for the run's dispatching to deliver.
void ClickRollUpButton() {
  HWND window = Form1->Handle();
  RECT outer{};
  GetWindowRect(window, &outer);
  const RECT button = ButtonRectInWindow(
      ComputeButtonRect(Form1->BorderStyle(), Form1->BorderIcons(), ReadCaptionMetrics()),
      outer.right - outer.left);
  // The button's rectangle is relative to the window's corner, so the corner is added to its
  // middle. With the window at 100 and a button from 400 to 416 the centre is 100 + 408 = 508 on
  // the screen.
  POINT centre{outer.left + (button.left + button.right) / 2,
               outer.top + (button.top + button.bottom) / 2};
  POINT client = centre;
  ScreenToClient(window, &client);
  // The release carries client coordinates and the press below screen coordinates, as each message
  // defines. The title bar lies above the client area, so client.y is negative; MAKELPARAM keeps
  // its low 16 bits, which read back as a signed value. The release is queued first, so it is
  // already waiting when the press is handled.
  PostMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  SendMessageA(window, WM_NCLBUTTONDOWN, HTCAPTION, MAKELPARAM(centre.x, centre.y));
}

// GetWindowRgn copies into a region that must already exist, hence the empty one. It returns ERROR
// when the window has no region set, which is the normal, unrolled state.
bool HasRegion(HWND window) {
  GdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  return GetWindowRgn(window, region.Get()) != ERROR;
}

TEST_F(MainWindow, RollsUpAndDownWhileAReplayRunsWithoutDisturbingIt) {
  Prepare(6, "20");
  Form1->Show();
  std::vector<bool> rolledAt;
  map_.onSentence = [&](size_t number, const std::string&) {
    // The state is noted before the click, so a click at sentence 1 shows from sentence 2 and one
    // at sentence 5 from sentence 6. That gives one false, four true, then false to the end.
    rolledAt.push_back(Form1->WinRoller1->Roller());
    if (number == 1 || number == 5) ClickRollUpButton();
  };
  Click(Form1->bStart);

  // Six points make five pairs. The full ten show that neither click cost the replay a sentence.
  ASSERT_EQ(map_.SentenceTexts().size(), 10u);
  // Rolled up after the first pair began, down again after the third.
  EXPECT_EQ(rolledAt,
            (std::vector<bool>{false, true, true, true, true, false, false, false, false, false}));
  EXPECT_FALSE(HasRegion(Form1->Handle()));
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}

namespace {

// Passing FALSE returns the window's own copy of the system menu, while TRUE would reset it and
// lose the added items. An unknown id leaves the buffer as it was, so the result is an empty
// string.
std::string ItemText(UINT id) {
  char text[128] = {};
  GetMenuStringA(GetSystemMenu(Form1->Handle(), FALSE), id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

// The speed and course fields of a GPRMC.
std::string MotionFields(const std::string& rmc) {
  // Skips seven commas: name, time, status, latitude, N, longitude and E, which lands on the
  // speed. The result runs up to the second comma after that, so "...,E,12.3,045.0,..." gives
  // "12.3,045.0". It expects a whole GPRMC: a missing comma makes find return npos, and adding 1
  // wraps to the start.
  size_t from = 0;
  for (int i = 0; i < 7; ++i) from = rmc.find(',', from) + 1;
  return rmc.substr(from, rmc.find(',', rmc.find(',', from) + 1) - from);
}

// A sentence of the standard form: its time "hhmmss.ss" (the map's own form has "000000").
bool IsStandard(const std::string& sentence, const std::string& head) {
  // Takes ten characters after the head, so "$GPGGA,123456.00," yields "123456.00," with the point
  // at 6 and the comma at 9. The map's "000000," has a comma at 6 and fails. The sentence must be
  // at least as long as head, or substr throws.
  const std::string time = sentence.substr(head.size(), 10);
  return sentence.rfind(head, 0) == 0 && time.size() == 10 && time[6] == '.' && time[9] == ',';
}

TEST_F(MainWindow, SystemMenuItemsSwitchTheOptionsAndShowTheirChecks) {
  // The order here is the order of the first six marks in shown(): fixed delay, then 1, 2, 5, 10
  // and 60 times. "....x." therefore means ten times.
  const UINT speeds[] = {kMenuFixedDelay, SpeedMenuId(1),  SpeedMenuId(2),
                         SpeedMenuId(5),  SpeedMenuId(10), SpeedMenuId(60)};
  // Puts the whole menu state in one string: six speed marks, three marks for standard sentences,
  // TCP server and loop, and whether the delay field is enabled.
  auto shown = [&] {
    std::string marks;
    for (UINT id : speeds) marks += Checked(id) ? 'x' : '.';
    marks += ' ';
    for (UINT id : {kMenuStandardSentences, kMenuTcpServer, kMenuLoop})
      marks += Checked(id) ? 'x' : '.';
    return marks + (Form1->cDelay->Enabled() ? " delay" : " -");
  };
  // The literal is split because a hex escape takes every hex digit that follows: written in one
  // piece, the 10 would be read as part of the character code.
  EXPECT_EQ(ItemText(SpeedMenuId(10)),
            "Pace by recorded time \xD7"
            "10");
  EXPECT_EQ(ItemText(kMenuTcpServer), "Serve NMEA on TCP port 10110");
  EXPECT_EQ(shown(), "x..... ... delay");

  // The cases build on each other, each starting from the state the last one left, so their order
  // cannot be changed. Speeds exclude one another, while standard sentences and loop toggle on
  // their own and survive a change of speed.
  struct Case {
    UINT command;
    std::string shown;
    int speed;
  } cases[] = {
      {SpeedMenuId(10), "....x. ... -", 10},
      {SpeedMenuId(60) | 0x2, ".....x ... -", 60},  // the system's own low bits are not the id's
      {kMenuStandardSentences, ".....x x.. -", 60},
      {kMenuLoop, ".....x x.x -", 60},
      {SpeedMenuId(1), ".x.... x.x -", 1},
      {kMenuStandardSentences, ".x.... ..x -", 1},
      {kMenuFixedDelay, "x..... ..x delay", 0},
      {kMenuLoop, "x..... ... delay", 0},
  };
  // Not the default, so the check in the loop shows that disabling and enabling the field leaves
  // what the user typed.
  Form1->cDelay->SetText("250");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    SystemCommand(c.command);
    EXPECT_EQ(shown(), c.shown);
    EXPECT_EQ(Form1->Options().speed, c.speed);
    EXPECT_EQ(Form1->cDelay->Text(), "250");
  }
  // The system's own commands still reach the system.
  SystemCommand(SC_MINIMIZE);
  EXPECT_TRUE(IsIconic(Form1->Handle()));
}

TEST_F(MainWindow, RecordedPaceAtTenTimesKeepsTheTracksScheduleAndStandardSentencesReachTheMap) {
  // Points one second apart at ten times the pace mean waits of about 100 ms, some 500 ms for the
  // five gaps. The lower bound below stays under that for coarse ticks and for times written to
  // six decimals of a day, which is steps of 0.0864 s.
  WriteFileBytes(track_, TrackText(6, 1, 0.001));
  Form1->cFname->SetText(track_);
  SystemCommand(SpeedMenuId(10));
  SystemCommand(kMenuStandardSentences);
  std::vector<DWORD> rmcAt;
  map_.onSentence = [&](size_t, const std::string& sentence) {
    if (sentence.rfind("$GPRMC", 0) == 0) rmcAt.push_back(GetTickCount());
  };
  Click(Form1->bStart);

  ASSERT_EQ(rmcAt.size(), 6u);  // the first point too: the standard form sends it at once
  // Five waits of a tenth of the recorded second each.
  EXPECT_GE(rmcAt.back() - rmcAt.front(), 380u);
  EXPECT_LT(rmcAt.back() - rmcAt.front(), 3000u);
  // The map gets its sentences without the line ending that the TCP stream carries.
  EXPECT_EQ(map_.SentenceTexts()[0].find('\r'), std::string::npos);
  // A receiver's cycle: GPGGA, then GPRMC.
  EXPECT_TRUE(IsStandard(map_.SentenceTexts()[0], "$GPGGA,")) << map_.SentenceTexts()[0];
  EXPECT_TRUE(IsStandard(map_.SentenceTexts()[1], "$GPRMC,")) << map_.SentenceTexts()[1];
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}

// "Full receiver sentences": every point a receiver's whole cycle, in its order, to the map.
TEST_F(MainWindow, FullReceiverSentencesReachTheMapInAReceiversOrder) {
  WriteFileBytes(track_, TrackText(2, 1, 0.001));
  Form1->cFname->SetText(track_);
  Form1->cDelay->SetText("0");
  SystemCommand(kMenuFullSentences);
  Click(Form1->bStart);
  std::string order;
  for (const std::string& sentence : map_.SentenceTexts()) {
    const std::string name = sentence.substr(0, 6);
    // A receiver may need several GPGSV sentences for one cycle. A run of them is folded into a
    // single "$GPGSV...", so the expected order does not depend on how many there are.
    if (name == "$GPGSV" && order.ends_with("$GPGSV...")) continue;
    order += (order.empty() ? "" : " ") + name + (name == "$GPGSV" ? "..." : "");
  }
  const std::string cycle = "$GPGGA $GPGSA $GPGSV... $GPRMC $GPVTG $GPGLL $GPZDA";
  EXPECT_EQ(order, cycle + " " + cycle);
  EXPECT_TRUE(IsStandard(map_.SentenceTexts()[0], "$GPGGA,")) << map_.SentenceTexts()[0];
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}

TEST_F(MainWindow, CancelEndsAWaitOfTheRecordedPaceAtOnce) {
  // Ten recorded seconds at normal pace make a wait far longer than the bound at the end. A run
  // that looked at Cancel only after its wait would fail here.
  WriteFileBytes(track_, TrackText(4, 10, 0.001));
  Form1->cFname->SetText(track_);
  SystemCommand(SpeedMenuId(1));
  static DWORD cancelledAt;
  cancelledAt = 0;
  map_.onSentence = [&](size_t number, const std::string&) {
    if (number != 2) return;
    SetTimer(nullptr, 0, 200, [](HWND, UINT, UINT_PTR timer, DWORD) {
      KillTimer(nullptr, timer);
      cancelledAt = GetTickCount();
      Click(Form1->bCancel);
    });
  };
  Click(Form1->bStart);
  const DWORD endedAt = GetTickCount();

  EXPECT_EQ(map_.SentenceTexts().size(), 2u);
  EXPECT_EQ(Form1->cGPSstring->Text(), "Cancelled");
  ASSERT_NE(cancelledAt, 0u);
  // Within a message of the click; the bound leaves room for a slow machine.
  EXPECT_LT(endedAt - cancelledAt, 1000u);
}

TEST_F(MainWindow, LoopStartsTheFileOverUntilCancel) {
  Prepare(3, "0");
  SystemCommand(kMenuLoop);
  // Three points give four sentences a pass, so sentence 10 is the second of the third pass. The
  // posted Cancel is seen at the run's next look, by the end of that pass at the latest, hence 10
  // to 12 sentences.
  map_.onSentence = [&](size_t number, const std::string&) {
    if (number == 10) PostClick(Form1->bCancel);
  };
  Click(Form1->bStart);
  // Three passes begun, then cancelled at the next look at the buttons.
  EXPECT_GE(map_.SentenceTexts().size(), 10u);
  EXPECT_LE(map_.SentenceTexts().size(), 12u);
  // Index 8 is the first sentence of the third pass. Its first 30 characters cover the name, time,
  // status and latitude and reach into the longitude, enough to tell that the file began again at
  // the same point.
  EXPECT_EQ(map_.SentenceTexts()[8].substr(0, 30), map_.SentenceTexts()[0].substr(0, 30));
  EXPECT_EQ(Form1->cGPSstring->Text(), "Cancelled");
}

// The window restarted with a [Replay] section of `replay` in its settings.
void RestartWith(TApplication& app, RecordingMap& map, const std::string& ini,
                 const std::string& replay) {
  // The old form goes first because its destruction writes the settings file and would overwrite
  // the section. The new form is created last, as it reads the file at that moment.
  app.DestroyComponents();
  WriteFileBytes(ini, "[Replay]\r\n" + replay);
  app.CreateForm(Form1, map);
}

TEST_F(MainWindow, ATcpClientGetsTheStandardFormWhileTheMapGetsItsOwn) {
  // Listening on the helper socket finds a port that is free now. The inner block ends that
  // socket's life, so the window can open the same port afterwards.
  uint16_t port = 0;
  {
    LoopbackSocket free;
    port = free.Listen();
  }
  LoopbackSocket probe;
  RestartWith(*app_, map_, settings_.File("Trailcast.ini"), "TcpPort=" + std::to_string(port));
  EXPECT_TRUE(Form1->Options().tcpServer);
  EXPECT_TRUE(Checked(kMenuTcpServer));
  EXPECT_EQ(ItemText(kMenuTcpServer), "Serve NMEA on TCP port " + std::to_string(port));
  // Connected before the run starts, so that the client receives the stream from its first cycle.
  ASSERT_TRUE(probe.Connect(port));

  Prepare(3, "0");
  Click(Form1->bStart);
  // The map's form sends nothing for the first point; the standard form sends all three, each
  // cycle GPGGA first.
  ASSERT_EQ(map_.SentenceTexts().size(), 4u);
  const std::string stream = probe.ReceiveLines(6);
  std::vector<std::string> lines;
  // Splits at each line ending and goes on two characters later, past "\r\n". A last piece without
  // an ending is dropped, so only whole lines are counted.
  for (size_t at = 0, end; (end = stream.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(stream.substr(at, end - at));
  ASSERT_EQ(lines.size(), 6u) << stream;
  EXPECT_EQ(map_.SentenceTexts()[0].rfind("$GPRMC,000000,A,", 0), 0u);
  EXPECT_TRUE(IsStandard(lines[0], "$GPGGA,")) << lines[0];
  EXPECT_TRUE(IsStandard(lines[1], "$GPRMC,")) << lines[1];
  EXPECT_EQ(MotionFields(lines[5]), MotionFields(map_.SentenceTexts()[2]));

  SystemCommand(kMenuTcpServer);
  EXPECT_FALSE(Checked(kMenuTcpServer));
  EXPECT_EQ(probe.ReceiveLines(1), "");  // the server closed the connection
}

TEST_F(MainWindow, APortInUseIsReportedAndLeavesTheItemUnchecked) {
  // Keeps the port taken for the whole test, so that both the start from the settings and the
  // later menu command run into it.
  LoopbackSocket holder;
  const uint16_t port = holder.Listen();
  const std::string expected = "Cannot serve NMEA on TCP port " + std::to_string(port) +
                               ": 127.0.0.1:" + std::to_string(port) + " is already in use";
  RestartWith(*app_, map_, settings_.File("Trailcast.ini"), "TcpPort=" + std::to_string(port));
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{expected});
  EXPECT_FALSE(Checked(kMenuTcpServer));

  boxes_.boxes.clear();
  // The failed start left the item unchecked, so this command tries to switch the server on again
  // rather than off, and the same message must come back.
  SystemCommand(kMenuTcpServer);
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{expected});
  EXPECT_FALSE(Checked(kMenuTcpServer));
  EXPECT_FALSE(Form1->Options().tcpServer);
}

// The menu's dialog of the other vessels: several files at once in the formats of the window's own
// dialog; confirmed, they replace those before; cancelled, they stay; "No other vessels" clears.
TEST_F(MainWindow, OtherVesselsAreChosenInTheirDialogAndClearedFromTheMenu) {
  const auto greyed = [](UINT id) {
    return (GetMenuState(GetSystemMenu(Form1->Handle(), FALSE), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
  };
  struct Asked {
    std::string filter;
    DWORD flags = 0;
  };
  const auto asked = [](OPENFILENAMEA& request, Asked& into) {
    for (const char* f = request.lpstrFilter; *f; f += std::strlen(f) + 1) {
      into.filter += std::string(f) + "|";
    }
    into.flags = request.Flags;
  };
  EXPECT_EQ(ItemText(kMenuAisTracks), "Other vessels' tracks...");
  EXPECT_TRUE(greyed(kMenuNoAisTracks));

  Asked own, vessels;
  FileDialogHandler previous = SetFileDialogHandler([&](OPENFILENAMEA& request) {
    asked(request, own);
    return false;
  });
  Click(Form1->bSelect);
  struct Case {
    std::string answer;  // the system's answer, without its last NUL; empty: cancelled
    std::vector<std::string> tracks;
    std::string item;
  } cases[] = {
      {std::string("C:\\Tracks\0ferry.gpx\0ride.plt\0", 29),
       {"C:\\Tracks\\ferry.gpx", "C:\\Tracks\\ride.plt"},
       "Other vessels' tracks (2)..."},
      {"", {"C:\\Tracks\\ferry.gpx", "C:\\Tracks\\ride.plt"}, "Other vessels' tracks (2)..."},
      {std::string("C:\\Tracks\\walk.kml\0", 19),
       {"C:\\Tracks\\walk.kml"},
       "Other vessels' tracks (1)..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    SetFileDialogHandler([&](OPENFILENAMEA& request) {
      vessels = {};
      asked(request, vessels);
      std::copy(c.answer.begin(), c.answer.end(), request.lpstrFile);
      request.lpstrFile[c.answer.size()] = '\0';
      return !c.answer.empty();
    });
    SystemCommand(kMenuAisTracks);
    EXPECT_EQ(Form1->Options().aisTracks, c.tracks);
    EXPECT_EQ(ItemText(kMenuAisTracks), c.item);
    EXPECT_FALSE(greyed(kMenuNoAisTracks));
    EXPECT_EQ(vessels.filter, own.filter);
    EXPECT_TRUE(vessels.flags & OFN_ALLOWMULTISELECT);
    EXPECT_TRUE(vessels.flags & OFN_FILEMUSTEXIST);
  }
  SetFileDialogHandler(std::move(previous));
  EXPECT_NE(own.filter.find("|GPX files|*.gpx|"), std::string::npos) << own.filter;

  SystemCommand(kMenuNoAisTracks);
  EXPECT_TRUE(Form1->Options().aisTracks.empty());
  EXPECT_EQ(ItemText(kMenuAisTracks), "Other vessels' tracks...");
  EXPECT_TRUE(greyed(kMenuNoAisTracks));
  EXPECT_EQ(Form1->cFname->Text(), "");  // the track file is not one of them
}

// One AIS message of !AIVDM sentences, its payload joined and read as six-bit numbers.
struct AisMessage {
  std::string bits;  // '0' and '1'

  int Number(size_t from, size_t count) const {
    int value = 0;
    for (size_t i = from; i < from + count && i < bits.size(); ++i)
      value = value * 2 + (bits[i] == '1');
    return value;
  }
  // A six-bit text of `characters` from bit `from`, without its '@' padding and trailing blanks.
  std::string Text(size_t from, int characters) const {
    std::string text;
    for (int i = 0; i < characters; ++i) {
      const int v = Number(from + 6 * i, 6);
      text += static_cast<char>(v < 32 ? v + 64 : v);
    }
    text.erase(text.find_last_not_of("@ ") + 1);
    return text;
  }
};

std::vector<std::string> Fields(const std::string& sentence) {
  std::vector<std::string> fields;
  for (size_t at = 0;;) {
    const size_t comma = sentence.find(',', at);
    fields.push_back(sentence.substr(at, comma - at));
    if (comma == std::string::npos) return fields;
    at = comma + 1;
  }
}

// The messages of the !AIVDM sentences among `lines`, a message of several sentences joined.
std::vector<AisMessage> AisMessages(const std::vector<std::string>& lines) {
  std::vector<AisMessage> messages;
  std::string payload;
  for (const std::string& line : lines) {
    if (line.rfind("!AIVDM,", 0) != 0) continue;
    const std::vector<std::string> f = Fields(line);
    if (f.size() != 7) continue;
    if (f[2] == "1") payload.clear();
    payload += f[5];
    if (f[2] != f[1]) continue;
    AisMessage message;
    for (const char c : payload) {
      int v = c - 48;
      if (v > 40) v -= 8;
      for (int bit = 5; bit >= 0; --bit) message.bits += (v >> bit & 1) ? '1' : '0';
    }
    messages.push_back(std::move(message));
  }
  return messages;
}

std::vector<std::string> LinesOf(const std::string& stream) {
  std::vector<std::string> lines;
  for (size_t at = 0, end; (end = stream.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(stream.substr(at, end - at));
  return lines;
}

// The vessels chosen in the settings file go out on the TCP server as AIS targets, between own
// ship's cycles, each with its default MMSI and its file's name; the map gets own ship alone,
// exactly as without them.
TEST_F(MainWindow, OtherVesselsReachTheTcpServerAsAisTargetsAndNeverTheMap) {
  uint16_t port = 0;
  {
    LoopbackSocket free;
    port = free.Listen();
  }
  const std::string ferry = settings_.File("ferry.plt"), ride = settings_.File("ride one.plt");
  WriteFileBytes(ferry, TrackText(7, 20, 0.001));
  WriteFileBytes(ride, TrackText(4, 40, -0.002));
  LoopbackSocket probe;
  RestartWith(*app_, map_, settings_.File("Trailcast.ini"),
              "TcpPort=" + std::to_string(port) + "\r\nAisTracks=" + ferry + "|" + ride + "\r\n");
  EXPECT_EQ(ItemText(kMenuAisTracks), "Other vessels' tracks (2)...");
  ASSERT_TRUE(probe.Connect(port));

  Prepare(3, "0");
  Click(Form1->bStart);
  EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{});
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
  SystemCommand(kMenuTcpServer);  // writes out what is queued and closes the connection
  const std::vector<std::string> lines = LinesOf(probe.ReceiveLines(100000));

  ASSERT_GE(lines.size(), 2u);
  EXPECT_TRUE(IsStandard(lines[0], "$GPGGA,")) << lines[0];
  int rmc = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE(lines[i]);
    EXPECT_TRUE(lines[i].rfind("$GP", 0) == 0 || lines[i].rfind("!AIVDM,", 0) == 0);
    // A cycle is never split by a target's report.
    if (lines[i].rfind("$GPGGA,", 0) == 0) {
      ASSERT_LT(i + 1, lines.size());
      EXPECT_TRUE(IsStandard(lines[i + 1], "$GPRMC,")) << lines[i + 1];
    }
    rmc += lines[i].rfind("$GPRMC,", 0) == 0;
  }
  EXPECT_EQ(rmc, 3);
  std::map<int, std::set<int>> typesOf;  // by MMSI
  std::map<int, std::string> nameOf;
  for (const AisMessage& message : AisMessages(lines)) {
    const int type = message.Number(0, 6), mmsi = message.Number(8, 30);
    typesOf[mmsi].insert(type);
    if (type == 5) nameOf[mmsi] = message.Text(112, 20);
  }
  EXPECT_EQ(typesOf, (std::map<int, std::set<int>>{{200000001, {1, 5}}, {200000002, {1, 5}}}));
  EXPECT_EQ(nameOf, (std::map<int, std::string>{{200000001, "FERRY"}, {200000002, "RIDE ONE"}}));

  // The map's form, as without targets: nothing for the first point, then two a point.
  const std::vector<std::string> map = map_.SentenceTexts();
  EXPECT_EQ(map.size(), 4u);
  EXPECT_TRUE(std::none_of(map.begin(), map.end(), [](const std::string& s) {
    return s.find("AIVD") != std::string::npos;
  }));
}

// A vessel's file that cannot be used is said in the error box, naming it, before anything is
// sent: the map and the TCP server's client get nothing.
TEST_F(MainWindow, AVesselsFileThatCannotBeUsedIsSaidAndNothingIsSent) {
  uint16_t port = 0;
  {
    LoopbackSocket free;
    port = free.Listen();
  }
  const std::string good = settings_.File("ferry.plt");
  WriteFileBytes(good, TrackText(4, 20, 0.001));
  const std::string route = settings_.File("route.gpx");
  WriteFileBytes(route,
                 "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"test\" "
                 "xmlns=\"http://www.topografix.com/GPX/1/1\"><rte><rtept lat=\"54.32\" "
                 "lon=\"10.14\"/><rtept lat=\"54.33\" lon=\"10.14\"/></rte></gpx>");
  struct Case {
    std::string file;
    std::string says;  // a part of the message after the file's name
  } cases[] = {
      {settings_.File("gone.plt"), ""},
      {route, "no point with a time"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    LoopbackSocket probe;
    RestartWith(
        *app_, map_, settings_.File("Trailcast.ini"),
        "TcpPort=" + std::to_string(port) + "\r\nAisTracks=" + good + "|" + c.file + "\r\n");
    ASSERT_TRUE(probe.Connect(port));
    boxes_.boxes.clear();
    const size_t callsBefore = map_.Names().size();
    Prepare(3, "0");
    Click(Form1->bStart);
    ASSERT_EQ(boxes_.Texts().size(), 1u);
    const std::string text = boxes_.Texts()[0];
    EXPECT_EQ(text.rfind("--ais " + c.file + ": ", 0), 0u) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
    EXPECT_EQ(map_.Names().size(), callsBefore);  // not even asked whether it runs
    EXPECT_TRUE(Form1->bStart->Enabled());
    SystemCommand(kMenuTcpServer);
    EXPECT_EQ(probe.ReceiveLines(1), "");
  }
}

}  // namespace

// A file in none of the formats the window reads is refused in the error box before the map is
// sent anything, in the command line's words; a file of the track format's shape is read
// whatever its name.
TEST_F(MainWindow, RefusesAFileInNoFormatItReadsAndReadsATrackOfItsShapeWhateverItsName) {
  struct Case {
    std::string name;
    std::string bytes;
  };
  const Case refused[] = {
      {"grid.csv", "Easting,Northing,Elevation\r\n512345.1,6123456.2,100\r\n"},
      {"capture.ubx", std::string("\xB5\x62\x01\x07\x5C\x00\x10\x2C\x00\x00", 10)},
  };
  Form1->cDelay->SetText("0");
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const std::string file = settings_.File(c.name);
    WriteFileBytes(file, c.bytes);
    boxes_.boxes.clear();
    Form1->cFname->SetText(file);
    Click(Form1->bStart);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{
                                  file + ": not a track file Trailcast reads (GPX, KML, GeoJSON, "
                                         "CSV, NMEA log, .plt); --format names one."});
    EXPECT_TRUE(map_.SentenceTexts().empty());
    Click(Form1->bCancel);
  }
  const std::string track = settings_.File("ride.txt");
  WriteFileBytes(track,
                 "Track\r\nWGS 84\r\nAltitude is in feet\r\nName\r\nNote\r\nFields\r\n"
                 "47.100000,8.500000,0,1500,45000.5\r\n47.101000,8.501000,0,1501,45000.500694\r\n");
  boxes_.boxes.clear();
  Form1->cFname->SetText(track);
  Click(Form1->bStart);
  EXPECT_TRUE(boxes_.Texts().empty());
  // The map's form: the first point only becomes the previous one.
  EXPECT_EQ(map_.SentenceTexts().size(), 2u);
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}

// A GPX file, chosen in the dialog among the formats it lists after the track format's own, goes
// to the map as a track file would. A route without times: timed by the clock with the fixed
// delay, refused at the recorded pace unless routes are driven at a speed.
TEST_F(MainWindow, OpensAGpxFileFromItsDialogAndReplaysIt) {
  const std::string gpx = settings_.File("harbour.gpx");
  const std::string points =
      "<rtept lat=\"54.3200\" lon=\"10.1400\"/><rtept lat=\"54.3209\" lon=\"10.1400\"/>"
      "<rtept lat=\"54.3209\" lon=\"10.1415\"/>";
  WriteFileBytes(gpx,
                 "<?xml version=\"1.0\"?><gpx version=\"1.1\" creator=\"test\" "
                 "xmlns=\"http://www.topografix.com/GPX/1/1\"><rte>" +
                     points + "</rte></gpx>");
  std::string filter;
  FileDialogHandler previous = SetFileDialogHandler([&](OPENFILENAMEA& request) {
    // The filter is a row of zero-terminated strings closed by an empty one, so each step goes
    // past a string and its terminator. Joining them with "|" makes it searchable, as in "Aqm
    // Track Files|*.plt|".
    const char* f = request.lpstrFilter;
    while (*f) {
      filter += std::string(f) + "|";
      f += std::strlen(f) + 1;
    }
    lstrcpynA(request.lpstrFile, gpx.c_str(), request.nMaxFile);
    return true;
  });
  Click(Form1->bSelect);
  SetFileDialogHandler(std::move(previous));
  EXPECT_EQ(filter.rfind("Aqm Track Files|*.plt|All track files|", 0), 0u) << filter;
  EXPECT_NE(filter.find("|GPX files|*.gpx|"), std::string::npos) << filter;
  EXPECT_EQ(Form1->cFname->Text(), gpx);

  Form1->cDelay->SetText("0");
  Click(Form1->bStart);
  // The map's form: the first point only becomes the previous one.
  const std::vector<std::string> sent = map_.SentenceTexts();
  ASSERT_EQ(sent.size(), 4u);
  // This is the second point: 54.3209 degrees is 54 degrees and 0.3209 * 60 = 19.2540 minutes,
  // written 5419.2540. In the same way the third point's longitude 10.1415 becomes 1008.4900 in
  // the last sentence.
  EXPECT_EQ(sent[0].rfind("$GPRMC,000000,A,5419.2540,N,1008.4000,E,", 0), 0u) << sent[0];
  EXPECT_EQ(sent[3].rfind("$GPGGA,000000,5419.2540,N,1008.4900,E,", 0), 0u) << sent[3];
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");

  SystemCommand(SpeedMenuId(60));
  Click(Form1->bStart);
  ASSERT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_NE(boxes_.Texts()[0].find("a point has no time stamp: choose Fixed delay, or Drive "
                                   "routes at a speed"),
            std::string::npos)
      << boxes_.Texts()[0];
  SystemCommand(kMenuDriveRoutes);
  Click(Form1->bStart);
  // Still the one box from the refused start. The map's count below goes from 4 to 8, since the
  // refused start sent nothing and the driven route adds four.
  EXPECT_EQ(boxes_.Texts().size(), 1u);
  EXPECT_EQ(map_.SentenceTexts().size(), 8u);
  EXPECT_EQ(Form1->cGPSstring->Text(), "File finished");
}
