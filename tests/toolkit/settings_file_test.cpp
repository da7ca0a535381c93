// SPDX-License-Identifier: MIT
// The per-user settings file: readable text, names without case, atomic replace.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "settings/settings.h"
#include "toolkit/settings_file.h"

namespace orvi {
namespace {

namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    std::string tmpl = (fs::temp_directory_path() / "orvi-settings-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
  }
  ~SettingsFileTest() override { fs::remove_all(dir_); }

  std::string Path() const { return dir_ + "/Quilmor/settings.ini"; }
  void Write(const std::string& text) {
    fs::create_directories(dir_ + "/Quilmor");
    std::ofstream(Path(), std::ios::binary) << text;
  }
  std::string Read() const {
    std::ifstream in(Path(), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
};

TEST_F(SettingsFileTest, WritesAPlainTextFileAPersonCanRead) {
  SettingsFile store(dir_);
  EXPECT_FALSE(store.Get(kAppName, kSectionName, "Speed").has_value());
  store.Set(kAppName, kDialogSectionName, "Speed", "9");
  store.Set(kAppName, kDialogSectionName, "ClearFreq", "000");
  EXPECT_EQ(Read(), "[orvi]\nSpeed=9\nClearFreq=000\n");
  EXPECT_EQ(store.PathFor(kAppName), Path());
}

TEST_F(SettingsFileTest, NamesMatchWithoutRegardToCaseAndOtherContentIsKept) {
  Write("; written by hand\n[Other]\nspeed=3\n\n[ORVI]\nSPEED = 7\nColour=blue\n[Last]\nx=1\n");
  SettingsFile store(dir_);
  EXPECT_EQ(store.Get("quilmor", "Orvi", "Speed"), "7");
  EXPECT_EQ(store.Get(kAppName, "other", "SPEED"), "3");
  store.Set(kAppName, kDialogSectionName, "speed", "2");
  store.Set(kAppName, kSectionName, "Style", "4");
  EXPECT_EQ(Read(),
            "; written by hand\n[Other]\nspeed=3\n\n[ORVI]\nspeed=2\nColour=blue\nStyle=4\n"
            "[Last]\nx=1\n");
}

TEST_F(SettingsFileTest, AnotherApplicationsFileIsUntouched) {
  SettingsFile store(dir_);
  store.Set("Elsewhere", "S", "k", "v");
  store.Set(kAppName, kSectionName, "Speed", "4");
  EXPECT_EQ(store.Get("Elsewhere", "S", "k"), "v");
  EXPECT_FALSE(store.Get("Elsewhere", kSectionName, "Speed").has_value());
}

TEST_F(SettingsFileTest, ACorruptFileReadsAsMissingKeysAndIsKeptAsideOnWrite) {
  Write(std::string("[Orvi]\nSpeed=7\n\0\xff\xfe", 18));
  SettingsFile store(dir_);
  EXPECT_FALSE(store.Get(kAppName, kSectionName, "Speed").has_value());
  store.Set(kAppName, kSectionName, "Speed", "5");
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=5\n");
  EXPECT_TRUE(fs::exists(Path() + ".corrupt"));
}

TEST_F(SettingsFileTest, TheEngineRunsOnAStoreThatCannotBeWritten) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes through read-only folders";
  Write("[Orvi]\nSpeed=10\n");
  ::chmod((dir_ + "/Quilmor").c_str(), 0500);
  SettingsFile store(dir_);
  SettingsAccess access(store);
  EXPECT_EQ(access.ReadSetting(SettingKey::Speed), "5");  // repaired in use, not on disk
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=10\n");
  ::chmod((dir_ + "/Quilmor").c_str(), 0700);
}

TEST_F(SettingsFileTest, AWriteThatFailsLeavesTheFileAndNoDebris) {
  Write("[Orvi]\nSpeed=7\n");
  // A folder where the new file's sibling would go makes the write fail.
  fs::remove(Path());
  fs::create_directories(Path());
  SettingsFile store(dir_);
  store.Set(kAppName, kSectionName, "Speed", "3");  // must not throw or crash
  EXPECT_TRUE(fs::is_directory(Path()));
  int entries = 0;
  for (const auto& e : fs::directory_iterator(dir_ + "/Quilmor")) entries += e.exists();
  EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFileTest, AProcessKilledMidWriteNeverLeavesATornFile) {
  const std::string before = "[Orvi]\nSpeed=7\nStyle=3\n";
  Write(before);
  // Children are killed at random moments while they rewrite the file.
  for (int attempt = 0; attempt < 40; ++attempt) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SettingsFile store(dir_);
      for (int i = 0;; ++i) store.Set(kAppName, kSectionName, "Speed", i % 2 ? "7" : "3");
    }
    ::usleep(static_cast<useconds_t>(200 + attempt * 97 % 2000));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    const std::string now = Read();
    ASSERT_TRUE(now == before || now == "[Orvi]\nSpeed=3\nStyle=3\n") << now;
  }
}

TEST(SettingsFileLocation, FollowsXdgConfigHomeElseHomeConfig) {
  const char* saved = std::getenv("XDG_CONFIG_HOME");
  const std::string keep = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", "/somewhere/conf", 1);
  EXPECT_EQ(SettingsFile().PathFor(kAppName), "/somewhere/conf/Quilmor/settings.ini");
  ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  if (!home.empty()) {
    EXPECT_EQ(SettingsFile::UserConfigDir(), home + "/.config");
  }
  if (saved) {
    ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

}  // namespace
}  // namespace orvi
