/*
 * Checks forms and their controls against real windows: which styles a form asks for, what
 * survives when its window is made anew, and in which order closing, destruction and failing
 * handlers take effect. The tests create forms through the application object, act on them by
 * methods or messages, and compare the form's own view with what Windows reports. Subclass listens
 * in on a window's messages for several of them. Its state is static and shared by the tests, so
 * it follows one window at a time and its watched component must be cleared after use.
 */
#include "forms/Forms.h"

#include <gtest/gtest.h>

#include "forms/Buttons.h"
#include "forms/StdCtrls.h"
#include "platform/Exceptions.h"
#include "tests/forms/FormsTestSupport.h"

namespace {

using enum TFormBorderStyle;

// The icons count only where the border allows them: a tool window asked for all of them gets no
// minimise or maximise box, and biHelp gives a context help button on the dialog but not on the
// sizeable form.
TEST(StylesOfForm, MapBorderStylesAndIconsToWindowStyles) {
  const TBorderIcons all = biSystemMenu | biMinimize | biMaximize;
  struct Case {
    TFormBorderStyle border;
    TBorderIcons icons;
    TFormStyle formStyle;
    // Bits that must be set and bits that must be clear, in pairs; a bit named in neither is not
    // checked.
    DWORD style, noStyle, exStyle, noExStyle;
  } cases[] = {
      {bsSizeable, all, TFormStyle::fsNormal,
       WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_POPUP, 0,
       WS_EX_TOOLWINDOW | WS_EX_TOPMOST},
      {bsSingle, biSystemMenu | biMinimize, TFormStyle::fsNormal,
       WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, WS_THICKFRAME | WS_MAXIMIZEBOX, 0, 0},
      {bsToolWindow, all, TFormStyle::fsStayOnTop, WS_CAPTION | WS_SYSMENU,
       WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, 0},
      {bsSizeToolWin, 0, TFormStyle::fsNormal, WS_CAPTION | WS_THICKFRAME, WS_SYSMENU,
       WS_EX_TOOLWINDOW, 0},
      {bsDialog, biSystemMenu | biHelp, TFormStyle::fsNormal, WS_CAPTION | WS_SYSMENU,
       WS_THICKFRAME | WS_MINIMIZEBOX, WS_EX_DLGMODALFRAME | WS_EX_CONTEXTHELP, 0},
      {bsSizeable, all | biHelp, TFormStyle::fsNormal, WS_MAXIMIZEBOX, 0, 0, WS_EX_CONTEXTHELP},
      {bsNone, all, TFormStyle::fsNormal, WS_POPUP, WS_CAPTION | WS_SYSMENU, 0, 0},
      {bsSizeable, all, TFormStyle::fsMDIChild, WS_CAPTION, 0, WS_EX_MDICHILD, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.border));
    FormWindowStyles styles = StylesOfForm(c.border, c.icons, c.formStyle);
    // Compared with the whole mask, not just with zero, because WS_CAPTION consists of two bits
    // and one of them alone would not be a caption.
    EXPECT_EQ(styles.style & c.style, c.style);
    EXPECT_EQ(styles.style & c.noStyle, 0u);
    EXPECT_EQ(styles.exStyle & c.exStyle, c.exStyle);
    EXPECT_EQ(styles.exStyle & c.noExStyle, 0u);
  }
}

// A component subclasses a form's window the way the roll-up button does and records what
// reaches it, handing every message on.
struct Subclass {
  static inline WNDPROC previous = nullptr;
  static inline std::vector<UINT> seen;
  // May stay null; when set, it must outlive the window's WM_DESTROY, where its state is read.
  static inline TComponent* watched = nullptr;
  static inline bool watchedDestroyingAtDestroy = false;

  static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    seen.push_back(msg);
    // Read before the message is handed on, so this is the component's state when WM_DESTROY
    // arrives and not after the form has dealt with it.
    if (msg == WM_DESTROY && watched) watchedDestroyingAtDestroy = watched->Destroying();
    return CallWindowProcA(previous, window, msg, wParam, lParam);
  }
  // Needs a window that exists and is not yet subclassed by Proc: a second call on the same window
  // would store Proc as its own predecessor, and it would then call itself without end. The
  // watched component is left as it was.
  static void Install(HWND window) {
    seen.clear();
    previous = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
  }
  static bool Saw(UINT msg) { return std::find(seen.begin(), seen.end(), msg) != seen.end(); }
};

