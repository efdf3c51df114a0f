/*
 * Rolls real forms up and down and checks the roller's state, the window's region, the events and
 * the mouse capture. The tests compare the rig's Region with RolledRegion, which works out the
 * expected text from the form's present width and RolledHeight. A posted release counts once the
 * queue has run, so its effect is checked after Pump or Click. Later tests look at the chain of
 * window procedures, where PlainSubclass objects put on before or after the button record what
 * they find at the window's last message.
 */
#include "winroll/WinRoll.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "forms/Application.h"
#include "forms/StdCtrls.h"
#include "tests/winroll/PlainSubclass.h"
#include "tests/winroll/RollerRig.h"
#include "winroll/RollerGeometry.h"

namespace {

using enum TFormBorderStyle;
using Events = std::vector<TRollerMode>;

std::string Box(int left, int top, int right, int bottom) {
  return "(" + std::to_string(left) + "," + std::to_string(top) + "," + std::to_string(right) +
         "," + std::to_string(bottom) + ")";
}

// The rolled-up region the form of a rig should have now.
std::string RolledRegion(const RollerRig& rig) {
  // Width and remaining height are read at the call, so call this after the change under test.
  return Box(
      0, 0, rig.form->Width(),
      RolledHeight(rig.form->BorderStyle(), rig.roller->RemainHeight(), ReadCaptionMetrics()));
}

TEST(WinRoller, ClicksRollUpAndDown) {
  struct Case {
    RigOptions options;
  } cases[] = {
      {{}},
      {{.style = bsSizeable, .icons = biSystemMenu | biMinimize | biMaximize}},
      {{.style = bsDialog, .icons = biSystemMenu | biHelp}},
      // Left of and above the primary screen: negative coordinates in the messages.
      {{.left = -400, .top = -60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "style " << static_cast<int>(c.options.style) << " at "
                                    << c.options.left << "," << c.options.top);
    RollerRig rig(c.options);
    rig.Click();
    EXPECT_TRUE(rig.roller->Roller());
    EXPECT_EQ(rig.Region(), RolledRegion(rig));
    EXPECT_EQ(rig.events, Events{rmUp});
    EXPECT_EQ(GetCapture(), nullptr);

    rig.Click();
    EXPECT_FALSE(rig.roller->Roller());
    EXPECT_EQ(rig.Region(), "none");
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(rig.events, (Events{rmUp, rmDown}));
  }
}

TEST(WinRoller, ReleaseDecidesWhetherItRolls) {
  // The place of the release decides, not the way there: leaving the button and coming back still
  // rolls.
  struct Case {
    const char* name;
    std::vector<POINT> moves;  // offsets from the button's centre while the button is held
    POINT release;
    bool rolls;
  } cases[] = {
      {"released over the button", {}, {0, 0}, true},
      {"released outside", {}, {-100, 40}, false},
      {"released just right of the button", {}, {40, 0}, false},
      {"moved out and back in", {{-100, 40}, {0, 0}}, {0, 0}, true},
      {"moved out and released there", {{2, 1}, {-100, 40}}, {-100, 40}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RollerRig rig;
    const POINT centre = rig.ButtonCentre();
    const RECT button = rig.ButtonOnScreen();
    // A RECT's right side is not part of it, so button.right is the nearest column outside.
    auto at = [&](POINT offset) {
      // 40 to the right lies past the button's right edge, whatever the metrics.
      if (offset.x == 40) return POINT{button.right, centre.y};
      return POINT{centre.x + offset.x, centre.y + offset.y};
    };
    rig.Press(centre);
    // The capture brings the window the moves and the release even when they fall outside it.
    EXPECT_EQ(GetCapture(), rig.Window());
    for (POINT move : c.moves) rig.Move(at(move));
    rig.Release(at(c.release));
    Pump();
    EXPECT_EQ(rig.roller->Roller(), c.rolls);
    EXPECT_EQ(rig.events.size(), c.rolls ? 1u : 0u);
    EXPECT_EQ(GetCapture(), nullptr);
  }
}

TEST(WinRoller, PressesOffTheButtonAreTheWindowsOwn) {
  struct Case {
    const char* name;
    RigOptions options;
  } cases[] = {
      {"left of the button", {}},
      {"a form without a border has no button", {.style = bsNone}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RollerRig rig(c.options);
    RECT window{};
    GetWindowRect(rig.Window(), &window);
    const RECT button = rig.ButtonOnScreen();
    // bsNone has an empty button rectangle, so even its centre must not act as a button. For the
    // other case, the pixel left of button.left is the nearest one outside.
    const POINT off = c.options.style == bsNone ? rig.ButtonCentre()
                                                : POINT{button.left - 1, rig.ButtonCentre().y};
    // HTNOWHERE: the window's own handling of the press does nothing a test has to wait for.
    SendMessageA(rig.Window(), WM_NCLBUTTONDOWN, HTNOWHERE, MAKELPARAM(off.x, off.y));
    EXPECT_EQ(GetCapture(), nullptr);
    rig.Release(off);
    Pump();
    EXPECT_FALSE(rig.roller->Roller());
  }
}

TEST(WinRoller, DoubleClickRollsUpAndDownWithoutMaximising) {
  RollerRig rig({.style = bsSizeable, .icons = biSystemMenu | biMinimize | biMaximize});
  // The first click rolls up, and the second press comes as a double-click message. The answer 1
  // shows that the button took it; the default handling would maximise this form, which has a
  // maximise box.
  rig.Click();
  rig.Release(rig.ButtonCentre());
  EXPECT_EQ(rig.Press(rig.ButtonCentre(), WM_NCLBUTTONDBLCLK), 1);
  Pump();
  EXPECT_EQ(rig.events, (Events{rmUp, rmDown}));
  EXPECT_FALSE(IsZoomed(rig.Window()));
  EXPECT_EQ(rig.Region(), "none");
}

TEST(WinRoller, DisabledNeverRolls) {
  RollerRig rig;
  rig.roller->SetEnabled(false);
  rig.Press(rig.ButtonCentre());
  EXPECT_EQ(GetCapture(), rig.Window());  // the press is still tracked
  rig.Release(rig.ButtonCentre());
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  rig.roller->SetRoller(true);
  EXPECT_FALSE(rig.roller->Roller());
  EXPECT_EQ(rig.Region(), "none");
  EXPECT_TRUE(rig.events.empty());
}

TEST(WinRoller, SettingRollerRollsOnlyOnAChange) {
  RollerRig rig;
  // Setting the value it already has raises no event, so a handler may set the same value again
  // without starting a loop.
  rig.roller->SetRoller(false);
  EXPECT_TRUE(rig.events.empty());
  rig.roller->SetRoller(true);
  rig.roller->SetRoller(true);
  EXPECT_EQ(rig.events, Events{rmUp});
  EXPECT_EQ(rig.Region(), RolledRegion(rig));
  rig.roller->SetRoller(false);
  rig.roller->SetRoller(false);
  EXPECT_EQ(rig.events, (Events{rmUp, rmDown}));
  EXPECT_EQ(rig.Region(), "none");
  EXPECT_EQ(rig.form->Width(), 300);  // the width nudge ends where it began
}

TEST(WinRoller, HandlersErrorReachesTheCallerAfterTheRoll) {
  RollerRig rig;
  // Replaces the rig's own handler. The error comes after state and region are set, so the form
  // stays rolled up and the two agree.
  rig.roller->SetOnRoller([](TObject*, TRollerMode) { throw Exception("handler failed"); });
  EXPECT_THROW(rig.roller->SetRoller(true), Exception);
  EXPECT_TRUE(rig.roller->Roller());
  EXPECT_EQ(rig.Region(), RolledRegion(rig));
}

TEST(WinRoller, RolledUpRegionFollowsRemainHeightAndWidth) {
  RollerRig rig;
  rig.roller->SetRemainHeight(10);  // rolled down: nothing to reshape yet
  EXPECT_EQ(rig.Region(), "none");
  rig.roller->SetRoller(true);
  EXPECT_EQ(rig.Region(), RolledRegion(rig));

  // While rolled up, a new remaining height reshapes the region at once, without waiting for the
  // next roll.
  rig.roller->SetRemainHeight(-3);
  EXPECT_EQ(rig.Region(), RolledRegion(rig));
  rig.form->SetWidth(250);
  EXPECT_EQ(rig.Region(), RolledRegion(rig));
  // RolledRegion reads the form's width too, so the literal 250 is what shows that the width
  // really changed.
  EXPECT_EQ(rig.Region().substr(0, 8), "(0,0,250");
  SendMessageA(rig.Window(), WM_SETTINGCHANGE, 0, 0);
  EXPECT_EQ(rig.Region(), RolledRegion(rig));
  // Reshaping is not rolling: the one event is from SetRoller.
  EXPECT_EQ(rig.events, Events{rmUp});
}

TEST(WinRoller, SizingCursorsOnTheFrame) {
  struct Case {
    WORD hitTest;
    LPCSTR cursor;  // null: the window's own handling
  } cases[] = {
      {HTLEFT, IDC_SIZEWE},       {HTRIGHT, IDC_SIZEWE},        {HTTOP, IDC_SIZENS},
      {HTBOTTOM, IDC_SIZENS},     {HTTOPLEFT, IDC_SIZENWSE},    {HTBOTTOMRIGHT, IDC_SIZENWSE},
      {HTTOPRIGHT, IDC_SIZENESW}, {HTBOTTOMLEFT, IDC_SIZENESW}, {HTCAPTION, nullptr},
  };
  RollerRig rig({.style = bsSizeable});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "hit test " << c.hitTest);
    // Cleared so that a cursor left by the case before can't pass for this one's.
    SetCursor(nullptr);
    // The low word of lParam is the hit test, the high word the mouse message. A result of 1 tells
    // the system that the cursor has been set and nothing more is to be done.
    const LRESULT result =
        SendMessageA(rig.Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(rig.Window()),
                     MAKELPARAM(c.hitTest, WM_MOUSEMOVE));
    if (c.cursor) {
      EXPECT_EQ(result, 1);
      EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, c.cursor));
    } else {
      EXPECT_NE(GetCursor(), LoadCursorA(nullptr, IDC_SIZEWE));
    }
  }
}

