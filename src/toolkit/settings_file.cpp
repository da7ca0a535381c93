// SPDX-License-Identifier: MIT
#include "toolkit/settings_file.h"

#include "cli/quote.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace orvi {

namespace {

constexpr const char* kFileName = "settings.ini";
constexpr const char* kLockSuffix = ".lock";
// A new file's sibling, hidden and named as no person would name a file: a dot,
// the file's name, this infix and mkstemp's six characters.
constexpr std::string_view kTempInfix = ".orvi-unfinished.";
constexpr std::size_t kTempRandomChars = 6;
// A sibling younger than this may still be on its way to replace the file.
constexpr auto kTempStaleAfter = std::chrono::minutes(10);
// Far beyond five keys and a person's comments; a larger file is not ours to rewrite,
// and no write makes one.
constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;
// What editors on Windows put before the first line; it stands for nothing.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// Files moved aside as corrupt: the first ones are kept, the last slot takes the newest.
constexpr int kMaxBackups = 5;

// One line of the file: its bytes and what ended it ("\n", "\r\n", or nothing for a
// last line without an end), so that a line nobody changes is written back as it was.
struct Line {
  std::string text;
  std::string end;
};

enum class State { Missing, Text, Corrupt, Unreadable };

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

std::string_view Trim(std::string_view s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

// Takes a byte-order mark off the front of the text; true when there was one.
bool TakeByteOrderMark(std::string_view* bytes) {
  if (bytes->substr(0, kByteOrderMark.size()) != kByteOrderMark) return false;
  bytes->remove_prefix(kByteOrderMark.size());
  return true;
}

std::vector<Line> SplitLines(std::string_view bytes) {
  std::vector<Line> lines;
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    const auto nl = bytes.find('\n', pos);
    if (nl == std::string_view::npos) {
      lines.push_back({std::string(bytes.substr(pos)), {}});
      break;
    }
    std::string_view text = bytes.substr(pos, nl - pos);
    const bool crlf = !text.empty() && text.back() == '\r';
    if (crlf) text.remove_suffix(1);
    lines.push_back({std::string(text), crlf ? "\r\n" : "\n"});
    pos = nl + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<Line>& lines) {
  std::string out;
  for (const Line& l : lines) out.append(l.text).append(l.end);
  return out;
}

bool SectionHeader(std::string_view line, std::string_view* name) {
  const std::string_view t = Trim(line);
  if (t.size() < 2 || t.front() != '[' || t.back() != ']') return false;
  *name = Trim(t.substr(1, t.size() - 2));
  return true;
}

bool KeyLine(std::string_view line, std::string_view* key, std::string_view* value) {
  const std::string_view t = Trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  const auto eq = t.find('=');
  if (eq == std::string_view::npos) return false;
  *key = Trim(t.substr(0, eq));
  *value = Trim(t.substr(eq + 1));
  return !key->empty();
}

// Where a key's line is, or where its section ends; -1 for a section not found.
struct Position {
  long sectionEnd = -1;  // index after the section's last key line
  long keyLine = -1;
};

Position Find(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
  Position pos;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string_view name, k, v;
    if (SectionHeader(lines[i].text, &name)) {
      inSection = NamesEqual(name, section);
      if (inSection && pos.sectionEnd < 0) pos.sectionEnd = static_cast<long>(i) + 1;
      continue;
    }
    if (!inSection) continue;
    if (KeyLine(lines[i].text, &k, &v)) {
      pos.sectionEnd = static_cast<long>(i) + 1;
      if (NamesEqual(k, key)) pos.keyLine = static_cast<long>(i);
    }
  }
  return pos;
}

// A name that reads back as itself once written: no line break, no NUL, nothing the
// reader trims, and for a key nothing that would make its line read otherwise.
bool IsStorableName(std::string_view name, bool isKey) {
  if (name.empty() || Trim(name).size() != name.size()) return false;
  if (name.find_first_of(std::string_view("\n\r\0", 3)) != std::string_view::npos) return false;
  if (isKey) {
    if (name.find('=') != std::string_view::npos) return false;
    if (name[0] == ';' || name[0] == '#' || name[0] == '[') return false;
  } else if (name.find(']') != std::string_view::npos) {
    return false;
  }
  return true;
}

std::string LineEnd(const std::vector<Line>& lines) {
  for (const Line& l : lines) {
    if (!l.end.empty()) return l.end;
  }
  return "\n";
}

void Apply(std::vector<Line>& lines, std::string_view section, const StoreWrite& w) {
  std::string value(w.text);
  for (char& c : value) {
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';  // one value, one line of text
  }
  std::string line = std::string(w.key) + "=" + value;
  const std::string end = LineEnd(lines);
  const Position pos = Find(lines, section, w.key);
  if (pos.keyLine >= 0) {
    lines[static_cast<std::size_t>(pos.keyLine)].text = std::move(line);
    return;
  }
  if (pos.sectionEnd >= 0) {
    const auto at = static_cast<std::size_t>(pos.sectionEnd);
    if (lines[at - 1].end.empty()) lines[at - 1].end = end;
    lines.insert(lines.begin() + static_cast<long>(at), Line{std::move(line), end});
    return;
  }
  if (!lines.empty()) {
    if (lines.back().end.empty()) lines.back().end = end;
    if (!Trim(lines.back().text).empty()) lines.push_back({{}, end});
  }
  lines.push_back({"[" + std::string(section) + "]", end});
  lines.push_back({std::move(line), end});
}

struct Loaded {
  State state = State::Missing;
  std::string bytes;
  struct stat st {};
};

// Reads the file once, in one buffer, up to the size limit. Anything but a regular
// file that reads to its end is unreadable; only a file that is not there is missing.
Loaded Load(const std::string& path) {
  Loaded f;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    f.state = errno == ENOENT ? State::Missing : State::Unreadable;
    return f;
  }
  f.state = State::Unreadable;
  if (::fstat(fd, &f.st) == 0 && S_ISREG(f.st.st_mode) &&
      static_cast<std::size_t>(f.st.st_size) <= kMaxFileBytes) {
    // Room for what the size says and one byte more, to see the end; a file that
    // grows meanwhile gets more room, up to the limit.
    f.bytes.resize(static_cast<std::size_t>(f.st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
      if (got == f.bytes.size()) {
        if (got > kMaxFileBytes) break;
        f.bytes.resize(std::min(2 * got, kMaxFileBytes + 1));
      }
      const ssize_t n = ::read(fd, f.bytes.data() + got, f.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      if (n == 0) {
        f.state = State::Text;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    f.bytes.resize(f.state == State::Text ? got : 0);
  }
  ::close(fd);
  // Any byte may stand in a comment or a value; a NUL means this is not text at all.
  if (f.state == State::Text && f.bytes.find('\0') != std::string::npos) f.state = State::Corrupt;
  return f;
}

bool WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool MakeDirs(const std::string& dir) {
  std::string partial;
  std::size_t pos = 0;
  while (pos < dir.size()) {
    const auto slash = dir.find('/', pos);
    const std::size_t end = slash == std::string::npos ? dir.size() : slash;
    partial = dir.substr(0, end);
    pos = end + 1;
    if (partial.empty()) continue;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Every writer of the file takes this lock (flock on a file beside it) around its
// read, change and replace, so that no write is lost to another's. The wait is
// bounded: a writer that cannot get the lock drops its write. Only a regular file
// is a lock: the opening never blocks, so a FIFO or a device there cannot hang a
// write, and is refused.
class WriteLock {
 public:
  enum class Outcome { Held, Busy, Refused };

  WriteLock(const std::string& path, std::chrono::milliseconds timeout) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
      why_ = "the lock file " + Quoted(path) + " is not a regular file";
      return;
    }
    fd_ = ::open(path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                 0600);
    if (fd_ < 0) {
      why_ = "cannot open the lock file " + Quoted(path) + ": " + std::strerror(errno);
      if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
        why_ +=
            "; it belongs to another user (left by a run as root?), and removing it "
            "lets the settings be saved";
      }
      return;
    }
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
      why_ = "the lock file " + Quoted(path) + " is not a regular file";
      return;
    }
    GiveToFolderOwner(path, st);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
        outcome_ = Outcome::Held;
        return;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) {
        why_ = "cannot lock " + Quoted(path) + ": " + std::strerror(errno);
        return;
      }
      if (std::chrono::steady_clock::now() >= deadline) {
        outcome_ = Outcome::Busy;
        why_ = "another program holds the lock on the settings file (" + Quoted(path) + ")";
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  Outcome outcome() const { return outcome_; }
  const std::string& why() const { return why_; }

 private:
  // A lock made by root in a user's folder (run with the user's HOME) goes to the
  // folder's owner, who could not open it otherwise and could never save again.
  void GiveToFolderOwner(const std::string& path, const struct stat& mine) const {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos || mine.st_size != 0) return;
    struct stat folder {};
    const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(dir.c_str(), &folder) != 0 || folder.st_uid == mine.st_uid) return;
    if (mine.st_uid == ::geteuid() && ::geteuid() == 0) {
      [[maybe_unused]] const int given = ::fchown(fd_, folder.st_uid, folder.st_gid);
    }
  }

  int fd_ = -1;
  Outcome outcome_ = Outcome::Refused;
  std::string why_;
};

bool IsOwnTemporary(std::string_view entry, std::string_view fileName) {
  if (entry.size() != 1 + fileName.size() + kTempInfix.size() + kTempRandomChars) return false;
  if (entry[0] != '.') return false;
  entry.remove_prefix(1);
  if (entry.substr(0, fileName.size()) != fileName) return false;
  if (entry.substr(fileName.size(), kTempInfix.size()) != kTempInfix) return false;
  for (const char c : entry.substr(fileName.size() + kTempInfix.size())) {
    const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!alnum) return false;
  }
  return true;
}

