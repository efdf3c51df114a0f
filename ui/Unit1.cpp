#include "ui/Unit1.h"

#include "controller/RunControls.h"
#include "formats/InputFormats.h"
#include "forms/Application.h"
#include "forms/MessageBoxes.h"
#include "nmea/ReceiverChoice.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"
#include "platform/PreciseTime.h"
#include "platform/ReadOnlyFile.h"
#include "res/Version.h"
#include "ui/GivenFiles.h"
#include "ui/ReplayMenu.h"
#include "ui/Settings.h"
#include "ui/WindowTraffic.h"

TForm1* Form1 = nullptr;

namespace {

constexpr char kSection[] = "System";
constexpr char kReplaySection[] = "Replay";
// Not a value anyone stores: tells a missing key from an empty one.
constexpr char kAbsent[] = "\x01";

std::optional<std::string> ReadReplayKey(const std::string& key) {
  std::string value = ReadSetting(kReplaySection, key, kAbsent);
  if (value == kAbsent) return std::nullopt;
  return value;
}

}  // namespace

TForm1::TForm1(TComponent* owner, MovingMapApi& map)
    : TForm(owner), context_{host_, pump_, map, SystemTickCounter(), SystemLocalClock()} {
  SetCaption("Aquilmap - Track File to Moving Map (Version " TRAILCAST_VERSION ")");
  SetBorderStyle(TFormBorderStyle::bsToolWindow);
  SetFormStyle(TFormStyle::fsStayOnTop);
  SetLeft(295);
  SetTop(261);
  SetClientSize(458, 99);

  // Created in tab order: cFname, cGPSstring, cDelay, bSelect, bStart, bStop, bCancel.
  Label2 = new TLabel(this, 8, 9, 47, 13, "Track File");
  cFname = new TEdit(this, 62, 5, 388, 21);
  cGPSstring = new TEdit(this, 8, 32, 442, 21);
  cGPSstring->SetReadOnly(true);
  label1 = new TLabel(this, 11, 70, 49, 13, "Delay (ms)");
  cDelay = new TEdit(this, 66, 66, 56, 21, "500");
  bSelect = new TBitBtn(this, 137, 66, 75, 25, "Select File");
  bStart = new TBitBtn(this, 236, 66, 61, 25, "Start");
  bStop = new TBitBtn(this, 310, 66, 61, 25, "Pause");
  bStop->SetEnabled(false);
  bCancel = new TBitBtn(this, 384, 66, 61, 25, "Cancel");
  bCancel->SetEnabled(false);

  OpenDialog1 = new TOpenDialog(this);
  OpenDialog1->Title = "Open Aquilmap Track File";
  OpenDialog1->Filter = FormatsDialogFilter();
  OpenDialog1->Options = ofHideReadOnly | ofEnableSizing | ofPathMustExist | ofFileMustExist;
  AisDialog = new TOpenDialog(this);
  AisDialog->Title = "Other Vessels' Track Files";
  AisDialog->Filter = FormatsDialogFilter();
  AisDialog->Options = OpenDialog1->Options | ofAllowMultiSelect;

  // The roll-up button subclasses the window at once, so it sees every message first.
  WinRoller1 = new TWinRoller(this);
  WinRoller1->SetEnabled(true);
  WinRoller1->SetRemainHeight(0);

  bSelect->OnClick = [this](TObject* sender) { bSelectClick(sender); };
  bStart->OnClick = [this](TObject* sender) { bStartClick(sender); };
  bStop->OnClick = [this](TObject* sender) { bStopClick(sender); };
  bCancel->OnClick = [this](TObject* sender) { bCancelClick(sender); };
  OnCreate = [this](TObject* sender) { FormCreate(sender); };
  OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
  OnDestroy = [this](TObject* sender) { FormDestroy(sender); };
  OnSystemCommand = [this](WPARAM command) { return FormSystemCommand(command); };
  OnDropFiles = [this](const std::vector<std::string>& names) { FormDropFiles(names); };
  SetAcceptsFiles(true);
  AddReplayMenu(Handle());
  DoCreate();
  // Also after a [System] value that was not a number ended the reading of the settings.
  ShowReplayOptions();
  if (replayOptions_.tcpServer) SwitchTcpServer(true);
  // A page left open from the last time finds the server again at the same address by itself.
  if (replayOptions_.browserPage) SwitchBrowserPage(true, false);
}