TEST(WinRoller, FollowsTheFormsNewWindowOnlyWhileVisible) {
  // A hidden roller does not move to the new window, and showing it afterwards doesn't make up for
  // that: the width change and the click below leave it rolled up, with no region and no second
  // event. The visible one answers both.
  for (const bool visible : {true, false}) {
    SCOPED_TRACE(visible ? "visible" : "hidden");
    RollerRig rig;
    rig.roller->SetRoller(true);
    rig.roller->SetVisible(visible);
    const HWND old = rig.Window();
    rig.form->SetBorderStyle(bsSizeable);  // the form makes itself a new window
    ASSERT_NE(rig.Window(), old);
    Pump();
    rig.roller->SetVisible(true);

    // Rolled up still, but the new window is whole until the next reshaping.
    EXPECT_TRUE(rig.roller->Roller());
    EXPECT_EQ(rig.Region(), "none");
    rig.form->SetWidth(280);
    EXPECT_EQ(rig.Region(), visible ? RolledRegion(rig) : "none");
    rig.Click();
    EXPECT_EQ(rig.roller->Roller(), !visible);
    EXPECT_EQ(rig.events, visible ? (Events{rmUp, rmDown}) : Events{rmUp});
  }
}

TEST(WinRoller, FreedBeforeItsFormGivesTheWindowBack) {
  RollerRig rig;
  TComponent::Free(rig.roller);
  rig.roller = nullptr;
  rig.Press(rig.ButtonCentre(), WM_NCLBUTTONDBLCLK);  // now the window's own double-click
  EXPECT_EQ(GetCapture(), nullptr);
  Pump();
  EXPECT_EQ(rig.Region(), "none");
}

