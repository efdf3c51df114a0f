// Trailcast.exe: the tool window that replays a track file into the moving map.
#include <windows.h>

#include "forms/Application.h"
#include "maplink/AqmapiLibrary.h"
#include "ui/GivenFiles.h"
#include "ui/Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  AqmapiLibrary map;
  Application->Initialize();
  Application->CreateForm(Form1, map);
  // A file named on the command line is selected with the window on screen, so that a message
  // about it has the window behind it.
  if (const std::vector<std::string> files = CommandLineFiles(GetCommandLineW()); !files.empty()) {
    Form1->Show();
    RunGuarded([&] { Form1->SelectGivenFiles(files); });
  }
  Application->Run();
  // Freeing the main form hides it, then saves the settings in its destruction handler.
  Application->DestroyComponents();
  return 0;
}
