// SPDX-License-Identifier: MIT
#include "posix/durable_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <thread>

#include "cli/quote.h"

namespace orvi {

namespace {

// A new file's sibling, hidden and named as no person would name a file: a dot,
// the file's name, this infix and mkstemp's six characters.
constexpr std::string_view kTempInfix = ".orvi-unfinished.";
// Must match the number of X characters at the end of the mkstemp template, since IsOwnTemporary()
// compares exact lengths.
constexpr std::size_t kTempRandomChars = 6;
// A sibling younger than this may still be on its way to replace the file.
constexpr auto kTempStaleAfter = std::chrono::minutes(10);
// Files moved aside as corrupt: the first ones are kept, the last slot takes the newest.
constexpr int kMaxBackups = 5;

// One write may take just part of the data, so this goes on from what is done until nothing is
// left. Empty data succeeds without a write.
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

// For the file a.conf, .a.conf.orvi-unfinished.x7Kq2Z matches: 1 + 6 + 17 + 6 = 30 characters. The
// length is checked first, so the cuts below stay within the entry.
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

}  // namespace

LoadedFile LoadFile(const std::string& path) {
  LoadedFile f;
  // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; fstat then turns away
  // whatever is not a regular file.
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd) {
    f.state = errno == ENOENT ? FileState::Missing : FileState::Unreadable;
    return f;
  }
  // The state stays Unreadable until the end of the file has been seen, so each early exit below
  // reports failure.
  f.state = FileState::Unreadable;
  if (::fstat(fd.get(), &f.st) == 0 && S_ISREG(f.st.st_mode) &&
      static_cast<std::size_t>(f.st.st_size) <= kMaxFileBytes) {
    // Room for what the size says and one byte more, to see the end; a file that
    // grows meanwhile gets more room, up to the limit.
    f.bytes.resize(static_cast<std::size_t>(f.st.st_size) + 1);
    std::size_t got = 0;
    for (;;) {
      // A file of 100 bytes gets a buffer of 101. If that fills, the file has grown and the buffer
      // goes to 202, capped one byte past the limit; filling that byte too proves the file too
      // large.
      if (got == f.bytes.size()) {
        if (got > kMaxFileBytes) break;
        f.bytes.resize(std::min(2 * got, kMaxFileBytes + 1));
      }
      const ssize_t n = ::read(fd.get(), f.bytes.data() + got, f.bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) break;
      if (n == 0) {
        f.state = FileState::Text;
        break;
      }
      got += static_cast<std::size_t>(n);
    }
    // Cuts the spare room off, or drops a partial read entirely.
    f.bytes.resize(f.state == FileState::Text ? got : 0);
  }
  // A NUL byte does not belong in a text file, so its presence marks the contents as damaged.
  if (f.state == FileState::Text && f.bytes.find('\0') != std::string::npos) {
    f.state = FileState::Corrupt;
  }
  return f;
}

// For /a/b this makes /a, then /a/b; the empty part before the first slash is skipped. New folders
// are open to their owner alone.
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
  // EEXIST is also what mkdir says of a plain file in the way, so the final path is checked to be
  // a folder.
  return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "x" gives ".", "/x" gives "/" and "/a/x" gives "/a".