// Siblings that writers killed mid-save left: only names of this program's making,
// regular files of the user's, and none young enough to be some writer's own.
void RemoveStaleTemporaries(const std::string& folder, const std::string& fileName) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int dfd = ::dirfd(dir);
  const auto staleBefore = std::chrono::system_clock::now() - kTempStaleAfter;
  while (const dirent* entry = ::readdir(dir)) {
    if (!IsOwnTemporary(entry->d_name, fileName)) continue;
    struct stat st {};
    if (::fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid()) {
      continue;
    }
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    if (modified < staleBefore) ::unlinkat(dfd, entry->d_name, 0);
  }
  ::closedir(dir);
}

// Keeps a corrupt file for the user to look at: the first free of settings.ini.corrupt,
// .corrupt.2, ...; with all taken, the newest replaces the last.
bool MoveAside(const std::string& path) {
  std::string backup;
  for (int n = 1; n <= kMaxBackups; ++n) {
    backup = path + ".corrupt" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0 && errno == ENOENT) break;
  }
  return ::rename(path.c_str(), backup.c_str()) == 0;
}

// Writes a sibling in the file's own folder, flushes it and renames it over the
// file, so that a reader sees the old file or the new one, never a torn one. The new
// file keeps the old one's mode and, where allowed, its owner.
bool ReplaceAtomically(const std::string& path, std::string_view text, const struct stat* old) {
  std::string tmp = FolderOf(path) + "/." + NameOf(path) + std::string(kTempInfix) +
                    std::string(kTempRandomChars, 'X');
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fchmod(fd, old ? (old->st_mode & 07777) : 0600) == 0;
  if (ok && old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
    [[maybe_unused]] const int kept = ::fchown(fd, old->st_uid, old->st_gid);
  }
  ok = ok && WriteAll(fd, text) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  const int dfd = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
  return true;
}