TEST(WinRoller, LetsGoOfAWindowAtItsLastMessage) {
  struct Case {
    const char* name;
    bool hidden;
    bool later;              // another procedure put on the window after the button's
    bool rollerFreed;        // the button freed before the window goes
    bool recreated;          // the form makes itself a new window; else the form is freed
    bool earlierOnTopAtEnd;  // the procedure put on before the button's is the window's own
  } cases[] = {
      {"form freed", false, false, false, false, true},
      {"form freed, button hidden", true, false, false, false, true},
      {"window re-created", false, false, false, true, true},
      {"window re-created, button hidden", true, false, false, true, true},
      {"form freed under a later procedure", false, true, false, false, false},
      {"button freed under a later procedure, then the form", false, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built without a rig, because earlier has to be on the window before the button. Messages
    // then run from later, if present, through the button's procedure to earlier and on to the
    // form's.
    auto* form = new TForm(nullptr);
    form->SetCaption("Roll-up");
    form->SetBounds(100, 100, 300, 150);
    form->Show();
    const HWND window = form->Handle();
    PlainSubclass<0> earlier(window);
    auto* roller = new TWinRoller(form);
    roller->SetVisible(!c.hidden);
    std::optional<PlainSubclass<1>> later;
    if (c.later) later.emplace(window);
    if (c.rollerFreed) TComponent::Free(roller);
    if (c.recreated) {
      form->SetBorderStyle(bsDialog);
      Pump();
    }
    TComponent::Free(form);
    Pump();
    EXPECT_FALSE(IsWindow(window));
    // With nothing above it, the button puts earlier back before handing on the last message.
    // Under later it is not the window's own procedure and can't take itself out, so earlier is
    // not on top.
    EXPECT_EQ(earlier.currentAtEnd, c.earlierOnTopAtEnd);
    // The names were noted before the button came, so equal sets mean that it leaves no property
    // of its own behind.
    EXPECT_EQ(earlier.propertiesAtEnd, earlier.propertiesBefore);
  }
}

TEST(WinRoller, FreedUnderALaterProcedureKeepsTheChain) {
  RollerRig rig;
  const HWND window = rig.Window();
  // The class's procedure lies below the button's; the window must have it back at the end.
  const LONG_PTR formProc = GetClassLongPtrA(window, GCLP_WNDPROC);
  PlainSubclass<0> later(window);
  // The button's procedure is the one later hands messages to, so it must go on passing them after
  // its object is freed.
  TComponent::Free(rig.roller);
  rig.roller = nullptr;

  const int seen = later.messages;
  SendMessageA(window, WM_CLOSE, 0, 0);  // the form's own answer: it hides
  EXPECT_GT(later.messages, seen);
  EXPECT_FALSE(IsWindowVisible(window));

  // This puts back the procedure that later found, the button's. Once Show has sent messages
  // through it, the window is on the class's own again.
  later.Remove();
  rig.form->Show();
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), formProc);
}