TForm1::~TForm1() {
  if (Form1 == this) Form1 = nullptr;
}

void TForm1::bSelectClick(TObject*) {
  StopBeforeChoosing();
  if (OpenDialog1->Execute()) cFname->SetText(OpenDialog1->FileName);
}

void TForm1::StopBeforeChoosing() {
  Paused = false;
  StopRequested = true;
  Application->ProcessMessages();
}

void TForm1::FormDropFiles(const std::vector<std::string>& names) {
  if (!bSelect->Enabled()) {
    ::ShowMessage(kDropWhileReplaying);
    return;
  }
  SelectGivenFiles(names);
}

void TForm1::SelectGivenFiles(const std::vector<std::string>& names) {
  if (names.empty()) return;
  const std::string path = FullPathOf(names.front());
  // The dialog lets only an existing file be confirmed; here the file is opened as the replay
  // will open it, so a missing or locked one is told now, with the replay's own words.
  ReadOnlyFile(path).Close();
  StopBeforeChoosing();
  cFname->SetText(path);
  if (names.size() > 1) ::ShowMessage(kOneFileAtATime);
}

void TForm1::bStopClick(TObject*) { TogglePause(host_); }

void TForm1::bStartClick(TObject*) {
  ChooseReplay();
  // Every vessel's file is read to its first timed point before the map is sent anything. Until
  // this Start's run has begun, a stop asked of an earlier run is not this one's.
  const uint64_t ownRun = context_.runGeneration + 1;
  const std::unique_ptr<Traffic> traffic = CheckedWindowTraffic(
      replayOptions_.aisTracks, context_.clock, context_.choice.zone,
      [this, ownRun] { return context_.runGeneration == ownRun && StopRequested; });
  context_.choice.traffic = traffic.get();
  const std::string file = cFname->Text();
  std::vector<PageVessel> vessels;
  if (traffic) {
    const std::vector<TargetChoice> targets = traffic->Targets();
    for (size_t i = 0; i < targets.size(); ++i) {
      vessels.push_back({static_cast<int>(i) + 1, targets[i].mmsi, targets[i].name, 'A'});
    }
  }
  const bool followed = browser_.Follow(context_.choice, file.substr(file.find_last_of("\\/:") + 1),
                                        PaceText(), std::move(vessels));
  if (!followed) {
    ReplayTrack(context_);
    return;
  }
  const uint64_t generation = context_.runGeneration;
  try {
    ReplayTrack(context_);
  } catch (...) {
    browser_.Ended(RunEnd::Cancelled);
    throw;
  }
  // No run (refused), this Start's run, or one that a newer Start took over inside a wait.
  const uint64_t runs = context_.runGeneration - generation;
  browser_.Ended(runs == 1 && cGPSstring->Text() == "File finished" ? RunEnd::Finished
                 : runs > 1                                         ? RunEnd::Superseded
                                                                    : RunEnd::Cancelled);
}

std::string TForm1::PaceText() {
  if (replayOptions_.speed != kFixedDelay) return std::to_string(replayOptions_.speed) + "x";
  try {
    return std::to_string(host_.DelayMs()) + " ms";
  } catch (const Exception&) {
    return "";  // the run itself tells what is wrong with the delay
  }
}

void TForm1::bCancelClick(TObject*) { CancelReplay(host_); }

void TForm1::FormClose(TObject*, TCloseAction&) { StopRequested = true; }

void TForm1::FormCreate(TObject*) {
  SetSettingsLocation(Application->ExeName());
  replayOptions_ = ReadReplayOptions(ReadReplayKey);
  replaySectionStored_ = AnyReplayKeyStored(ReadReplayKey);
  LoadWindowPosition(*this, kSection, 100, 100);
  cDelay->SetText(ReadSetting(kSection, "Delay", "500"));
}