// The steps build on each other: the tool window style expected after the icon change is the one
// the border change brought in.
TEST(Form, ChangingTheBorderRecreatesTheWindowAndKeepsItsState) {
  ApplicationScope app;
  TForm* form = nullptr;
  app->CreateForm(form);
  auto* edit = new TEdit(form, 10, 10, 100, 21);
  form->SetBounds(40, 50, 300, 200);
  form->SetCaption("Re-created");
  form->Show();
  edit->SetText("kept");
  HWND first = form->Handle();
  // Only this first window is listened to; the windows that replace it are not. The WM_DESTROY
  // looked for at the end therefore belongs to the first step.
  Subclass::Install(first);

  struct Step {
    std::function<void()> change;
    DWORD exStyle;
  } steps[] = {
      {[&] { form->SetBorderStyle(bsToolWindow); }, WS_EX_TOOLWINDOW},
      {[&] { form->SetBorderIcons(biSystemMenu); }, WS_EX_TOOLWINDOW},
  };
  for (const Step& step : steps) {
    // Fetched anew in each round, since the previous step has already replaced the window.
    HWND old = form->Handle();
    step.change();
    ASSERT_NE(form->Handle(), old);
    EXPECT_FALSE(IsWindow(old));
    EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & step.exStyle);
    EXPECT_EQ(TForm::FromHandle(form->Handle()), form);
    EXPECT_EQ(form->Left(), 40);
    EXPECT_EQ(form->Top(), 50);
    EXPECT_TRUE(form->Visible());
    EXPECT_EQ(WindowTextOf(form->Handle()), "Re-created");
    EXPECT_EQ(edit->Text(), "kept");
    // The edit must hang in the new window too; keeping its text alone would not show that.
    EXPECT_EQ(GetParent(edit->Handle()), form->Handle());
  }
  EXPECT_TRUE(Subclass::Saw(WM_DESTROY));
}

// The form created first is the main form, so closing the second one only hides it and the
// application runs on.
TEST(Form, ASubclassedWindowHandsMessagesOnToTheForm) {
  ApplicationScope app;
  TForm* main = nullptr;
  TForm* other = nullptr;
  app->CreateForm(main);
  app->CreateForm(other);
  other->Show();
  Subclass::Install(other->Handle());
  // Starts as a value the form is not expected to offer, so caHide can only have come from the
  // form's own call of OnClose.
  TCloseAction given = TCloseAction::caNone;
  other->OnClose = [&](TObject*, TCloseAction& action) { given = action; };
  SendMessageA(other->Handle(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(Subclass::Saw(WM_CLOSE));
  EXPECT_EQ(given, TCloseAction::caHide);
  EXPECT_FALSE(other->Visible());
  EXPECT_FALSE(app->Terminated());
}

// The order under test is: hide the window, run OnDestroy while the controls still hold their
// text, mark the owned components as being destroyed, then destroy the window. The error thrown in
// OnDestroy goes to the box and must not stop the steps after it.
TEST(Form, DestructionHidesThenRunsOnDestroyWhileEverythingExists) {
  ApplicationScope app;
  MessageBoxRecorder boxes;
  TForm* form = nullptr;
  app->CreateForm(form);
  auto* edit = new TEdit(form, 10, 10, 100, 21, "still here");
  auto* component = new TComponent(form);
  form->Show();
  HWND window = form->Handle();
  Subclass::Install(window);
  Subclass::watched = component;
  // True beforehand, so the check also fails if the handler does not run at all.
  bool visibleInOnDestroy = true;
  std::string textInOnDestroy;
  form->OnDestroy = [&](TObject*) {
    visibleInOnDestroy = IsWindowVisible(window);
    textInOnDestroy = edit->Text();
    throw Exception("Unable to write to X");
  };
  app->DestroyComponents();
  // The component is gone by now. The static pointer would otherwise dangle and be read at the
  // next WM_DESTROY of a subclassed window.
  Subclass::watched = nullptr;
  EXPECT_FALSE(visibleInOnDestroy);
  EXPECT_EQ(textInOnDestroy, "still here");
  EXPECT_TRUE(Subclass::watchedDestroyingAtDestroy);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"Unable to write to X."});
}

