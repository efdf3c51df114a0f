#pragma once
// Whether the test runs under Wine. Wine's XmlLite lets some faults pass that Windows' own
// refuses (an undeclared entity, bytes that are not UTF-8); those cases are checked where the
// parser is strict.
#ifdef _WIN32
#include <windows.h>
#endif

inline bool UnderWine() {
#ifdef _WIN32
  const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
  return false;
#endif
}