void TForm1::FormDestroy(TObject*) {
  SaveWindowPosition(*this, kSection);
  WriteSetting(kSection, "Delay", cDelay->Text());
  // A file that never had the options keeps its old contents exactly.
  if (replaySectionStored_ || replayOptions_ != ReplayOptions{}) {
    WriteReplayOptions(
        replayOptions_,
        [](const std::string& key, const std::string& value) {
          WriteSetting(kReplaySection, key, value);
        },
        ReadReplayKey);
  }
  tcp_.Close();
  browser_.Close();
}

bool TForm1::FormSystemCommand(WPARAM command) {
  if (IsAisTracksCommand(command)) {
    ChooseAisTracks();
    return true;
  }
  if (IsTcpServerCommand(command)) {
    SwitchTcpServer(!replayOptions_.tcpServer);
    return true;
  }
  if (IsBrowserPageCommand(command)) {
    SwitchBrowserPage(!replayOptions_.browserPage, true);
    return true;
  }
  std::optional<ReplayOptions> after = AfterMenuCommand(replayOptions_, command);
  if (!after) return false;
  replayOptions_ = *after;
  ShowReplayOptions();
  return true;
}

void TForm1::ChooseAisTracks() {
  AisDialog->FileName.clear();
  if (!AisDialog->Execute()) return;
  replayOptions_.aisTracks = AisDialog->Files;
  ShowReplayOptions();
}

void TForm1::ShowReplayOptions() {
  ShowReplayMenu(Handle(), replayOptions_);
  // The recorded pace has no use for the delay; its text stays for the fixed delay.
  cDelay->SetEnabled(replayOptions_.speed == kFixedDelay);
}

void TForm1::SwitchTcpServer(bool on) {
  if (on) {
    try {
      tcp_.Open(replayOptions_.tcpAddress, replayOptions_.tcpPort);
    } catch (const Exception& e) {
      on = false;
      ::ShowMessage("Cannot serve NMEA on TCP port " + std::to_string(replayOptions_.tcpPort) +
                    ": " + e.Message());
    }
  } else {
    tcp_.Close();
  }
  replayOptions_.tcpServer = on;
  ShowReplayOptions();
}

void TForm1::SwitchBrowserPage(bool on, bool show) {
  if (!on) {
    browser_.Close();
  } else {
    try {
      browser_.Open(replayOptions_.httpPort);
      replayOptions_.httpPort = browser_.Port();
    } catch (const Exception& e) {
      on = false;
      ::ShowMessage("Cannot show the replay in the browser: " + e.Message());
    }
  }
  replayOptions_.browserPage = on;
  ShowReplayOptions();
  if (on && show && !OpenUrl(browser_.Url())) {
    ::ShowMessage("No browser could be started: open " + browser_.Url() + " in one");
  }
}

void TForm1::ChooseReplay() {
  // Afresh for every run: what an output added for the last one (the page's) is gone.
  context_.choice = RunChoice{};
  RunChoice& choice = context_.choice;
  const bool recorded = replayOptions_.speed != kFixedDelay;
  choice.pace = recorded ? PaceKind::Recorded : PaceKind::FixedDelay;
  choice.recorded.factor = static_cast<double>(replayOptions_.speed);
  choice.plan.passes = replayOptions_.loop ? 0 : 1;
  // A file without times: driven at the route speed when asked, else with the fixed delay the
  // clock stands in as for the track format's missing stamps; the recorded pace refuses it.
  choice.read.clockForMissingTimes = !recorded;
  choice.read.routeSpeedKnots.reset();
  if (replayOptions_.driveRoutes) choice.read.routeSpeedKnots = replayOptions_.routeSpeed;
  choice.points.rateHz.reset();
  if (replayOptions_.smoothMotion) choice.points.rateHz = 1;
  choice.outputs = {&tcp_};
  if (!zone_) zone_ = SystemTimeZone();
  choice.zone = zone_.get();
  choice.utcClock = &SystemUtcClock();
  context_.mapForm = replayOptions_.standardSentences ? SentenceForm::Standard : SentenceForm::Map;
  choice.receiver = replayOptions_.fullSentences ? FullReceiverChoice() : ReceiverChoice();
  context_.preciseTicks = &PreciseTickCounter();
}
