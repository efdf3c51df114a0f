#pragma once
// The moving map reached through aqmapi.dll loaded by name when a replay into the map begins,
// for a program that only sometimes talks to the map: it starts, and does everything else,
// without the library beside it.
#include <windows.h>

#include "outputs/MovingMapApi.h"
#include "platform/win32/HandleOwner.h"

class LoadedAqmapiLibrary : public MovingMapApi {
 public:
  // Loads aqmapi.dll from where Windows looks for a program's libraries (the program's folder
  // first) and binds the five calls by their plain names. Raises Exception with a message that
  // says what is missing.
  LoadedAqmapiLibrary();

  int32_t APIsetTimeout(int32_t timeout) override { return setTimeout_(timeout); }
  int32_t FindAqm() override { return findAqm_(); }
  int32_t StopMM() override { return stopMM_(); }
  int32_t StartMMapi() override { return startMMapi_(); }
  int32_t SendMMstring(const char* sentence) override;

 private:
  // The library's own calling convention, as its header declares it.
  using IntCall = int32_t(__stdcall*)(int32_t);
  using PlainCall = int32_t(__stdcall*)();
  using SentenceCall = int32_t(__stdcall*)(char**);

  template <class Call>
  Call Bind(const char* name) const;

  LoadedModule module_;
  IntCall setTimeout_;
  PlainCall findAqm_, stopMM_, startMMapi_;
  SentenceCall sendMMstring_;
};
