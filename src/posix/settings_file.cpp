// SPDX-License-Identifier: MIT
#include "posix/settings_file.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cli/quote.h"
#include "posix/durable_file.h"
#include "posix/file_handles.h"
#include "settings/ini_text.h"

namespace orvi {

namespace {

constexpr const char* kFileName = "settings.ini";
constexpr const char* kLockSuffix = ".lock";

// What a read saw of the file: the same file, unchanged since, has the same.
struct Identity {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{}, ctime{};
  bool operator==(const Identity& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
           mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec;
  }
};

Identity IdentityOf(const struct stat& st) {
  return {st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

void SayNotKeptOnce() {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr,
               "%s: settings are not kept: neither XDG_CONFIG_HOME nor HOME is set, and the "
               "user has no home folder\n",
               program_invocation_short_name);
}

}  // namespace

struct SettingsFile::Snapshot {
  FileState state = FileState::Missing;
  bool known = false;  // identity is that of a file read
  Identity id;
  IniText text;
};

SettingsFile::SettingsFile(std::string baseDir)
    : base_(baseDir.empty() ? UserConfigDir() : std::move(baseDir)) {}

std::string SettingsFile::ConfigDirFrom(const char* xdgConfigHome, const char* home,
                                        const char* passwordHome) {
  // Relative values are ignored, as XDG says; a relative home would mean the
  // working folder, which is nobody's settings folder.
  if (xdgConfigHome && xdgConfigHome[0] == '/') return xdgConfigHome;
  if (home && home[0] == '/') return std::string(home) + "/.config";
  if (passwordHome && passwordHome[0] == '/') return std::string(passwordHome) + "/.config";
  return {};
}

std::string SettingsFile::UserConfigDir() {
  const char* home = std::getenv("HOME");
  const char* passwordHome = nullptr;
  if (!home || home[0] != '/') {
    const passwd* pw = ::getpwuid(::getuid());
    passwordHome = pw ? pw->pw_dir : nullptr;
  }
  return ConfigDirFrom(std::getenv("XDG_CONFIG_HOME"), home, passwordHome);
}

std::string SettingsFile::PathFor(std::string_view app) const {
  if (base_.empty()) return {};
  // Application names match without regard to case, so an existing folder of
  // another spelling is the application's folder. Only a folder counts, the exact
  // spelling first, then the first in byte order, so the choice never depends on
  // the order in which the system lists names.
  auto isFolder = [](const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  };
  const std::string exact = base_ + "/" + std::string(app);
  std::string folder;
  if (!isFolder(exact)) {
    if (DirectoryHandle dir(base_.c_str()); dir) {
      while (const dirent* entry = dir.Next()) {
        const std::string name = entry->d_name;
        if (NamesEqual(name, app) && (folder.empty() || name < folder) &&
            isFolder(base_ + "/" + name)) {
          folder = name;
        }
      }
    }
  }
  return (folder.empty() ? exact : base_ + "/" + folder) + "/" + kFileName;
}

const SettingsFile::Snapshot& SettingsFile::Current(const std::string& path) {
  auto& cached = cache_[path];
  struct stat st {};
  if (cached && cached->known && ::stat(path.c_str(), &st) == 0 && IdentityOf(st) == cached->id) {
    return *cached;
  }
  LoadedFile f = LoadFile(path);
  auto fresh = std::make_shared<Snapshot>();
  fresh->state = f.state;
  if (f.state == FileState::Text || f.state == FileState::Corrupt) {
    fresh->known = true;
    fresh->id = IdentityOf(f.st);
  }
  if (f.state == FileState::Text) fresh->text = IniText::Parse(f.bytes);
  cached = std::move(fresh);
  return *cached;
}

std::optional<std::string> SettingsFile::Get(std::string_view app, std::string_view section,
                                             std::string_view key) {
  const std::string path = PathFor(app);
  if (path.empty()) {
    SayNotKeptOnce();
    return std::nullopt;
  }
  const Snapshot& file = Current(path);
  if (file.state != FileState::Text) return std::nullopt;
  return file.text.Get(section, key);
}

WriteResult SettingsFile::Set(std::string_view app, std::string_view section, std::string_view key,
                              std::string_view text) {
  const StoreWrite write{key, text};
  return Write(app, section, std::span<const StoreWrite>(&write, 1), lockTimeout_);
}

WriteResult SettingsFile::SetAll(std::string_view app, std::string_view section,
                                 std::span<const StoreWrite> writes) {
  return Write(app, section, writes, lockTimeout_);
}

void SettingsFile::SetIfFree(std::string_view app, std::string_view section, std::string_view key,
                             std::string_view text) {
  const StoreWrite write{key, text};
  Write(app, section, std::span<const StoreWrite>(&write, 1), std::chrono::milliseconds(0));
}

WriteResult SettingsFile::Refuse(std::string why) {
  if (said_.insert(why).second) {
    std::fprintf(stderr, "%s: settings not saved: %s\n", program_invocation_short_name,
                 why.c_str());
  }
  return WriteResult::NotKept(std::move(why));
}

WriteResult SettingsFile::Write(std::string_view app, std::string_view section,
                                std::span<const StoreWrite> writes,
                                std::chrono::milliseconds lockTimeout) {
  // Every failure below drops the whole change and leaves the file as it was.
  const auto notKept = [](std::string why) { return WriteResult::NotKept(std::move(why)); };
  bool storable = IsStorableSection(section);
  for (const StoreWrite& w : writes) storable = storable && IsStorableKey(w.key);
  if (!storable) return notKept("a name that the settings file cannot hold");
  const std::string path = PathFor(app);
  if (path.empty()) {
    SayNotKeptOnce();
    return notKept("there is no home folder to keep them in");
  }
  const std::string folder = FolderOf(path);
  if (!MakeDirs(folder)) {
    return notKept("cannot make the folder " + Quoted(folder) + ": " + std::strerror(errno));
  }
  const WriteLock lock(path + kLockSuffix, lockTimeout);
  switch (lock.outcome()) {
    case WriteLock::Outcome::Held:
      break;
    case WriteLock::Outcome::Busy:
      return notKept(lock.why());  // a writer that is stuck, or slow: nothing to fix
    case WriteLock::Outcome::Refused:
      return Refuse(lock.why());
  }

  const WriteTarget target = FindWriteTarget(path);
  if (target.path.empty()) return target.hostile ? Refuse(target.why) : notKept(target.why);
  // Read afresh under the lock: another process may have written since.
  LoadedFile old = LoadFile(target.path);
  const std::string named = "the settings file " + Quoted(target.path);
  IniText text;
  switch (old.state) {
    case FileState::Unreadable:
      return notKept("cannot read " + named);
    case FileState::Missing:
      break;
    case FileState::Text:
      if (!MayReplace(target.path, old.st)) return notKept(named + " is read-only");
      text = IniText::Parse(old.bytes);
      break;
    case FileState::Corrupt:
      if (!MayReplace(target.path, old.st)) return notKept(named + " is read-only");
      if (!MoveAside(target.path)) return notKept("cannot move aside the damaged " + named);
      break;
  }
  for (const StoreWrite& w : writes) text.Set(section, w);
  const std::string out = text.Bytes();
  // The reader takes no larger file: written, it would read as empty from then on.
  if (out.size() > kMaxFileBytes) return Refuse(named + " would grow past 1 MiB");
  const bool existed = old.state != FileState::Missing;
  if (!ReplaceAtomically(target.path, out, existed ? &old.st : nullptr)) {
    return notKept("cannot write " + named + ": " + std::strerror(errno));
  }
  RemoveStaleTemporaries(FolderOf(target.path), NameOf(target.path));

  // What was just written is what the next read would find.
  struct stat st {};
  auto mine = std::make_shared<Snapshot>();
  if (::stat(path.c_str(), &st) == 0) {
    mine->state = FileState::Text;
    mine->known = true;
    mine->id = IdentityOf(st);
    mine->text = std::move(text);
  }
  cache_[path] = std::move(mine);
  return WriteResult::Kept();
}

}  // namespace orvi
