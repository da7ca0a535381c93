// SPDX-License-Identifier: MIT
// The file work under a store that must never lose what it keeps: a read in one
// go up to a size limit, a lock shared by every writer, a replacement that a
// reader sees whole or not at all, and care with links and files of other users.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "posix/file_handles.h"

namespace orvi {

// Far beyond five keys and a person's comments; a larger file is not ours to rewrite,
// and no write makes one.
inline constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

enum class FileState { Missing, Text, Corrupt, Unreadable };

struct LoadedFile {
  FileState state = FileState::Missing;
  std::string bytes;
  struct stat st {};
};

// Reads the file once, in one buffer, up to the size limit. Anything but a regular
// file that reads to its end is unreadable; only a file that is not there is missing.
// A NUL makes it corrupt: any byte may stand in a comment or a value, but a NUL
// means this is not text at all.
LoadedFile LoadFile(const std::string& path);

// Makes the folder and those above it, for the user alone; true when it is there.
bool MakeDirs(const std::string& dir);
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Every writer of the file takes this lock (flock on a file beside it) around its
// read, change and replace, so that no write is lost to another's. The wait is
// bounded: a writer that cannot get the lock drops its write. Only a regular file
// is a lock: the opening never blocks, so a FIFO or a device there cannot hang a
// write, and is refused.
class WriteLock {
 public:
  enum class Outcome { Held, Busy, Refused };

  WriteLock(const std::string& path, std::chrono::milliseconds timeout);
  // Closing the descriptor releases the lock.
  Outcome outcome() const { return outcome_; }
  const std::string& why() const { return why_; }

 private:
  // A lock made by root in a user's folder (run with the user's HOME) goes to the
  // folder's owner, who could not open it otherwise and could never save again.
  void GiveToFolderOwner(const std::string& path, const struct stat& mine) const;

  FileDescriptor fd_;
  Outcome outcome_ = Outcome::Refused;
  std::string why_;
};

// Siblings that writers killed mid-save left: only names of this program's making,
// regular files of the user's, and none young enough to be some writer's own.
void RemoveStaleTemporaries(const std::string& folder, const std::string& fileName);

// Keeps a corrupt file for the user to look at: the first free of <file>.corrupt,
// .corrupt.2, ...; with all taken, the newest replaces the last.
bool MoveAside(const std::string& path);

// Writes a sibling in the file's own folder, flushes it and renames it over the
// file, so that a reader sees the old file or the new one, never a torn one. The new
// file keeps the old one's mode and, where allowed, its owner.
bool ReplaceAtomically(const std::string& path, std::string_view text, const struct stat* old);

// The file a write replaces: the file itself, or for a symbolic link the regular
// file it leads to, when every link on the way and that file belong to the user: a
// link another user planted could otherwise lead a write by root anywhere. An
// empty path, with the reason, when the write must not go there; `hostile` for a
// link or file of another user's, which the user should hear of.
struct WriteTarget {
  std::string path;
  std::string why;
  bool hostile = false;
};
WriteTarget FindWriteTarget(const std::string& path);

// The user made the file read-only (a mode without write bits means that even for
// root), or the user cannot write it.
bool MayReplace(const std::string& path, const struct stat& st);

}  // namespace orvi
