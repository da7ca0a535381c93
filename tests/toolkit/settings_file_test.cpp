// SPDX-License-Identifier: MIT
// The per-user settings file: readable text, names without case, atomic replace, and
// nothing of the user's ever lost, torn or wiped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <set>
#include <sstream>

#include "engine/engine.h"
#include "posix/settings_file.h"
#include "settings/settings.h"

namespace orvi {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary, so CRLF, NUL and high bytes come back as they are on disk. A
// file that is missing or cannot be read gives the same empty string as an empty one, so a test
// that needs the difference asks fs::exists as well.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The temporary stream truncates the file, and flushes and closes it at the end of the statement,
// so the text is on disk before the next line runs. It makes no folders, reports no failure, and
// writes through a link to its target.
void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Gives each test a folder of its own to pass to SettingsFile as the configuration folder.
// Folder() and Path() spell out where the store is expected to put kAppName's file, so the tests
// can prepare or inspect it without asking the store.
class SettingsFileTest : public ::testing::Test {
 protected:
  SettingsFileTest() {
    // mkdtemp writes the chosen name over the X's, so it needs this writable string and not a
    // literal.
    std::string tmpl = (fs::temp_directory_path() / "orvi-settings-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data());
  }
  ~SettingsFileTest() override {
    // Rights are added back before the removal, since a folder without write and search permission
    // cannot be emptied. remove_all deletes links themselves and does not follow them, so whatever
    // a test linked to outside dir_ stays.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }

  std::string Folder() const { return dir_ + "/Quilmor"; }
  std::string Path() const { return Folder() + "/settings.ini"; }
  // Makes the folder first, because WriteFile would fail silently without it. An existing file is
  // rewritten in place and so keeps its mode; the tests that set modes call this before
  // fs::permissions.
  void Write(const std::string& text) {
    fs::create_directories(Folder());
    WriteFile(Path(), text);
  }
  std::string Read() const { return ReadFile(Path()); }
  // Sets a file's times an hour back.
  static void Age(const std::string& path) {
    // One entry is the access time and the other the modification time; both are set, so it does
    // not matter which of them the store compares.
    timespec then[2];
    ::clock_gettime(CLOCK_REALTIME, &then[0]);
    then[0].tv_sec -= 3600;
    then[1] = then[0];
    // The flag ages a link itself; without it the time of the link's target would change. An
    // ASSERT in a helper returns from the helper only: the test is marked failed but goes on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), then, AT_SYMLINK_NOFOLLOW), 0) << path;
  }
  // The names in the settings folder, the lock file aside.
  std::set<std::string> Entries() const {
    // The lock file is left out because it may stay behind after a save. Everything else counts,
    // so comparing this set shows up a stray temporary or a .corrupt copy. The folder must exist,
    // or the iterator throws.
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(Folder())) {
      const std::string name = e.path().filename().string();
      if (name != "settings.ini.lock") names.insert(name);
    }
    return names;
  }

  // The base folder, one level above the application's folder: SettingsFile(dir_) ends up at
  // dir_/Quilmor/settings.ini.
  std::string dir_;
};

TEST_F(SettingsFileTest, WritesAPlainTextFileAPersonCanRead) {
  SettingsFile store(dir_);
  // With neither folder nor file there yet, a read yields no value and is not an error.
  EXPECT_FALSE(store.Get(kAppName, kSectionName, "Speed").has_value());
  store.Set(kAppName, kDialogSectionName, "Speed", "9");
  store.Set(kAppName, kDialogSectionName, "ClearFreq", "000");
  // A section that has to be made takes the caller's spelling: kDialogSectionName gives [orvi]
  // here, while kSectionName gives [Orvi] in the corrupt file test below. Keys follow in the order
  // they were first written, and "000" stays text with its zeros.
  EXPECT_EQ(Read(), "[orvi]\nSpeed=9\nClearFreq=000\n");
  EXPECT_EQ(store.PathFor(kAppName), Path());
  // The comparison is exact: a new file is readable and writable by its owner and has no group or
  // other bits.
  EXPECT_EQ(fs::status(Path()).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SettingsFileTest, NamesMatchWithoutRegardToCaseAndOtherContentIsKept) {
  Write("; written by hand\n[Other]\nspeed=3\n\n[ORVI]\nSPEED = 7\nColour=blue\n[Last]\nx=1\n");
  SettingsFile store(dir_);
  // The application name is matched without case too: "quilmor" finds the folder Quilmor.
  EXPECT_EQ(store.Get("quilmor", "Orvi", "Speed"), "7");
  EXPECT_EQ(store.Get(kAppName, "other", "SPEED"), "3");
  store.Set(kAppName, kDialogSectionName, "speed", "2");
  store.Set(kAppName, kSectionName, "Style", "4");
  // Changing a key rewrites its whole line in the caller's form, so "SPEED = 7" becomes "speed=2",
  // while the header [ORVI] keeps its spelling. The new key Style goes to the end of its own
  // section, before [Last], and not to the end of the file.
  EXPECT_EQ(Read(),
            "; written by hand\n[Other]\nspeed=3\n\n[ORVI]\nspeed=2\nColour=blue\nStyle=4\n"
            "[Last]\nx=1\n");
}

TEST_F(SettingsFileTest, AnotherApplicationsFileIsUntouched) {
  SettingsFile store(dir_);
  store.Set("Elsewhere", "S", "k", "v");
  store.Set(kAppName, kSectionName, "Speed", "4");
  // Each application name leads to a file of its own, so the section S exists only in Elsewhere's
  // file and the Speed saved for kAppName does not show up there.
  EXPECT_EQ(store.Get("Elsewhere", "S", "k"), "v");
  EXPECT_FALSE(store.Get("Elsewhere", kSectionName, "Speed").has_value());
}

TEST_F(SettingsFileTest, AChangeOfSeveralKeysLandsInOneReplacementInItsOrder) {
  Write("[Other]\nx=1\n");
  SettingsFile store(dir_);
  // Speed appears twice to fix the rule for duplicates: the key keeps the place of its first entry
  // and takes the value of its last, so the result starts with Speed=8 and has no second Speed
  // line. The section is not in the file yet, so it is added at the end after a blank line.
  const StoreWrite writes[] = {{"Speed", "9"},      {"Connected", "0"}, {"ClearFreq", "000"},
                               {"Background", "1"}, {"Style", "4"},     {"Speed", "8"}};
  store.SetAll(kAppName, kDialogSectionName, writes);
  EXPECT_EQ(Read(),
            "[Other]\nx=1\n\n[orvi]\nSpeed=8\nConnected=0\nClearFreq=000\nBackground=1\nStyle=4\n");
}

TEST_F(SettingsFileTest, TextThatWouldBreakTheFileIsNeverWritten) {
  Write("[Orvi]\nSpeed=7\n");
  SettingsFile store(dir_);
  // A value stays one line of text; a name that would not read back is dropped.
  store.Set(kAppName, kSectionName, "Style", std::string("4\n[Evil]\r\0x", 11));
  // Written as they stand, these names would change meaning on the way back: "a=b" would split at
  // its first equals sign, "[k" looks like a section header and ";k" like a comment. The name with
  // a NUL needs its length given, since a literal alone would end at the NUL.
  for (const std::string& key :
       {std::string("a=b"), std::string("k\n"), std::string(""), std::string(" k"),
        std::string("[k"), std::string(";k"), std::string("k\0", 2)}) {
    store.Set(kAppName, kSectionName, key, "1");
  }
  store.Set(kAppName, "Orvi]\n[x", "Speed", "1");
  // The line feed, the carriage return and the NUL in the value each became one space, which is
  // why two spaces stand before the x. The [Evil] text therefore stays inside the Style line and
  // opens no section.
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=7\nStyle=4 [Evil]  x\n");
  // A second store object reads the file afresh, so the answer comes from the disk and not from
  // anything the first object might hold.
  EXPECT_EQ(SettingsFile(dir_).Get(kAppName, kSectionName, "Speed"), "7");
}

// A file that cannot be read is never replaced: a write is dropped and every byte
// (or the link) stays. The cases need no file modes, so they hold for root too.
struct UnreadableCase {
  // Doubles as the test's name suffix, so it may hold only letters, digits and underscores.
  const char* name;
  // Called with the path of the settings file after its folder has been made. It must put
  // something at that path or return false, which skips the case.
  std::function<bool(const std::string& path)> make;  // false: not possible here
};
// GoogleTest finds this by argument lookup and prints the case's name in its messages; otherwise
// it would dump the struct's bytes.
void PrintTo(const UnreadableCase& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class UnreadableFileTest : public SettingsFileTest,
                           public ::testing::WithParamInterface<UnreadableCase> {};

// Takes a picture of the path before the store touches it, tries one read through each interface
// and one write through Set and SetAll, then compares. Which checks apply depends on the case, but
// inode, mode and folder listing are compared for all of them.
TEST_P(UnreadableFileTest, IsNeverReplaced) {
  fs::create_directories(Folder());
  if (!GetParam().make(Path())) GTEST_SKIP() << "cannot make this case here";
  struct stat before {};
  // lstat describes a link itself, so replacing the link with a regular file would show up as
  // another inode.
  ASSERT_EQ(::lstat(Path().c_str(), &before), 0);
  const std::string link = fs::is_symlink(Path()) ? fs::read_symlink(Path()).string() : "";
  // Where this helper cannot read the file either, content stays empty and the comparison below is
  // left out. Such cases rest on the inode, the mode and the link text.
  const std::string content = fs::is_regular_file(Path()) ? Read() : "";

  SettingsFile store(dir_);
  EXPECT_FALSE(store.Get(kAppName, kSectionName, "Speed").has_value());
  SettingsAccess access(store);
  // An unreadable file gives the engine the default Speed, 5, just as a missing key does.
  EXPECT_EQ(access.ReadSetting(SettingKey::Speed), "5");
  store.Set(kAppName, kDialogSectionName, "Speed", "9");
  const StoreWrite writes[] = {{"Speed", "9"}, {"Style", "1"}};
  store.SetAll(kAppName, kDialogSectionName, writes);

  struct stat after {};
  ASSERT_EQ(::lstat(Path().c_str(), &after), 0);
  // A file renamed over this one would bring its own inode, so an equal number means that no
  // replacement took place.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode, before.st_mode);
  if (!link.empty()) {
    EXPECT_EQ(fs::read_symlink(Path()).string(), link);
  }
  if (!content.empty()) {
    EXPECT_EQ(Read(), content);
  }
  // No .corrupt copy either: a file that cannot be read is not treated as a corrupt one.
  EXPECT_EQ(Entries(), std::set<std::string>{"settings.ini"});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, UnreadableFileTest,
    ::testing::Values(UnreadableCase{"LinkToAFolder",
                                     [](const std::string& p) {
                                       // The folder is made beside the settings folder and not in
                                       // it, so that Entries() still finds settings.ini alone.
                                       const auto to =
                                           fs::path(p).parent_path().parent_path() / "f";
                                       fs::create_directories(to);
                                       fs::create_symlink(to, p);
                                       return true;
                                     }},
                      // A regular file of the user's whose read fails with EIO.
                      UnreadableCase{"ReadError",
                                     [](const std::string& p) {
                                       // Not every system has this path, and a link to nothing
                                       // would test a different case.
                                       if (!fs::exists("/proc/self/mem")) return false;
                                       fs::create_symlink("/proc/self/mem", p);
                                       return true;
                                     }},
                      UnreadableCase{"LargerThanOneMebibyte",
                                     [](const std::string& p) {
                                       // The 2^20 filler bytes alone are the limit; with 17 bytes
                                       // before them and the line end the file has 1,048,594
                                       // bytes. Its first lines are valid, so only the size can be
                                       // the reason that Speed is not read.
                                       WriteFile(p, "[Orvi]\nSpeed=7\n; " +
                                                        std::string(1 << 20, 'x') + "\n");
                                       return true;
                                     }},
                      UnreadableCase{"NoReadPermission",
                                     [](const std::string& p) {
                                       if (::geteuid() == 0) return false;  // root reads it anyway
                                       WriteFile(p, "[Orvi]\nSpeed=7\n[Mine]\nk=v\n");
                                       ::chmod(p.c_str(), 0);
                                       return true;
                                     }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsFileTest, AnyByteButNulIsTextAndUnknownLinesAreKeptByteForByte) {
  // Latin-1 in a comment and a value, CRLF line ends, no end on the last line.
  const std::string before =
      "; caf\xe9 au lait\r\n[Orvi]\r\nSpeed=7\r\nName=Ren\xe9\r\n\t odd line \xff\r\n[Z]\r\nk=v";
  Write(before);
  SettingsFile store(dir_);
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Speed"), "7");
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Name"), "Ren\xe9");
  store.Set(kAppName, kSectionName, "Speed", "3");
  store.Set(kAppName, kSectionName, "Style", "4");
  store.Set(kAppName, "Z", "j", "w");
  // Changed and added lines take the file's own CRLF. Style goes after Name, the last key line of
  // its section, and so before the odd line, which is no key. The unfinished last line k=v is
  // given an end first, or j=w would have joined it.
  EXPECT_EQ(Read(),
            "; caf\xe9 au lait\r\n[Orvi]\r\nSpeed=3\r\nName=Ren\xe9\r\nStyle=4\r\n\t odd line "
            "\xff\r\n[Z]\r\nk=v\r\nj=w\r\n");
  // Bytes that are not valid UTF-8 do not make a file corrupt, so no copy is set aside.
  EXPECT_FALSE(fs::exists(Path() + ".corrupt"));
}

TEST_F(SettingsFileTest, ACorruptFileReadsAsMissingKeysAndEachIsKeptAsideOnWrite) {
  SettingsFile store(dir_);
  std::vector<std::string> corrupt;
  for (int i = 0; i < 7; ++i) {
    // The length 16 takes in the NUL that makes the file corrupt; the digit after it tells the
    // seven files apart, so the checks below can say which one landed in which slot.
    corrupt.push_back(std::string("[Orvi]\nSpeed=7\n\0", 16) + std::to_string(i));
    Write(corrupt.back());
    EXPECT_FALSE(store.Get(kAppName, kSectionName, "Speed").has_value());
    store.Set(kAppName, kSectionName, "Speed", "5");
    // Nothing is carried over from the corrupt file: the new one holds just the key being saved.
    EXPECT_EQ(Read(), "[Orvi]\nSpeed=5\n");
  }
  // The first four are kept as they were; the last slot holds the newest.
  EXPECT_EQ(ReadFile(Path() + ".corrupt"), corrupt[0]);
  // The first copy has no number, so slot n holds corrupt[n - 1]: .corrupt.2 holds the second
  // file. Files five, six and seven all went to .corrupt.5, each replacing the one before.
  for (int n = 2; n <= 4; ++n) {
    EXPECT_EQ(ReadFile(Path() + ".corrupt." + std::to_string(n)), corrupt[n - 1]);
  }
  EXPECT_EQ(ReadFile(Path() + ".corrupt.5"), corrupt[6]);
  // The settings file and five copies, however many corrupt files came along.
  EXPECT_EQ(Entries().size(), 6u);
}

TEST_F(SettingsFileTest, AReadOnlyFileIsNotReplacedAndASaveKeepsTheMode) {
  struct Case {
    // The owner's write bit decides. Replacing a file by rename needs rights on the folder only,
    // so the system would not refuse it for a read-only file; the store has to look at the mode
    // itself. That also makes the cases hold for root.
    fs::perms mode;
    bool replaced;
  } cases[] = {
      {fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read, false},
      {fs::perms::owner_read, false},
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
           fs::perms::others_read,
       true},
      {fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read, true},
  };
  for (const Case& c : cases) {
    Write("[Orvi]\nSpeed=7\n");
    fs::permissions(Path(), c.mode);
    SettingsFile store(dir_);
    SettingsAccess(store).WriteSetting(SettingKey::Speed, "3");
    EXPECT_EQ(Read(), c.replaced ? "[Orvi]\nSpeed=3\n" : "[Orvi]\nSpeed=7\n")
        << static_cast<int>(c.mode);
    // Checked for both outcomes: a replacement takes over the old file's mode, such as 0644, and
    // does not fall back to the 0600 of a new file.
    EXPECT_EQ(fs::status(Path()).permissions(), c.mode);
    fs::permissions(Path(), fs::perms::owner_all);
    fs::remove(Path());
  }
}

TEST_F(SettingsFileTest, ALinkedFileIsWrittenInPlaceAndTheLinkKept) {
  // As dotfile managers lay it out: a link to a file in another folder, through a
  // relative link to a link.
  const std::string dotfiles = dir_ + "/dotfiles";
  fs::create_directories(dotfiles);
  fs::create_directories(Folder());
  WriteFile(dotfiles + "/orvi.ini", "; mine\n[Orvi]\nSpeed=7\n");
  fs::permissions(dotfiles + "/orvi.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink(dotfiles + "/orvi.ini", dotfiles + "/current");
  // A relative target counts from the folder that holds the link, here Quilmor, and not from the
  // working folder. The store has to resolve it the same way to get through "current" to orvi.ini.
  fs::create_symlink("../dotfiles/current", Path());

  SettingsFile store(dir_);
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Speed"), "7");
  store.Set(kAppName, kSectionName, "Speed", "3");
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_EQ(fs::read_symlink(Path()), "../dotfiles/current");
  EXPECT_EQ(ReadFile(dotfiles + "/orvi.ini"), "; mine\n[Orvi]\nSpeed=3\n");
  EXPECT_EQ(fs::status(dotfiles + "/orvi.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Neither folder may keep a temporary: not the one with the link, and not the one with the real
  // file, which is listed next.
  EXPECT_EQ(Entries(), std::set<std::string>{"settings.ini"});
  std::set<std::string> there;
  for (const auto& e : fs::directory_iterator(dotfiles)) there.insert(e.path().filename());
  EXPECT_EQ(there, (std::set<std::string>{"current", "orvi.ini"}));
}

TEST_F(SettingsFileTest, ALinkToAnythingButAFileOfTheUsersIsNotWritten) {
  fs::create_directories(Folder());
  // A link that leads nowhere.
  fs::create_symlink(dir_ + "/missing.ini", Path());
  SettingsFile store(dir_);
  store.Set(kAppName, kSectionName, "Speed", "3");
  // The save must not create the target of a dangling link, nor put a regular file in place of the
  // link.
  EXPECT_FALSE(fs::exists(dir_ + "/missing.ini"));
  EXPECT_TRUE(fs::is_symlink(Path()));
  fs::remove(Path());

  // Another user's file: its content must never land in the settings file.
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's file needs root";
  WriteFile(dir_ + "/theirs", "[Orvi]\nSpeed=7\nsecret=1\n");
  ASSERT_EQ(::chown((dir_ + "/theirs").c_str(), 65534, 65534), 0);
  fs::create_symlink(dir_ + "/theirs", Path());
  store.Set(kAppName, kSectionName, "Speed", "3");
  // Two wrong outcomes are ruled out here: writing into the other user's file, and replacing the
  // link with a new file that holds a copy of its lines.
  EXPECT_TRUE(fs::is_symlink(Path()));
  EXPECT_EQ(ReadFile(dir_ + "/theirs"), "[Orvi]\nSpeed=7\nsecret=1\n");
}

TEST_F(SettingsFileTest, OnlyAFolderIsTheSettingsFolderTheExactSpellingFirst) {
  // Plain files with a matching name are passed over, even one spelled exactly, as in the second
  // case. Among folders the exact spelling wins; without it QUILMOR is chosen, the first of the
  // three in byte order, since capitals sort before small letters. The names can exist side by
  // side only on a file system that tells case apart.
  struct Case {
    std::vector<std::string> files, folders;
    std::string chosen;
  } cases[] = {
      {{"QUILMOR", "quilmor", "QuilMor", "qUILMOR"}, {"Quilmor"}, "Quilmor"},
      {{"Quilmor", "QUILMOR"}, {"quilmor"}, "quilmor"},
      {{}, {"quilmor", "QUILMOR", "qUiLmOr", "Quilmor"}, "Quilmor"},
      {{}, {"quilmor", "QUILMOR", "qUiLmOr"}, "QUILMOR"},
  };
  for (const Case& c : cases) {
    const std::string base = dir_ + "/case";
    fs::create_directories(base);
    // Made in a mixed order, so that listing order cannot be what decides.
    for (const auto& f : c.folders) {
      // Each file stores its own folder's name, so the Get below proves which file was read, apart
      // from what PathFor claims.
      fs::create_directories(base + "/" + f);
      WriteFile(base + "/" + f + "/settings.ini", "[Orvi]\nFolder=" + f + "\n");
    }
    for (const auto& f : c.files) WriteFile(base + "/" + f, "not a folder");
    SettingsFile store(base);
    EXPECT_EQ(store.PathFor(kAppName), base + "/" + c.chosen + "/settings.ini");
    EXPECT_EQ(store.Get(kAppName, kSectionName, "Folder"), c.chosen);
    fs::remove_all(base);
  }
}

TEST(SettingsFileLocation, XdgConfigHomeElseTheHomeFolderNeverTheWorkingFolder) {
  // The candidates are tried from left to right, and one that is null, empty or relative is passed
  // over. An XDG folder is used as it is, a home folder gets "/.config" added: "relative" with
  // "/home/u" gives "/home/u/.config". With no absolute path at all the result is empty, not a
  // path below the working folder.
  struct Case {
    const char *xdg, *home, *passwordHome;
    std::string base;
  } cases[] = {
      {"/x/conf", "/home/u", "/home/pw", "/x/conf"},
      {"relative", "/home/u", "/home/pw", "/home/u/.config"},
      {nullptr, nullptr, "/home/pw", "/home/pw/.config"},
      {"", "", "/home/pw", "/home/pw/.config"},
      {nullptr, "relative", "/home/pw", "/home/pw/.config"},
      {nullptr, nullptr, nullptr, ""},
      {"rel", "rel", "rel", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SettingsFile::ConfigDirFrom(c.xdg, c.home, c.passwordHome), c.base)
        << (c.xdg ? c.xdg : "-") << ' ' << (c.home ? c.home : "-");
  }

  const char* saved = std::getenv("XDG_CONFIG_HOME");
  // The text is copied before setenv, which may invalidate the pointer that getenv returned. After
  // that, saved serves only to tell a variable that was unset from one that was empty.
  const std::string keep = saved ? saved : "";
  ::setenv("XDG_CONFIG_HOME", "/somewhere/conf", 1);
  // A store made without a folder takes it from the environment.
  EXPECT_EQ(SettingsFile().PathFor(kAppName), "/somewhere/conf/Quilmor/settings.ini");
  if (saved) {
    ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  } else {
    ::unsetenv("XDG_CONFIG_HOME");
  }
}

TEST_F(SettingsFileTest, AWriteThatFailsLeavesTheFileAndNoDebris) {
  // A folder where the file would go makes the write fail.
  fs::create_directories(Path());
  SettingsFile store(dir_);
  store.Set(kAppName, kSectionName, "Speed", "3");  // must not throw or crash
  EXPECT_TRUE(fs::is_directory(Path()));
  EXPECT_EQ(Entries(), std::set<std::string>{"settings.ini"});
}

TEST_F(SettingsFileTest, TheEngineRunsOnAStoreThatCannotBeWritten) {
  // The store's folder runs through a regular file: nobody, root included, can
  // make it, so every write fails.
  WriteFile(dir_ + "/blocker", "not a folder\n");
  // The base path is a regular file, so creating a folder below it fails whatever the user's
  // rights are. File modes would not do, since root passes over them.
  SettingsFile store(dir_ + "/blocker");
  std::vector<std::string> writes;
  // The callback gets every write made through the access object, whether or not the store manages
  // to keep it.
  SettingsAccess access(store, [&](std::string_view key, std::string_view text) {
    writes.push_back(std::string(key) + "=" + std::string(text));
  });
  access.WriteSetting(SettingKey::Speed, "9");  // must not throw or crash
  EXPECT_EQ(writes, std::vector<std::string>{"Speed=9"});
  EXPECT_FALSE(store.Get(kAppName, kSectionName, "Speed").has_value()) << "the write was kept";
  // The engine reads the defaults and goes on.
  ModuleState state{};
  Mt64Random random;
  LoadModuleState(access, state, random, {});
  // Speed 9 was refused just before, so the delay is that of the default 5. A store that quietly
  // remembered the refused value would show up here.
  EXPECT_EQ(state.FigureDelay, DelayForSpeed(5));
  EXPECT_TRUE(state.ConnectedLines);
  EXPECT_EQ(state.ClearAfter, 60);
  EXPECT_TRUE(fs::is_regular_file(dir_ + "/blocker"));
  EXPECT_EQ(ReadFile(dir_ + "/blocker"), "not a folder\n");
}

TEST_F(SettingsFileTest, AWriterThatCannotGetTheLockInTimeDropsItsWrite) {
  Write("[Orvi]\nSpeed=7\n");
  // flock belongs to the open file and not to the process, so this descriptor shuts out the
  // store's own one even though both are in the same process.
  const int held = ::open((Path() + ".lock").c_str(), O_RDONLY | O_CREAT, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  SettingsFile store(dir_);
  // Keeps the test short: the store gives up after 50 ms and drops the write.
  store.SetLockTimeout(std::chrono::milliseconds(50));
  store.Set(kAppName, kSectionName, "Speed", "3");
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=7\n");
  ::close(held);
  store.Set(kAppName, kSectionName, "Speed", "3");
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=3\n");
}

// Starts the writer helper; its standard output comes back on *out.
pid_t StartWriter(const std::vector<std::string>& args, int* out = nullptr) {
  int fds[2] = {-1, -1};
  // The pipe is made only when the caller asks for the output. The caller then owns the descriptor
  // in *out and must close it, and must wait for the returned process; -1 means that nothing was
  // started.
  if (out && ::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (out) {
      ::dup2(fds[1], 1);
      ::close(fds[0]);
      ::close(fds[1]);
    }
    // execv wants writable strings and a null at the end. tool and copy have to outlive the call,
    // because argv only points into them.
    std::vector<char*> argv;
    std::string tool = ORVI_SETTINGS_WRITER;
    argv.push_back(tool.data());
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(tool.c_str(), argv.data());
    ::_exit(127);
  }
  // The parent gives up its write end; while it held one, the read end would not see the end of
  // the output when the helper dies.
  if (out) {
    ::close(fds[1]);
    *out = fds[0];
  }
  return pid;
}

TEST_F(SettingsFileTest, AWriterKilledAnywhereInASaveLeavesTheOldOrTheNewFile) {
  // The dialog's five keys change as one; around them the user's own lines.
  auto file = [](const char* s, const char* c, const char* f, const char* b, const char* y) {
    return std::string("; mine\n[Other]\nx=1\n\n[orvi]\nSpeed=") + s + "\nConnected=" + c +
           "\nClearFreq=" + f + "\nBackground=" + b + "\nStyle=" + y + "\n[Tail]\ny=2\n";
  };
  const std::string a = file("3", "0", "010", "1", "4"), b = file("7", "1", "320", "0", "1");
  Write(a);
  // The fixed seed repeats the same delays in every run; where in a save the kill lands still
  // depends on the scheduler.
  std::mt19937 random(12345);
  int torn = 0;
  for (int kill = 0; kill < 60; ++kill) {
    int out = -1;
    const pid_t child = StartWriter({dir_, "batch"}, &out);
    ASSERT_GT(child, 0);
    // Once the first change is on disk, at a random moment of the saves that follow.
    pollfd p{out, POLLIN, 0};
    // Waits up to ten seconds for the helper's output. Without this, a kill might come before the
    // helper had saved anything, and the round would prove nothing.
    ASSERT_EQ(::poll(&p, 1, 10000), 1);
    ::usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(out);
    // Read only after waitpid has returned, when the helper can no longer change the file. SIGKILL
    // leaves it no chance to tidy up, but the system drops its flock, so the next round's helper
    // is not shut out.
    const std::string now = Read();
    torn += now != a && now != b;
    ASSERT_TRUE(now == a || now == b) << "after kill " << kill << ":\n" << now;
  }
  EXPECT_EQ(torn, 0);
  // A later save clears whatever the killed writers left, once it is old enough to
  // be nobody's save in progress, and only that.
  for (const std::string& name : Entries()) {
    // The times are set back an hour instead of waiting until the leftovers count as old.
    if (name != "settings.ini") Age(Folder() + "/" + name);
  }
  // Three files that must outlive the clearing: two whose names merely resemble a temporary's, and
  // one with the right form that is too fresh.
  WriteFile(Path() + ".backup", "mine");
  WriteFile(Folder() + "/settings.ini.tmp-notours", "mine");
  WriteFile(Folder() + "/.settings.ini.orvi-unfinished.fresh1", "a save in progress");
  SettingsFile store(dir_);
  store.Set(kAppName, kDialogSectionName, "Speed", "5");
  EXPECT_EQ(Entries(), (std::set<std::string>{"settings.ini", "settings.ini.backup",
                                              "settings.ini.tmp-notours",
                                              ".settings.ini.orvi-unfinished.fresh1"}));
}

TEST_F(SettingsFileTest, TwoWritersAtOnceLoseNoWrite) {
  Write("[Orvi]\nSpeed=7\n");
  const pid_t one = StartWriter({dir_, "count", "One", "150"});
  const pid_t two = StartWriter({dir_, "count", "Two", "150"});
  ASSERT_GT(one, 0);
  ASSERT_GT(two, 0);
  int s1 = 0, s2 = 0;
  ::waitpid(one, &s1, 0);
  ::waitpid(two, &s2, 0);
  EXPECT_TRUE(WIFEXITED(s1) && WEXITSTATUS(s1) == 0);
  EXPECT_TRUE(WIFEXITED(s2) && WEXITSTATUS(s2) == 0);
  SettingsFile store(dir_);
  // A writer that read the file, lost its turn and then wrote its copy back would undo what the
  // other had saved meanwhile. Both final counts and the untouched Speed show that reading and
  // replacing happen under one lock.
  EXPECT_EQ(store.Get(kAppName, "Race", "One"), "150");
  EXPECT_EQ(store.Get(kAppName, "Race", "Two"), "150");
  EXPECT_EQ(store.Get(kAppName, kSectionName, "Speed"), "7");
}

// ---- Hostile and unlucky file systems ------------------------------------------------

constexpr uid_t kNobody = 65534;

// A status of -1 stands for a helper that could not be started or was ended by a signal; otherwise
// it is the exit code.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Reads until the end of the output or an error, and closes the descriptor, so the caller must not
// use it again. The end comes only when every copy of the write end is closed.
std::string Drain(int fd) {
  std::string text;
  char buf[4096];
  for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(n));
  ::close(fd);
  return text;
}

// The writer helper in a process of its own, as the given user when there is one.
Outcome RunWriter(const std::vector<std::string>& args, std::optional<uid_t> as = std::nullopt) {
  int out[2], err[2];
  if (::pipe(out) != 0 || ::pipe(err) != 0) return {};
  // Opened before the user changes, so that another user runs it even from a build
  // folder only this one may enter.
  const int tool = ::open(ORVI_SETTINGS_WRITER, O_RDONLY | O_CLOEXEC);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
    // The group goes first, since after setuid the process would no longer have the right to
    // change it. Exit code 126 marks a failure here, 127 one of the start itself.
    if (as && (::setgid(*as) != 0 || ::setuid(*as) != 0)) ::_exit(126);
    std::vector<std::string> copy = args;
    std::string name = ORVI_SETTINGS_WRITER;
    std::vector<char*> argv{name.data()};
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::fexecve(tool, argv.data(), environ);
    ::_exit(127);
  }
  if (tool >= 0) ::close(tool);
  ::close(out[1]);
  ::close(err[1]);
  Outcome o;
  // The output is read before the wait, because a helper blocked on a full pipe would not exit.
  o.out = Drain(out[0]);
  o.err = Drain(err[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  o.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return o;
}

// Counts line ends, so text after the last one does not add to the number. The tests use it to
// check that a message was printed once.
long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

TEST_F(SettingsFileTest, ALinkOrATargetOfAnotherUsersIsNeverFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "making another user's link needs root";
  // Root's own file, which a link that another user planted must not lead a save to.
  const std::string mine = dir_ + "/root.conf";
  const std::string theirs = dir_ + "/theirs";
  struct Case {
    const char* name;
    // "@" stands for the settings file's path, which place() below fills in, since the table is
    // the same for every fixture folder. The links are made in the order listed.
    std::vector<std::pair<std::string, std::string>> links;  // path, target
    std::vector<std::string> othersOwn;                      // links made another user's
  } cases[] = {
      {"their link to my file", {{"@", mine}}, {"@"}},
      {"my link to their link to my file", {{theirs, mine}, {"@", theirs}}, {theirs}},
      {"their link to my link to my file", {{theirs, mine}, {"@", theirs}}, {"@"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::create_directories(Folder());
    WriteFile(mine, "secret=1\n");
    auto place = [&](const std::string& p) { return p == "@" ? Path() : p; };
    for (const auto& [link, target] : c.links) fs::create_symlink(target, place(link));
    for (const auto& link : c.othersOwn) {
      // lchown changes the link; chown would follow it and give away root's file, and the case
      // would then test something else.
      ASSERT_EQ(::lchown(place(link).c_str(), kNobody, kNobody), 0);
    }
    SettingsFile store(dir_);
    ::testing::internal::CaptureStderr();
    const WriteResult first = store.Set(kAppName, kSectionName, "Speed", "3");
    // The second save is refused as well, but stderr holds one line for both: the reason is
    // printed once per store, while each caller still gets it in its WriteResult.
    const WriteResult second = store.Set(kAppName, kSectionName, "Speed", "4");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.kept);
    EXPECT_FALSE(second.kept);
    EXPECT_NE(first.why.find("another user"), std::string::npos) << first.why;
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_NE(said.find("settings not saved"), std::string::npos) << said;
    EXPECT_EQ(ReadFile(mine), "secret=1\n");
    EXPECT_TRUE(fs::is_symlink(Path()));
    for (const auto& [link, target] : c.links) fs::remove(place(link));
    fs::remove(mine);
  }
}

TEST_F(SettingsFileTest, ALockFileTheUserCannotOpenIsNamedOnceAndRootLeavesNone) {
  Write("[Orvi]\nSpeed=7\n");
  const std::string lock = Path() + ".lock";
  WriteFile(lock, "");
  // As a run as root leaves it for the user; without root, a lock the user shut.
  std::optional<uid_t> user;
  if (::geteuid() == 0) {
    user = kNobody;
    // The folder made by mkdtemp is open to its owner only, so the other user needs it, the
    // settings folder and the file. The lock is left out on purpose: it stays root's with mode
    // 0600 and is the one obstacle.
    for (const std::string& p : {dir_, Folder(), Path()}) {
      ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chmod(lock.c_str(), 0600), 0);
  } else {
    ASSERT_EQ(::chmod(lock.c_str(), 0), 0);
  }
  // The last argument asks for two saves in one process, which shows in the two lines of output
  // against the single line on stderr.
  const Outcome refused = RunWriter({dir_, "set", "Speed", "3", "2"}, user);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(Lines(refused.out), 2);
  EXPECT_NE(refused.out.find("not kept: cannot open the lock file"), std::string::npos)
      << refused.out;
  EXPECT_EQ(Lines(refused.err), 1) << "said once, for two saves:\n" << refused.err;
  EXPECT_NE(refused.err.find(lock), std::string::npos) << refused.err;
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=7\n");
  if (!user) return;

  // A lock that root makes in the user's folder goes to the user, who saves on.
  fs::remove(lock);
  SettingsFile asRoot(dir_);
  ASSERT_TRUE(asRoot.Set(kAppName, kSectionName, "Style", "4").kept);
  struct stat st {};
  ASSERT_EQ(::stat(lock.c_str(), &st), 0);
  // Root made the lock, yet it belongs to the folder's owner. Left as root's, it would bring back
  // the refusal tested above for the user's next save.
  EXPECT_EQ(st.st_uid, kNobody);
  const Outcome saved = RunWriter({dir_, "set", "Speed", "3"}, user);
  EXPECT_EQ(saved.status, 0) << saved.out << saved.err;
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=3\nStyle=4\n");
}

TEST_F(SettingsFileTest, AStuckWriterNeitherDelaysARepairNorLosesAChoiceSilently) {
  Write("[Orvi]\nSpeed=0\n");
  // Another process takes the lock and keeps it.
  int ready[2];
  // The pipe tells when the lock is really held: the child writes its byte only after flock has
  // succeeded. If it fails and exits, the read below gets no byte and the test fails instead of
  // going on without a lock.
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t stuck = ::fork();
  if (stuck == 0) {
    const int fd = ::open((Path() + ".lock").c_str(), O_RDONLY | O_CREAT, 0600);
    if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
    [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
    // The child must not return into the test code; it sleeps with the lock until the kill below
    // releases it.
    for (;;) ::pause();
  }
  ::close(ready[1]);
  char byte = 0;
  ASSERT_EQ(::read(ready[0], &byte, 1), 1);
  ::close(ready[0]);

  // A repair does not wait, however long a save would.
  SettingsFile store(dir_);
  // With an hour allowed for saves, a repair that waited for the lock would visibly hang the test.
  store.SetLockTimeout(std::chrono::hours(1));
  SettingsAccess access(store);
  // The stored 0 is not accepted as a Speed, so the default comes back at once. The corrected
  // value is not written while the lock is held, which is why the file still says 0.
  EXPECT_EQ(access.ReadSetting(SettingKey::Speed), "5");
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=0\n");

  // A save that cannot have the lock says so.
  store.SetLockTimeout(std::chrono::milliseconds(50));
  const WriteResult blocked = store.Set(kAppName, kDialogSectionName, "Speed", "9");
  EXPECT_FALSE(blocked.kept);
  EXPECT_NE(blocked.why.find("holds the lock"), std::string::npos) << blocked.why;
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=0\n");

  ::kill(stuck, SIGKILL);
  ::waitpid(stuck, nullptr, 0);
  // The same store saves again as soon as the holder is gone; an earlier refusal does not stick.
  EXPECT_TRUE(store.Set(kAppName, kDialogSectionName, "Speed", "9").kept);
  EXPECT_EQ(Read(), "[Orvi]\nSpeed=9\n");
}

TEST_F(SettingsFileTest, AnythingButARegularFileAtTheLockIsRefusedAndNeverWaitedOn) {
  struct Case {
    const char* name;
    // Returning errno lets the loop tell a missing right from any other failure.
    std::function<int(const std::string&)> make;  // 0, or errno when it cannot be made
  } cases[] = {
      {"FIFO", [](const std::string& p) { return ::mkfifo(p.c_str(), 0600) == 0 ? 0 : errno; }},
      {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0700) == 0 ? 0 : errno; }},
      {"character device",
       [](const std::string& p) {
         return ::mknod(p.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) == 0 ? 0 : errno;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Write("[Orvi]\nSpeed=7\n");
    const std::string lock = Path() + ".lock";
    // EPERM is the one accepted reason for leaving a case out; any other error fails the test.
    if (const int error = c.make(lock)) {
      EXPECT_EQ(error, EPERM) << std::strerror(error);  // a device needs root
      continue;
    }
    SettingsFile store(dir_);
    ::testing::internal::CaptureStderr();
    const WriteResult first = store.Set(kAppName, kSectionName, "Speed", "3");
    const WriteResult second = store.Set(kAppName, kSectionName, "Speed", "3");
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(first.kept || second.kept);
    EXPECT_NE(first.why.find("is not a regular file"), std::string::npos) << first.why;
    EXPECT_EQ(Lines(said), 1) << said;
    EXPECT_EQ(Read(), "[Orvi]\nSpeed=7\n");
    fs::remove(lock);
  }
}

TEST_F(SettingsFileTest, OnlyItsOwnOldTemporariesAreCleared) {
  // Beside the settings file, and beside the file that a link leads to.
  const std::string dotfiles = dir_ + "/dotfiles";
  fs::create_directories(dotfiles);
  fs::create_directories(Folder());
  WriteFile(dotfiles + "/orvi.ini", "[Orvi]\nSpeed=7\n");
  fs::create_symlink(dotfiles + "/orvi.ini", Path());
  struct Entry {
    std::string name;
    enum Kind { File, Folder, Link } kind;
    // old means that the entry is aged an hour before the save, cleared that the save is expected
    // to remove it.
    bool old, cleared;
  } entries[] = {
      {"orvi.ini.tmp-backup", Entry::File, true, false},
      {"orvi.ini.tmp-a1B2c3", Entry::File, true, false},
      {".orvi.ini.orvi-unfinished.a1B2c3", Entry::File, true, true},
      {".orvi.ini.orvi-unfinished.fresh1", Entry::File, false, false},
      {".orvi.ini.orvi-unfinished.a-b_c3", Entry::File, true, false},
      {".orvi.ini.orvi-unfinished.folder", Entry::Folder, true, false},
      {".orvi.ini.orvi-unfinished.linked", Entry::Link, true, false},
  };
  for (const Entry& e : entries) {
    const std::string p = dotfiles + "/" + e.name;
    if (e.kind == Entry::File) WriteFile(p, "the user's\n");
    if (e.kind == Entry::Folder) fs::create_directories(p);
    if (e.kind == Entry::Link) fs::create_symlink(dotfiles + "/orvi.ini", p);
    if (e.old) Age(p);
  }
  if (::geteuid() == 0) {
    // Name, kind and age all fit here, so the owner alone keeps it from being cleared.
    const std::string p = dotfiles + "/.orvi.ini.orvi-unfinished.theirs";
    WriteFile(p, "another user's\n");
    ASSERT_EQ(::chown(p.c_str(), kNobody, kNobody), 0);
    Age(p);
  }
  SettingsFile store(dir_);
  ASSERT_TRUE(store.Set(kAppName, kSectionName, "Speed", "3").kept);
  EXPECT_EQ(ReadFile(dotfiles + "/orvi.ini"), "[Orvi]\nSpeed=3\n");
  for (const Entry& e : entries) {
    // symlink_status looks at the entry itself, so the link counts as present whatever its target
    // is.
    EXPECT_EQ(fs::exists(fs::symlink_status(dotfiles + "/" + e.name)), !e.cleared) << e.name;
  }
  if (::geteuid() == 0) {
    EXPECT_TRUE(fs::exists(dotfiles + "/.orvi.ini.orvi-unfinished.theirs"));
  }
}

TEST_F(SettingsFileTest, ASaveThatWouldPassTheReadersLimitIsRefusedAndTheFileKept) {
  constexpr std::size_t kLimit = std::size_t{1} << 20;
  // The text before the filler has 16 bytes and the line end one, so full is 23 bytes short of the
  // limit. "Style=" and its line end take 7 of those, which leaves room for a value of 16 bytes;
  // the second case tries 17.
  const std::string full = "[Orvi]\nSpeed=7\n;" + std::string(kLimit - 40, 'x') + "\n";
  // The longest value that the new line "Style=...\n" after Speed leaves room for.
  const std::size_t room = kLimit - full.size() - std::string("Style=\n").size();
  struct Case {
    const char* name;
    std::string before;  // the file, empty for none
    std::string text;    // the value saved
    bool kept;
  } cases[] = {
      {"a value that fills it to the byte", full, std::string(room, 'v'), true},
      {"one byte too many", full, std::string(room + 1, 'v'), false},
      {"a huge value in a new file", "", std::string(2 * kLimit, 'v'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.before.empty()) Write(c.before);
    SettingsFile store(dir_);
    ::testing::internal::CaptureStderr();
    const WriteResult r = store.Set(kAppName, kSectionName, "Style", c.text);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.kept, c.kept) << r.why;
    if (c.kept) {
      EXPECT_EQ(fs::file_size(Path()), kLimit);
      // A file of exactly the limit must still be readable, or the store could write a file that
      // it then refuses to read.
      EXPECT_EQ(SettingsFile(dir_).Get(kAppName, kSectionName, "Style"), c.text);
      EXPECT_EQ(said, "");
    } else {
      EXPECT_NE(r.why.find("1 MiB"), std::string::npos) << r.why;
      EXPECT_EQ(Lines(said), 1) << said;
      // In the last case there was no file before and there must be none after, which the empty
      // string stands for.
      EXPECT_EQ(fs::exists(Path()) ? Read() : std::string(), c.before);
    }
    if (!c.before.empty()) {
      EXPECT_EQ(SettingsFile(dir_).Get(kAppName, kSectionName, "Speed"), "7");
    }
    // Otherwise the file of one case would still be there for the last one, which needs to start
    // without any.
    fs::remove_all(Folder());
  }
}

TEST_F(SettingsFileTest, AByteOrderMarkReadsAsNothingAndIsKeptOnWrite) {
  const std::string bom = "\xEF\xBB\xBF";
  // The mark stands directly before the first line. If it were taken as part of that line, [Orvi]
  // would not be seen as a header and Speed would not be found. The comment case has the mark
  // before a line that is not a header.
  struct Case {
    std::string before, after;
  } cases[] = {
      {bom + "[Orvi]\nSpeed=7\n", bom + "[Orvi]\nSpeed=3\n"},
      {bom + "[orvi]\r\nSpeed=7\r\n", bom + "[orvi]\r\nSpeed=3\r\n"},
      {bom + "; mine\n[Orvi]\nSpeed=7\n", bom + "; mine\n[Orvi]\nSpeed=3\n"},
  };
  for (const Case& c : cases) {
    Write(c.before);
    SettingsFile store(dir_);
    EXPECT_EQ(store.Get(kAppName, kSectionName, "Speed"), "7") << c.before;
    ASSERT_TRUE(store.Set(kAppName, kSectionName, "Speed", "3").kept);
    // The exact comparison also shows that the mark stays at the very front and is not written
    // twice.
    EXPECT_EQ(Read(), c.after);
    EXPECT_EQ(SettingsFile(dir_).Get(kAppName, kSectionName, "Speed"), "3");
  }
  // A mark alone is an empty file that keeps its mark.
  Write(bom);
  SettingsFile store(dir_);
  ASSERT_TRUE(store.Set(kAppName, kSectionName, "Speed", "3").kept);
  // The header follows the mark directly. The blank line that sets a new section apart from
  // earlier content is not added, since there is no content.
  EXPECT_EQ(Read(), bom + "[Orvi]\nSpeed=3\n");
}

}  // namespace
}  // namespace orvi
