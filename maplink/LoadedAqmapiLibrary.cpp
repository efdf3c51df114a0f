/*
 * Loads the map's library at run time and looks up its exports once, in the constructor, so later
 * calls go straight through stored function pointers. A failed load or a missing export throws
 * Exception there, so an object that exists has every pointer set and the call methods need no
 * null check.
 */
#include "maplink/LoadedAqmapiLibrary.h"

#include <string>

#include "platform/Exceptions.h"

namespace {

constexpr char kLibrary[] = "aqmapi.dll";

std::string SystemMessage(DWORD error) {
  char text[512] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, text, sizeof text, nullptr);
  // A failed FormatMessageA returns 0, which leaves the text empty and leads to the numbered
  // fallback below, such as "Windows error 5".
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.')) {
    message.pop_back();
  }
  return message.empty() ? "Windows error " + std::to_string(error) : message;
}

HMODULE LoadMapLibrary() {
  const HMODULE module = LoadLibraryA(kLibrary);
  if (module != nullptr) return module;
  // Read before the message strings are built, since other calls may overwrite the thread's last
  // error.
  const DWORD error = GetLastError();
  if (error == ERROR_MOD_NOT_FOUND) {
    throw Exception(std::string("--to-map: the moving map's API library ") + kLibrary +
                    " was not found; copy it beside trailcast-cli.exe");
  }
  throw Exception(std::string("--to-map: the moving map's API library ") + kLibrary +
                  " cannot be loaded: " + SystemMessage(error));
}

}  // namespace

// Members initialise in the order the class declares them, so module_ must stay declared ahead of
// the pointers: Bind reads it.
LoadedAqmapiLibrary::LoadedAqmapiLibrary()
    : module_(LoadMapLibrary()),
      setTimeout_(Bind<IntCall>("aqmAPIsetTimeout")),
      findAqm_(Bind<PlainCall>("aqmFindAqm")),
      stopMM_(Bind<PlainCall>("aqmStopMM")),
      startMMapi_(Bind<PlainCall>("aqmStartMMapi")),
      sendMMstring_(Bind<SentenceCall>("aqmSendMMstring")) {}

template <class Call>
Call LoadedAqmapiLibrary::Bind(const char* name) const {
  const FARPROC address = GetProcAddress(module_.Get(), name);
  if (address == nullptr) {
    throw Exception(std::string("--to-map: ") + kLibrary + " has no function " + name +
                    "; is it the moving map's API library?");
  }
  // GetProcAddress answers every export as one pointer type; the call's own type is the
  // library's declaration.
  return reinterpret_cast<Call>(reinterpret_cast<void*>(address));
}

int32_t LoadedAqmapiLibrary::SendMMstring(const char* sentence) {
  // The library takes a pointer to a pointer and only reads through it; the text stays ours
  // and unchanged until the call returns.
  char* text = const_cast<char*>(sentence);
  return sendMMstring_(&text);
}