std::string FolderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The lock belongs to the open descriptor, so it lasts as long as fd_ stays open. On failure why_
// holds a line for the user.
WriteLock::WriteLock(const std::string& path, std::chrono::milliseconds timeout) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    why_ = "the lock file " + Quoted(path) + " is not a regular file";
    return;
  }
  fd_ = FileDescriptor(::open(
      path.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600));
  if (!fd_) {
    why_ = "cannot open the lock file " + Quoted(path) + ": " + std::strerror(errno);
    if (::lstat(path.c_str(), &st) == 0 && st.st_uid != ::geteuid()) {
      why_ +=
          "; it belongs to another user (left by a run as root?), and removing it "
          "lets the settings be saved";
    }
    return;
  }
  // Checked again on the open descriptor, as the path may have changed since the lstat above.
  if (::fstat(fd_.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    why_ = "the lock file " + Quoted(path) + " is not a regular file";
    return;
  }
  GiveToFolderOwner(path, st);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // Tried without blocking, so the deadline can be kept; even a timeout of zero gets one
    // attempt.
    if (::flock(fd_.get(), LOCK_EX | LOCK_NB) == 0) {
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

// When root creates the lock file in a user's folder, the user could not open it later, so it is
// given to the folder's owner. Only an empty file owned by root is handed over, and a failure does
// not stop the locking.
void WriteLock::GiveToFolderOwner(const std::string& path, const struct stat& mine) const {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos || mine.st_size != 0) return;
  struct stat folder {};
  const std::string dir = slash == 0 ? "/" : path.substr(0, slash);
  if (::stat(dir.c_str(), &folder) != 0 || folder.st_uid == mine.st_uid) return;
  if (mine.st_uid == ::geteuid() && ::geteuid() == 0) {
    [[maybe_unused]] const int given = ::fchown(fd_.get(), folder.st_uid, folder.st_gid);
  }
}

void RemoveStaleTemporaries(const std::string& folder, const std::string& fileName) {
  DirectoryHandle dir(folder.c_str());
  if (!dir) return;
  const int dfd = dir.fd();
  const auto staleBefore = std::chrono::system_clock::now() - kTempStaleAfter;
  while (const dirent* entry = dir.Next()) {
    if (!IsOwnTemporary(entry->d_name, fileName)) continue;
    struct stat st {};
    // Links are not followed, and siblings of another user are left alone.
    if (::fstatat(dfd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_uid != ::geteuid()) {
      continue;
    }
    const auto modified = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    // Removed relative to the opened folder, so the entry goes from the same folder it was found
    // in.
    if (modified < staleBefore) ::unlinkat(dfd, entry->d_name, 0);
  }
}

// Tries path.corrupt, then path.corrupt.2 up to path.corrupt.5, and stops at the first free name.
// With none free, the rename replaces the last.
bool MoveAside(const std::string& path) {
  std::string backup;
  for (int n = 1; n <= kMaxBackups; ++n) {
    backup = path + ".corrupt" + (n == 1 ? std::string() : "." + std::to_string(n));
    struct stat st {};
    if (::lstat(backup.c_str(), &st) != 0 && errno == ENOENT) break;
  }
  return ::rename(path.c_str(), backup.c_str()) == 0;
}

// Readers see either the old file or the complete new one. The old file's mode is kept where old
// is given, else the new file is 0600.
bool ReplaceAtomically(const std::string& path, std::string_view text, const struct stat* old) {
  // In the same folder, because rename cannot cross file systems.
  std::string tmp = FolderOf(path) + "/." + NameOf(path) + std::string(kTempInfix) +
                    std::string(kTempRandomChars, 'X');
  FileDescriptor fd(::mkostemp(tmp.data(), O_CLOEXEC));
  if (!fd) return false;
  bool ok = ::fchmod(fd.get(), old ? (old->st_mode & 07777) : 0600) == 0;
  // Keeping the owner is an attempt: an unprivileged user may be refused, and the save goes on.
  if (ok && old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
    [[maybe_unused]] const int kept = ::fchown(fd.get(), old->st_uid, old->st_gid);
  }
  // The data must be on disk before the rename, or a crash could leave the new name on an
  // incomplete file.
  ok = ok && WriteAll(fd.get(), text) && ::fsync(fd.get()) == 0;
  // Close() comes first in the condition so that it runs even when an earlier step failed.
  if (!fd.Close() || !ok || ::rename(tmp.c_str(), path.c_str()) != 0) {
    ::unlink(tmp.c_str());
    return false;
  }
  // Syncing the folder makes the rename itself durable. The file is already replaced, so a failure
  // here does not change the result.
  const FileDescriptor folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
  return true;
}

// Follows links by hand so that a save replaces the file at the end of the chain and leaves the
// link in place. Each link, and the file it leads to, must belong to the effective user.
WriteTarget FindWriteTarget(const std::string& path) {
  constexpr int kMaxLinks = 40;  // as many as the system follows
  const std::string named = "the settings file " + Quoted(path);
  std::string at = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      // A path that does not exist yet is a valid target; a link whose target is missing is not.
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
    // A result that fills the buffer may have been cut short, so it is refused.
    if (n < 0 || static_cast<std::size_t>(n) >= next.size()) {
      return {{}, named + " is a link that cannot be read"};
    }
    next.resize(static_cast<std::size_t>(n));
    // A relative target counts from the link's own folder: ../b/conf read at /h/a/conf becomes
    // /h/a/../b/conf.
    at = next.front() == '/' ? next : FolderOf(at) + "/" + next;
  }
  return {{}, named + " is a chain of too many links"};
}

// A rename asks for rights on the folder, not on the file, so a read-only file would be replaced
// without this check. The mode bits are tested as well because access() grants root writing
// regardless of them.
bool MayReplace(const std::string& path, const struct stat& st) {
  return (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

}  // namespace orvi
