// SPDX-License-Identifier: MIT
#include "output_file.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

namespace orvi {

namespace {

// Puts a tool's bytes at a path and reports a failure as text, empty on success. WriteOutputFile
// looks at what the path leads to and picks the way: WriteThrough for a character device or FIFO,
// Replace for a regular or new file. Both send the bytes through WriteAll and take the reason from
// errno, so Error has to run before a later call, such as close, can change it.
std::string Error() { return std::strerror(errno); }

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    // A signal that came before any byte was written is no failure: the same bytes are tried
    // again. A short write only moves the start forward.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string WriteThrough(const std::string& path, std::string_view bytes) {
  // Neither O_CREAT nor O_TRUNC: the target was found to exist. O_NOCTTY keeps a terminal from
  // becoming the process's controlling one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return Error();
  const bool written = WriteAll(fd, bytes);
  const std::string why = written ? std::string() : Error();
  if (::close(fd) != 0 && written) return Error();
  return why;
}

// The new file takes the old one's mode, or for a new file what the umask leaves
// of read and write for all.
std::string Replace(const std::string& path, std::string_view bytes, const struct stat* old) {
  const auto slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // In the target's own folder, since rename cannot cross file systems: out/a.png is first
  // out/.a.png.orvi- and six characters that mkostemp fills in.
  std::string tmp = folder + (slash == std::string::npos ? "/." : ".") + name + ".orvi-XXXXXX";
  const int fd = ::mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return Error();
  mode_t mode = 0;
  if (old) {
    mode = old->st_mode & 07777;
  } else {
    // The mask can only be read by setting it, so it is put back at once. With 022 a new file gets
    // mode 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  std::string why;
  // Flushed before the rename, so that the name does not come to lead to a file whose bytes are
  // not yet on the disk.
  if (::fchmod(fd, mode) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0) why = Error();
  if (::close(fd) != 0 && why.empty()) why = Error();
  if (why.empty() && ::rename(tmp.c_str(), path.c_str()) != 0) why = Error();
  if (!why.empty()) ::unlink(tmp.c_str());
  return why;
}

}  // namespace

std::string WriteOutputFile(const std::string& path, std::string_view bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) return Error();
    if (::lstat(path.c_str(), &st) == 0) return "it is a link that leads nowhere";
    return Replace(path, bytes, nullptr);
  }
  if (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)) return WriteThrough(path, bytes);
  if (!S_ISREG(st.st_mode)) return "it is not a regular file, a character device or a FIFO";
  // Through a link, the file it leads to is replaced and the link kept.
  char resolved[PATH_MAX];
  if (!::realpath(path.c_str(), resolved)) return Error();
  return Replace(resolved, bytes, &st);
}

}  // namespace orvi
