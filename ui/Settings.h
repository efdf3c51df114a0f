#pragma once
// The settings file: the main window's position and the delay, kept in "Trailcast.ini" beside
// the executable. Every read and write opens and releases its own INI-file object.
#include <cstdint>
#include <string>

class TForm;

// The directory part of an executable's path (up to its last backslash or colon), without a
// trailing backslash: "C:\Tools\Trailcast.exe" gives "C:\Tools", "C:\Trailcast.exe" gives "C:".
std::string SettingsDirectoryOf(const std::string& exePath);

// Settles where the settings live for the rest of the run: beside the executable at `exePath`.
void SetSettingsLocation(const std::string& exePath);

// Tests keep their settings in a directory of their own; an empty text puts them beside the
// executable again. Takes effect at the next SetSettingsLocation.
void SetSettingsDirectoryOverride(std::string directory);

// The settings directory, a backslash and the settings file's name.
std::string SettingsPath();

// The stored value, also when it is empty; `defaultValue` when the file, section or key is absent.
std::string ReadSetting(const std::string& section, const std::string& key,
                        const std::string& defaultValue);

// Raises "Unable to write to <settings path>" when the write fails.
void WriteSetting(const std::string& section, const std::string& key, const std::string& value);

// Moves `window` to the stored position: negative edges become 0, edges past the primary
// screen's width or height become 100. A stored value that is not an integer raises the
// conversion error before the window is moved.
void LoadWindowPosition(TForm& window, const std::string& section, int32_t defaultLeft,
                        int32_t defaultTop);

// Writes the window's left and then its top edge.
void SaveWindowPosition(const TForm& window, const std::string& section);
