// Trailcast.exe: the tool window that replays a track file into the moving map.
#include <windows.h>

#include "forms/Application.h"
#include "maplink/AqmapiLibrary.h"
#include "ui/Unit1.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  AqmapiLibrary map;
  Application->Initialize();
  Application->CreateForm(Form1, map);
  Application->Run();
  // Freeing the main form hides it, then saves the settings in its destruction handler.
  Application->DestroyComponents();
  return 0;
}
