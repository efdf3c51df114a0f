/*
 * Exercises the application object: the title it derives from the program's path, its message
 * loop, the hooks on its window, the error box for faults in guarded actions, and the life of the
 * main form. Tests that need windows first put an ApplicationScope in the global's place and then
 * talk to the object through real messages. Where boxes are expected, a MessageBoxRecorder stands
 * in for the screen and is declared after the scope, so it goes away first.
 */
#include "forms/Application.h"

#include <gtest/gtest.h>

#include "forms/Forms.h"
#include "platform/Exceptions.h"
#include "tests/forms/FormsTestSupport.h"

namespace {

// The first character keeps its case and only what follows is lowered: "TRAILCAST" gives
// "Trailcast" but "trailCast.v2" gives "trailcast". Points in folder names do not count, and a
// drive colon ends the path part just as a backslash does.
TEST(ApplicationTitle, IsTheFileNameCutAtTheFirstPointWithTheRestInLowerCase) {
  struct Case {
    const char* exePath;
    const char* title;
  } cases[] = {
      {"C:\\Tools\\Trailcast.exe", "Trailcast"},
      {"C:\\Tools\\TRAILCAST.EXE", "Trailcast"},
      {"C:\\my.tools\\trailCast.v2.exe", "trailcast"},
      {"D:Replay.exe", "Replay"},
      {"Z:\\x\\a", "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exePath);
    EXPECT_EQ(ApplicationTitle(c.exePath), c.title);
  }
}

// Windows hands out the quit message only once no posted message is left, so WM_NULL comes out
// ahead of it. The loop goes on after the quit because a modal loop or a shutdown may still depend
// on messages being dispatched.
TEST(Application, ProcessMessagesRecordsTheQuitMessageAndStillDispatchesWhatFollows) {
  ApplicationScope app;
  HWND window = app->Handle();
  PostQuitMessage(0);
  ASSERT_TRUE(PostMessageA(window, WM_NULL, 0, 0));
  bool timerRan = false;
  // A thread timer's callback runs only when its message is dispatched.
  static bool* ran;
  // A lambda passed as a timer callback cannot capture, so it reaches the local flag through this
  // static pointer.
  ran = &timerRan;
  UINT_PTR timer = SetTimer(nullptr, 0, 1, [](HWND, UINT, UINT_PTR, DWORD) { *ran = true; });
  while (!timerRan) {
    app->WaitForMessage(1000);
    app->ProcessMessages();
  }
  KillTimer(nullptr, timer);
  EXPECT_TRUE(app->Terminated());
}

class RecordingHook : public TApplicationHook {
 public:
  explicit RecordingHook(bool handles) : handles_(handles) {}
  bool ApplicationHook(TMessage& message) override {
    seen.push_back(message.Msg);
    // Set even when the hook declines the message, so the 0 expected once only the declining hook
    // is left shows that its result is dropped.
    message.Result = 42;
    return handles_;
  }
  std::vector<UINT> seen;

 private:
  bool handles_;
};

// The first send passes the declining hook and ends at the taking one, which gives 42. The second
// reaches only the declining hook and the third reaches none, hence two entries in one list and
// one in the other.
TEST(Application, HooksSeeTheWindowsMessagesFirstAndMayTakeThem) {
  ApplicationScope app;
  app->Handle();
  RecordingHook passes(false), takes(true);
  app->HookMainWindow(&passes);
  app->HookMainWindow(&takes);
  EXPECT_EQ(SendMessageA(app->Handle(), WM_USER + 7, 0, 0), 42);
  app->UnhookMainWindow(&takes);
  EXPECT_EQ(SendMessageA(app->Handle(), WM_USER + 7, 0, 0), 0);
  app->UnhookMainWindow(&passes);
  SendMessageA(app->Handle(), WM_USER + 7, 0, 0);
  EXPECT_EQ(passes.seen, (std::vector<UINT>{WM_USER + 7, WM_USER + 7}));
  EXPECT_EQ(takes.seen, (std::vector<UINT>{WM_USER + 7}));
}

// A full stop is added after a letter, after '?' and after the byte E9, which is negative as a
// signed char, but not after '.', '!' or ')'. An empty message stays empty.
TEST(Application, AnErrorLeavingAGuardedActionIsShownInTheErrorBox) {
  ApplicationScope app;
  MessageBoxRecorder boxes;
  struct Case {
    std::function<void()> fault;
    const char* text;
  } cases[] = {
      {[] { throw EConvertError("'x' is not a valid integer value"); },
       "'x' is not a valid integer value."},
      {[] { throw Exception("Done."); }, "Done."},
      {[] { throw Exception("Why?"); }, "Why?."},
      {[] { throw Exception("Stop!"); }, "Stop!"},
      {[] { throw Exception("(ok)"); }, "(ok)"},
      {[] { throw Exception("\xe9t\xe9"); }, "\xe9t\xe9."},
      {[] { throw Exception(""); }, ""},
      {[] { throw std::runtime_error("plain"); }, "plain."},
  };
  // All faults run before anything is checked, so the count proves that each one gave exactly one
  // box and that none escaped.
  for (const Case& c : cases) RunGuarded(c.fault);
  ASSERT_EQ(boxes.boxes.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].text);
    EXPECT_EQ(boxes.boxes[i].text, cases[i].text);
    EXPECT_EQ(boxes.boxes[i].caption, app->Title());
    EXPECT_EQ(boxes.boxes[i].flags, static_cast<UINT>(MB_ICONSTOP | MB_OK));
  }
}

TEST(Application, RunShowsTheMainFormAndEndsWhenItIsClosed) {
  ApplicationScope app;
  TForm* form = nullptr;
  app->CreateForm(form);
  bool shownWhenClosed = false;
  form->OnClose = [&](TObject*, TCloseAction&) { shownWhenClosed = form->Visible(); };
  // Posted, not sent: the message waits in the queue until Run's loop takes it, so OnClose sees
  // the form as Run has shown it.
  PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
  app->Run();
  EXPECT_TRUE(shownWhenClosed);
  EXPECT_TRUE(app->Terminated());
  EXPECT_EQ(app->MainForm(), form);
  app->DestroyComponents();
  EXPECT_EQ(app->MainForm(), nullptr);
}

}  // namespace