TEST(WinRoller, MDIChildFindsItsButton) {
  TForm* main = nullptr;
  Application->CreateForm(main);
  main->SetFormStyle(TFormStyle::fsMDIForm);
  main->SetBounds(150, 120, 700, 500);
  main->Show();
  {
    // The inner block ends the rig, and with it the child form, before main. Freed first, main
    // would take the child it owns along, and the rig would then free it a second time.
    RollerRig rig({.style = bsSizeable,
                   .formStyle = TFormStyle::fsMDIChild,
                   .owner = main,
                   .left = 30,
                   .top = 20});
    rig.Click();
    EXPECT_EQ(rig.events, Events{rmUp});
    EXPECT_EQ(rig.Region(), RolledRegion(rig));
    rig.Click();
    EXPECT_EQ(rig.events, (Events{rmUp, rmDown}));
  }
  TComponent::Free(main);
  Pump();
}

TEST(WinRoller, OwnerMustBeAForm) {
  RollerRig rig;
  auto* edit = new TEdit(rig.form, 10, 10, 100, 21);
  const LONG_PTR editProc = GetWindowLongPtrA(edit->Handle(), GWLP_WNDPROC);
  TComponent plain(nullptr);
  struct Case {
    const char* name;
    TComponent* owner;
  } cases[] = {{"a control", edit}, {"a plain component", &plain}, {"no owner", nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A constructor that throws must leave the owner's list as it was, or the owner would later
    // free an object that no longer exists.
    const size_t owned = c.owner ? c.owner->Components().size() : 0;
    try {
      new TWinRoller(c.owner);
      ADD_FAILURE() << "no error";
    } catch (const EOwnerError& e) {
      EXPECT_EQ(e.Message(), "Class of the owner is not a TForm!");
    }
    if (c.owner) {
      EXPECT_EQ(c.owner->Components().size(), owned);
    }
  }
  // The edit has a window of its own, so this shows that no procedure was left on it when it was
  // refused as owner.
  EXPECT_EQ(GetWindowLongPtrA(edit->Handle(), GWLP_WNDPROC), editProc);
}

}  // namespace