// The file a write replaces: the settings file itself, or for a symbolic link the
// regular file it leads to, when every link on the way and that file belong to the
// user: a link another user planted could otherwise lead a write by root anywhere.
// An empty path, with the reason, when the write must not go there; `hostile` for
// a link or file of another user's, which the user should hear of.
struct Target {
  std::string path;
  std::string why;
  bool hostile = false;
};

Target WriteTarget(const std::string& path) {
  constexpr int kMaxLinks = 40;  // as many as the system follows
  const std::string named = "the settings file " + Quoted(path);
  std::string at = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT && links == 0) return {path, {}};
      return {{}, named + " is a link that leads nowhere"};
    }
    if (S_ISREG(st.st_mode)) {
      if (links == 0) return {path, {}};
      if (st.st_uid != ::geteuid()) {
        return {{}, named + " is a link to a file of another user's", true};
      }
      char resolved[PATH_MAX];
      if (!::realpath(path.c_str(), resolved)) return {{}, named + " is a link that leads nowhere"};
      return {resolved, {}};
    }
    if (!S_ISLNK(st.st_mode)) return {{}, named + " is not a regular file"};
    if (st.st_uid != ::geteuid()) {
      return {{}, named + " is a symbolic link of another user's", true};
    }
    std::string next(PATH_MAX, '\0');
    const ssize_t n = ::readlink(at.c_str(), next.data(), next.size());
    if (n < 0 || static_cast<std::size_t>(n) >= next.size()) {
      return {{}, named + " is a link that cannot be read"};
    }
    next.resize(static_cast<std::size_t>(n));
    at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
  }
  return {{}, named + " is a chain of too many links"};
}

