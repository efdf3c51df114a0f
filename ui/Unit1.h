#pragma once
// Unit1: the main window. A small always-on-top tool window: the track file's name, a status
// line with the last GPRMC sentence, the delay, and the buttons that drive the replay.
#include <memory>
#include <string>
#include <vector>

#include "controller/ReplayTrack.h"
#include "forms/Buttons.h"
#include "forms/Forms.h"
#include "forms/OpenDialog.h"
#include "forms/StdCtrls.h"
#include "outputs/MovingMapApi.h"
#include "platform/TimeZone.h"
#include "ui/ApplicationPump.h"
#include "ui/BrowserPage.h"
#include "ui/ReplayOptions.h"
#include "ui/TcpOutput.h"
#include "ui/WindowReplayHost.h"
#include "winroll/WinRoll.h"

class TForm1 : public TForm {
 public:
  // `map` is the moving map the replay feeds; it must outlive the form.
  TForm1(TComponent* owner, MovingMapApi& map);
  ~TForm1() override;

  TBitBtn* bSelect;
  TOpenDialog* OpenDialog1;
  TBitBtn* bStop;
  TBitBtn* bStart;
  TBitBtn* bCancel;
  TEdit* cDelay;
  TLabel* label1;
  TEdit* cGPSstring;
  TEdit* cFname;
  TLabel* Label2;
  TWinRoller* WinRoller1;
  TOpenDialog* AisDialog;  // the other vessels' track files

  void bSelectClick(TObject* Sender);
  void bStopClick(TObject* Sender);
  // The replay run: returns when the replay has ended, was refused or failed.
  void bStartClick(TObject* Sender);
  void bCancelClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Reads the saved position, delay and replay options.
  void FormCreate(TObject* Sender);
  // Saves the position, the delay and the replay options.
  void FormDestroy(TObject* Sender);
  // The replay options' items of the system menu.
  bool FormSystemCommand(WPARAM command);
  // Files dropped on the window: taken as SelectGivenFiles takes them while Select File can be
  // used; otherwise refused with a message, and the replay goes on undisturbed.
  void FormDropFiles(const std::vector<std::string>& names);
  // Files given otherwise than by the dialog (dropped, or on the command line): the first is
  // selected as Select File selects a confirmed file, by its full path, once it opens for
  // reading. One that does not open raises the error a replay would and changes nothing. After
  // more than one, a message says that one file is replayed at a time.
  void SelectGivenFiles(const std::vector<std::string>& names);

  const ReplayOptions& Options() const { return replayOptions_; }

 private:
  friend class WindowReplayHost;

  bool Paused = false;
  bool StopRequested = false;

  // What Select File does before its dialog: a cancelled run still finishing its wait stops.
  void StopBeforeChoosing();
  // Shows the options in the menu and the delay box.
  void ShowReplayOptions();
  // The other vessels' dialog: the files confirmed in it replace those before; cancelled, they
  // stay.
  void ChooseAisTracks();
  // Switches the TCP server on or off; a server that cannot start is reported and stays off.
  void SwitchTcpServer(bool on);
  // Switches the live map page on or off; on, the browser opens it when `show`. A port that
  // cannot be opened is reported and the item stays off.
  void SwitchBrowserPage(bool on, bool show);
  // What the next run does, from the options as they are at its Start.
  void ChooseReplay();
  // The pace as the page's panel shows it: "10x", or the delay "500 ms".
  std::string PaceText();

  WindowReplayHost host_{*this};
  ApplicationPump pump_;
  ReplayContext context_;
  ReplayOptions replayOptions_;
  bool replaySectionStored_ = false;  // the settings file had [Replay] keys at the start
  TcpOutput tcp_;
  BrowserPage browser_;
  std::unique_ptr<TimeZoneRule> zone_;  // for the standard form's UTC, made at the first run
};

extern TForm1* Form1;