// Runs its OnCreate from within its own constructor. If DoCreate let the error out, the flag after
// it would stay false and the half-built form would be lost.
class FailingCreateForm : public TForm {
 public:
  explicit FailingCreateForm(TComponent* owner) : TForm(owner) {
    OnCreate = [this](TObject*) {
      SetCaption("begun");
      throw EConvertError("'' is not a valid integer value");
    };
    DoCreate();
    constructed = true;
  }
  bool constructed = false;
};

TEST(Form, CreationCompletesWhenOnCreateFails) {
  ApplicationScope app;
  MessageBoxRecorder boxes;
  FailingCreateForm* form = nullptr;
  app->CreateForm(form);
  EXPECT_TRUE(form->constructed);
  // What the handler did before it failed is kept.
  EXPECT_EQ(form->Caption(), "begun");
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"'' is not a valid integer value."});
}

TEST(Form, ButtonClicksRunTheirHandlerAndErrorsStopAtTheWindow) {
  ApplicationScope app;
  MessageBoxRecorder boxes;
  TForm* form = nullptr;
  app->CreateForm(form);
  auto* button = new TBitBtn(form, 10, 10, 75, 25, "Go");
  int clicks = 0;
  button->OnClick = [&](TObject* sender) {
    EXPECT_EQ(sender, button);
    // The first click succeeds and the second throws. The error must end in the box, because an
    // exception must not travel through the system code that called the window procedure.
    if (++clicks == 2) throw Exception("File not found");
  };
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  SendMessageA(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"File not found."});
}

// The tab order follows the order of creation, and the label made between the edits and the
// buttons takes no place in it.
TEST(Form, ClientSizeStylesAndTabOrderOfAToolWindow) {
  ApplicationScope app;
  TForm* form = nullptr;
  app->CreateForm(form);
  form->SetBorderStyle(bsToolWindow);
  form->SetFormStyle(TFormStyle::fsStayOnTop);
  // The size is that of the inside, without frame and caption, so it must be met exactly whatever
  // border the form has.
  form->SetClientSize(458, 99);
  std::vector<TControl*> tabOrder = {new TEdit(form, 5, 5, 50, 21), new TEdit(form, 5, 30, 50, 21)};
  new TLabel(form, 60, 5, 40, 13, "no stop");
  tabOrder.push_back(new TBitBtn(form, 60, 30, 50, 25, "one"));
  tabOrder.push_back(new TBitBtn(form, 120, 30, 50, 25, "two"));
  form->Show();

  RECT client;
  GetClientRect(form->Handle(), &client);
  EXPECT_EQ(client.right, 458);
  EXPECT_EQ(client.bottom, 99);
  EXPECT_EQ(form->ClientWidth(), 458);
  EXPECT_TRUE(GetWindowLongA(form->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  HWND control = nullptr;
  for (TControl* expected : tabOrder) {
    // A null control asks for the first tab stop; each one found is then the starting point for
    // the next.
    control = GetNextDlgTabItem(form->Handle(), control, FALSE);
    EXPECT_EQ(control, expected->Handle());
  }
}

TEST(Form, MDIChildrenLiveInTheMainFormsClientArea) {
  ApplicationScope app;
  TForm* main = nullptr;
  TForm* child = nullptr;
  app->CreateForm(main);
  // Has to come before the child is shown, since it is the main form's client window that becomes
  // the child's parent.
  main->SetFormStyle(TFormStyle::fsMDIForm);
  main->SetBounds(100, 100, 600, 400);
  main->Show();
  ASSERT_NE(main->ClientHandle(), nullptr);
  app->CreateForm(child);
  child->SetFormStyle(TFormStyle::fsMDIChild);
  child->SetBounds(20, 30, 200, 150);
  child->Show();
  EXPECT_EQ(GetParent(child->Handle()), main->ClientHandle());
  // Measured from the main form's client area, so it stays 20 although the main form itself stands
  // at 100 on the screen.
  EXPECT_EQ(child->Left(), 20);
  EXPECT_EQ(child->Top(), 30);
  EXPECT_EQ(TForm::FromHandle(child->Handle()), child);
}

}  // namespace