// The user made the file read-only (a mode without write bits means that even for
// root), or the user cannot write it.
bool MayReplace(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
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
  State state = State::Missing;
  bool known = false;  // identity is that of a file read
  Identity id;
  std::vector<Line> lines;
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
    if (DIR* dir = ::opendir(base_.c_str())) {
      while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (NamesEqual(name, app) && (folder.empty() || name < folder) &&
            isFolder(base_ + "/" + name)) {
          folder = name;
        }
      }
      ::closedir(dir);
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
  Loaded f = Load(path);
  auto fresh = std::make_shared<Snapshot>();
  fresh->state = f.state;
  if (f.state == State::Text || f.state == State::Corrupt) {
    fresh->known = true;
    fresh->id = IdentityOf(f.st);
  }
  if (f.state == State::Text) {
    std::string_view body = f.bytes;
    TakeByteOrderMark(&body);
    fresh->lines = SplitLines(body);
  }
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
  if (file.state != State::Text) return std::nullopt;
  const Position pos = Find(file.lines, section, key);
  if (pos.keyLine < 0) return std::nullopt;
  std::string_view k, v;
  KeyLine(file.lines[static_cast<std::size_t>(pos.keyLine)].text, &k, &v);
  return std::string(v);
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
  bool storable = IsStorableName(section, false);
  for (const StoreWrite& w : writes) storable = storable && IsStorableName(w.key, true);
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

  const Target target = WriteTarget(path);
  if (target.path.empty()) return target.hostile ? Refuse(target.why) : notKept(target.why);
  // Read afresh under the lock: another process may have written since.
  Loaded old = Load(target.path);
  const std::string named = "the settings file " + Quoted(target.path);
  std::string_view body = old.bytes;
  const bool marked = TakeByteOrderMark(&body);
  std::vector<Line> lines;
  switch (old.state) {
    case State::Unreadable:
      return notKept("cannot read " + named);
    case State::Missing:
      break;
    case State::Text:
      if (!MayReplace(target.path, old.st)) return notKept(named + " is read-only");
      lines = SplitLines(body);
      break;
    case State::Corrupt:
      if (!MayReplace(target.path, old.st)) return notKept(named + " is read-only");
      if (!MoveAside(target.path)) return notKept("cannot move aside the damaged " + named);
      break;
  }
  for (const StoreWrite& w : writes) Apply(lines, section, w);
  const std::string out =
      (marked && old.state == State::Text ? std::string(kByteOrderMark) : std::string()) +
      JoinLines(lines);
  // The reader takes no larger file: written, it would read as empty from then on.
  if (out.size() > kMaxFileBytes) return Refuse(named + " would grow past 1 MiB");
  const bool existed = old.state != State::Missing;
  if (!ReplaceAtomically(target.path, out, existed ? &old.st : nullptr)) {
    return notKept("cannot write " + named + ": " + std::strerror(errno));
  }
  RemoveStaleTemporaries(FolderOf(target.path), NameOf(target.path));

  // What was just written is what the next read would find.
  struct stat st {};
  auto mine = std::make_shared<Snapshot>();
  if (::stat(path.c_str(), &st) == 0) {
    mine->state = State::Text;
    mine->known = true;
    mine->id = IdentityOf(st);
    mine->lines = std::move(lines);
  }
  cache_[path] = std::move(mine);
  return WriteResult::Kept();
}

}  // namespace orvi
