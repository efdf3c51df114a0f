#pragma once
// Unit1: the main window. A small always-on-top tool window: the track file's name, a status
// line with the last GPRMC sentence, the delay, and the buttons that drive the replay.
#include "run/MovingMapApi.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/OpenDialog.h"
#include "platform/ui/StdCtrls.h"
#include "run/ReplayTrack.h"
#include "ui/ApplicationPump.h"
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

  void bSelectClick(TObject* Sender);
  void bStopClick(TObject* Sender);
  // The replay run: returns when the replay has ended, was refused or failed.
  void bStartClick(TObject* Sender);
  void bCancelClick(TObject* Sender);
  void FormClose(TObject* Sender, TCloseAction& Action);
  // Reads the saved position and delay.
  void FormCreate(TObject* Sender);
  // Saves the position and the delay.
  void FormDestroy(TObject* Sender);

 private:
  friend class WindowReplayHost;

  bool Paused = false;
  bool StopRequested = false;

  WindowReplayHost host_{*this};
  ApplicationPump pump_;
  ReplayContext context_;
};

extern TForm1* Form1;
