#include "forms/MessageBoxes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/Forms.h"
#include "forms/OpenDialog.h"
#include "forms/Screen.h"
#include "tests/forms/FormsTestSupport.h"

namespace {

TEST(ShowMessage, IsAnIconlessOkBoxWithTheApplicationsTitle) {
  ApplicationScope app;
  MessageBoxRecorder boxes;
  ShowMessage("Aquilmap must be running");
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].text, "Aquilmap must be running");
  EXPECT_EQ(boxes.boxes[0].caption, app->Title());
  EXPECT_EQ(boxes.boxes[0].flags, static_cast<UINT>(MB_OK));
  EXPECT_TRUE(boxes.boxes[0].centreOnScreen);
}

// The real box, answered by a timer that runs inside the box's own message loop.
struct BoxAnswer {
  static inline std::string caption;
  static inline RECT rect = {};
  static inline bool found = false;
  // Ticks that come before the box exists find nothing and leave it to the next one. The flag
  // makes sure that only one answer is posted, and the rectangle is taken first because the box is
  // gone once it has been answered.
  static void CALLBACK Timer(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowA("#32770", caption.c_str());
    if (!box || found) return;
    found = true;
    GetWindowRect(box, &rect);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
  }
};

TEST(ShowMessage, TheSystemBoxStandsInTheMiddleOfTheScreen) {
  ApplicationScope app;
  TForm* form = nullptr;
  app->CreateForm(form);
  // Put in the corner, so that a box centred on the form, around (100, 50), would fail the check.
  form->SetBounds(0, 0, 200, 100);
  form->Show();
  BoxAnswer::caption = app->Title();
  BoxAnswer::found = false;
  UINT_PTR timer = SetTimer(nullptr, 0, 50, &BoxAnswer::Timer);
  ShowMessage("Select an Aquilmap Track file first");
  KillTimer(nullptr, timer);
  ASSERT_TRUE(BoxAnswer::found);
  const RECT& r = BoxAnswer::rect;
  EXPECT_NEAR((r.left + r.right) / 2, ScreenWidth() / 2, 1);
  EXPECT_NEAR((r.top + r.bottom) / 2, ScreenHeight() / 2, 1);
}

TEST(OpenDialog, AsksTheSystemWithItsTitleFilterAndOptions) {
  TOpenDialog dialog(nullptr);
  dialog.Title = "Open Aquilmap Track File";
  dialog.Filter = "Aqm Track Files|*.plt";
  dialog.Options = ofHideReadOnly | ofEnableSizing | ofPathMustExist | ofFileMustExist;
  OPENFILENAMEA asked = {};
  std::string filter, title;
  std::string answer = "C:\\tracks\\ride.plt";
  // The handler holds this and the answer by reference, so changing them later steers the second
  // Execute.
  bool confirm = true;
  FileDialogHandler previous = SetFileDialogHandler([&](OPENFILENAMEA& request) {
    asked = request;
    // The filter is a list of strings closed by an extra zero. Here the first of the two final
    // zeros is at 15 + 1 + 5 = 21, and end + 2 takes both, 23 bytes in all.
    size_t end = 0;
    while (request.lpstrFilter[end] || request.lpstrFilter[end + 1]) ++end;
    filter.assign(request.lpstrFilter, end + 2);
    title = request.lpstrTitle;
    if (confirm) lstrcpynA(request.lpstrFile, answer.c_str(), request.nMaxFile);
    return confirm;
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, answer);
  EXPECT_EQ(title, "Open Aquilmap Track File");
  EXPECT_EQ(filter, std::string("Aqm Track Files\0*.plt\0\0", 23));
  const DWORD flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  EXPECT_EQ(asked.Flags & flags, flags);
  EXPECT_EQ(asked.lpstrInitialDir, nullptr);
  EXPECT_EQ(asked.lpstrDefExt, nullptr);

  confirm = false;
  answer = "C:\\other.plt";
  // A cancelled dialog returns false and leaves the earlier choice in FileName.
  EXPECT_FALSE(dialog.Execute());
  EXPECT_EQ(dialog.FileName, "C:\\tracks\\ride.plt");
  SetFileDialogHandler(std::move(previous));
}

// The system answers several files as the folder and each name after it, NUL-separated; one file
// alone as its full path.
TEST(OpenDialog, GivesEveryFileOfSeveralChosenByItsFullPath) {
  struct Case {
    std::string answer;  // as the system writes it, without the last NUL
    std::vector<std::string> files;
  } cases[] = {
      {std::string("C:\\tracks\0ferry.gpx\0ride.plt\0", 29),
       {"C:\\tracks\\ferry.gpx", "C:\\tracks\\ride.plt"}},
      {std::string("C:\\\0a.plt\0b.kml\0", 16), {"C:\\a.plt", "C:\\b.kml"}},
      {std::string("C:\\tracks\\ride.plt\0", 19), {"C:\\tracks\\ride.plt"}},
  };
  TOpenDialog dialog(nullptr);
  dialog.Options = ofFileMustExist | ofAllowMultiSelect;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.back());
    DWORD flags = 0;
    FileDialogHandler previous = SetFileDialogHandler([&](OPENFILENAMEA& request) {
      flags = request.Flags;
      EXPECT_GE(request.nMaxFile, 32768u);
      std::copy(c.answer.begin(), c.answer.end(), request.lpstrFile);
      request.lpstrFile[c.answer.size()] = '\0';
      return true;
    });
    EXPECT_TRUE(dialog.Execute());
    SetFileDialogHandler(std::move(previous));
    EXPECT_EQ(flags & OFN_ALLOWMULTISELECT, static_cast<DWORD>(OFN_ALLOWMULTISELECT));
    EXPECT_EQ(dialog.Files, c.files);
    EXPECT_EQ(dialog.FileName, c.files.front());
  }
}

}  // namespace
