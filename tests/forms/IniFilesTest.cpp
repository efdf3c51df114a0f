/*
 * Checks reading and writing of single keys in ini files on disk, each test in a temporary folder
 * of its own. Files are prepared as raw bytes and then used through TIniFile, whose reads need a
 * default for keys that are absent and whose failed writes raise an error.
 */
#include "forms/IniFiles.h"

#include <gtest/gtest.h>

#include "tests/forms/FormsTestSupport.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempFiles.h"

namespace {

TEST(IniFile, ReadsAbsentKeysAsTheDefaultAndEmptyValuesAsEmpty) {
  TempDir dir;
  TIniFile ini(dir.File("a.ini"));
  // Written after the object was made, so the values are found only if the file is read at the
  // call.
  WriteFileBytes(ini.FileName(), "[System]\r\nLeft=12\r\nDelay=\r\n[Other]\r\nTop=7\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  } cases[] = {
      {"System", "Left", "12"}, {"System", "Delay", ""},        {"System", "Top", "default"},
      {"Other", "Top", "7"},    {"Missing", "Left", "default"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "default"), c.expected);
  }
  EXPECT_EQ(TIniFile(dir.File("none.ini")).ReadString("System", "Left", "100"), "100");
}

// Covers a key replaced, a key added to a section that exists, and a key in a new section.
TEST(IniFile, WritesOneKeyAndKeepsTheRest) {
  TempDir dir;
  TIniFile ini(dir.File("a.ini"));
  WriteFileBytes(ini.FileName(), "[System]\r\nLeft=12\r\nOwn=mine\r\n[Other]\r\nTop=7\r\n");
  ini.WriteString("System", "Left", "-20");
  ini.WriteString("System", "Delay", "abc");
  ini.WriteString("New", "Key", "");
  EXPECT_EQ(ini.ReadString("System", "Left", ""), "-20");
  EXPECT_EQ(ini.ReadString("System", "Own", ""), "mine");
  EXPECT_EQ(ini.ReadString("System", "Delay", ""), "abc");
  EXPECT_EQ(ini.ReadString("Other", "Top", ""), "7");
  // The default differs from the stored empty value, so an empty answer proves that the key was
  // written.
  EXPECT_EQ(ini.ReadString("New", "Key", "absent"), "");
}

TEST(IniFile, AFailedWriteRaisesWithTheFilesPath) {
  TempDir dir;
  // The folder "missing" is not created, so the file cannot be either.
  const std::string path = dir.File("missing\\a.ini");
  try {
    TIniFile(path).WriteString("System", "Left", "1");
    FAIL() << "no error";
  } catch (const EIniFileException& e) {
    EXPECT_EQ(e.Message(), "Unable to write to " + path);
  }
}

}  // namespace
