/*
 * Keeps small values as text in an INI file. The path is put together at each access from a
 * directory held in a file-wide variable, so SetSettingsLocation has to run before the first read
 * or write. Window positions go through ReadSetting and WriteSetting as decimal text.
 */
#include "ui/Settings.h"

#include "forms/Forms.h"
#include "forms/IniFiles.h"
#include "forms/Screen.h"
#include "platform/Convert.h"

namespace {

constexpr char kSettingsFileName[] = "Trailcast.ini";
// Where a position past the screen's edge is put back; fixed, whatever the defaults are.
constexpr int32_t kOffScreenEdge = 100;

std::string gSettingsDirectory;
std::string gDirectoryOverride;

}  // namespace

std::string SettingsDirectoryOf(const std::string& exePath) {
  size_t cut = exePath.find_last_of("\\:");
  // The character at the cut is kept at first because a colon has to stay: "C:Trailcast.exe" gives
  // "C:", while a backslash is taken off by the next line.
  std::string directory = cut == std::string::npos ? std::string() : exePath.substr(0, cut + 1);
  if (!directory.empty() && directory.back() == '\\') directory.pop_back();
  return directory;
}

void SetSettingsLocation(const std::string& exePath) {
  gSettingsDirectory =
      gDirectoryOverride.empty() ? SettingsDirectoryOf(exePath) : gDirectoryOverride;
}

void SetSettingsDirectoryOverride(std::string directory) {
  gDirectoryOverride = std::move(directory);
}

std::string SettingsPath() { return gSettingsDirectory + "\\" + kSettingsFileName; }

std::string ReadSetting(const std::string& section, const std::string& key,
                        const std::string& defaultValue) {
  TIniFile ini(SettingsPath());
  return ini.ReadString(section, key, defaultValue);
}

void WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
  TIniFile ini(SettingsPath());
  ini.WriteString(section, key, value);
}

void LoadWindowPosition(TForm& window, const std::string& section, int32_t defaultLeft,
                        int32_t defaultTop) {
  // The default makes the same trip through text as a stored value, so the edge checks below
  // correct it too.
  int32_t left = StrToInt(ReadSetting(section, "Left", IntToStr(defaultLeft)));
  int32_t top = StrToInt(ReadSetting(section, "Top", IntToStr(defaultTop)));
  if (left < 0) left = 0;
  if (top < 0) top = 0;
  if (left > ScreenWidth()) left = kOffScreenEdge;
  if (top > ScreenHeight()) top = kOffScreenEdge;
  window.SetLeft(left);
  window.SetTop(top);
}

void SaveWindowPosition(const TForm& window, const std::string& section) {
  // WriteSetting raises on failure, so a failed first write leaves the stored Top as it was.
  WriteSetting(section, "Left", IntToStr(window.Left()));
  WriteSetting(section, "Top", IntToStr(window.Top()));
}
