// SPDX-License-Identifier: MIT
#include "session/single_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <set>

#include "cli/quote.h"
#include "settings/names.h"

namespace orvi {

namespace {

constexpr int kConnectMs = 500;
constexpr int kAnswerMs = 1000;
// How long a start waits for an instance that holds its title to start listening.
constexpr auto kListenWait = std::chrono::milliseconds(1500);
constexpr int kListenPollMs = 20;
constexpr char kActivate[] = "activate\n";

bool IsPrivateFolder(const char* path, bool followLink) {
  struct stat st {};
  const int got = followLink ? ::stat(path, &st) : ::lstat(path, &st);
  return got == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

// A folder only this user can enter: the session's runtime folder when it is one,
// else the user's own folder in the temporary folder, <tmp>/orvi-<uid>, made 0700,
// its owner and mode checked so that no other user can have put a name in it first.
// Empty when that folder is not private; the user is told once, and the program
// goes on without finding other instances.
std::string BeaconDir() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (!runtime.isEmpty() && runtime.startsWith('/') && IsPrivateFolder(runtime.constData(), true)) {
    return runtime.toStdString();
  }
  const std::string own = QDir::tempPath().toStdString() + "/orvi-" + std::to_string(::getuid());
  ::mkdir(own.c_str(), 0700);
  if (IsPrivateFolder(own.c_str(), false)) return own;
  static std::set<std::string> told;
  if (told.insert(own).second) {
    std::cerr << "orvi: " << Quoted(own)
              << " is not a private folder of this user, so another running instance "
                 "cannot be found and this one may run beside it\n";
  }
  return {};
}

// The title as a file name: case folded as titles are matched, and every other
// character than a letter or a digit a dash.
std::string FileNameOf(std::string_view title) {
  std::string out = FoldName(title);
  for (char& c : out) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) c = '-';
  }
  return out;
}

// A socket that some other user made in a shared folder is never talked to: it
// could claim to be a running instance and keep ours from starting.
bool IsOurSocket(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

bool PeerIsThisUser(QLocalSocket& socket) {
  struct ucred cred {};
  socklen_t len = sizeof cred;
  const auto fd = static_cast<int>(socket.socketDescriptor());
  return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 &&
         cred.uid == ::getuid();
}

bool Ask(const std::string& path, const char* request) {
  if (!IsOurSocket(path)) return false;
  QLocalSocket socket;
  socket.connectToServer(QString::fromStdString(path));
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(request);
  socket.waitForBytesWritten(kAnswerMs);
  // A listener exists, so an instance runs; its answer only tells that it took the
  // request, and a busy one must not make us wait long.
  socket.waitForReadyRead(kAnswerMs);
  socket.disconnectFromServer();
  return true;
}

std::string LockPath(const std::string& beacon) { return beacon + ".lock"; }

// The lock file, opened so that nothing at its path can make the open block or
// lead elsewhere: a regular file of this user's, or no descriptor.
int OpenLock(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid()) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// A lock of the whole file. Locks of an open file, not of a process: two of this
// process's own descriptors exclude each other too, and one is never released by
// a close of some other descriptor of the same file.
struct flock WholeFile(short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return lock;
}

// The titles this process holds, by lock path: the descriptor that holds the lock,
// and whether a beacon answers for it.
struct HeldTitle {
  int fd = -1;
  bool beaconed = false;
};
std::mutex heldMutex;
std::map<std::string, HeldTitle> held;

enum class Claim { Taken, HeldElsewhere, NoLock };

// Takes the title's lock for this process; the caller holds heldMutex.
Claim TakeLock(const std::string& lock) {
  if (held.count(lock)) return Claim::Taken;
  const int fd = OpenLock(lock, O_RDWR | O_CREAT);
  if (fd < 0) {
    static std::set<std::string> told;
    if (told.insert(lock).second) {
      std::cerr << "orvi: cannot use the lock file " << Quoted(lock)
                << ", so another running instance cannot be found and this one may run "
                   "beside it\n";
    }
    return Claim::NoLock;
  }
  struct flock lockAll = WholeFile(F_WRLCK);
  if (::fcntl(fd, F_OFD_SETLK, &lockAll) != 0) {
    ::close(fd);
    return Claim::HeldElsewhere;
  }
  held[lock] = HeldTitle{fd, false};
  return Claim::Taken;
}

void ReleaseLock(const std::string& lock) {
  const std::lock_guard<std::mutex> guard(heldMutex);
  const auto it = held.find(lock);
  if (it == held.end()) return;
  ::close(it->second.fd);
  held.erase(it);
}

// Whether some process (this one too) holds the title's lock. Only asked, never
// taken: a start taking it meanwhile must not find it busy because of us.
bool LockHeld(const std::string& lock) {
  {
    const std::lock_guard<std::mutex> guard(heldMutex);
    if (held.count(lock)) return true;
  }
  const int fd = OpenLock(lock, O_RDONLY);
  if (fd < 0) return false;
  struct flock probe = WholeFile(F_WRLCK);
  const bool busy = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return busy;
}

}  // namespace

std::string BeaconPath(std::string_view title) {
  const std::string dir = BeaconDir();
  if (dir.empty()) return {};
  return dir + "/orvi-" + std::to_string(::getuid()) + "-" + FileNameOf(title);
}

bool BringRunningInstanceToFront(std::string_view title) {
  const std::string path = BeaconPath(title);
  if (path.empty()) return false;
  const std::string lock = LockPath(path);
  // The holder listens just after it takes the title; it is there either way.
  const auto until = std::chrono::steady_clock::now() + kListenWait;
  while (LockHeld(lock)) {
    if (Ask(path, kActivate)) return true;
    if (std::chrono::steady_clock::now() >= until) return true;
    QThread::msleep(kListenPollMs);
  }
  return false;
}

bool IsInstanceRunning(std::string_view title) {
  const std::string path = BeaconPath(title);
  return !path.empty() && LockHeld(LockPath(path));
}

bool ClaimInstance(std::string_view title) {
  const std::string path = BeaconPath(title);
  if (path.empty()) return true;
  const std::lock_guard<std::mutex> guard(heldMutex);
  return TakeLock(LockPath(path)) != Claim::HeldElsewhere;
}

class InstanceBeacon::Impl {
 public:
  Impl(std::string_view title, std::function<void()> onActivate)
      : onActivate_(std::move(onActivate)) {
    const std::string path = BeaconPath(title);
    if (path.empty()) return;
    {
      const std::lock_guard<std::mutex> guard(heldMutex);
      const std::string lock = LockPath(path);
      if (TakeLock(lock) != Claim::Taken || held[lock].beaconed) return;
      held[lock].beaconed = true;
      lock_ = lock;
    }
    // Only the holder of the title gets here, so a socket file at the path is one
    // that an instance which has ended left behind, never a live one's.
    QLocalServer::removeServer(QString::fromStdString(path));
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(QString::fromStdString(path))) return;
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { Accept(); });
  }

  ~Impl() {
    server_.close();
    if (!lock_.empty()) ReleaseLock(lock_);
  }

  bool listening() const { return server_.isListening(); }

 private:
  void Accept() {
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
      if (!PeerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        continue;
      }
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
          if (socket->bytesAvailable() > 64) socket->abort();
          return;
        }
        const QByteArray line = socket->readLine(64);
        socket->write("ok\n");
        socket->flush();
        socket->disconnectFromServer();
        if (line == kActivate && onActivate_) onActivate_();
      });
    }
  }

  std::function<void()> onActivate_;
  QLocalServer server_;
  std::string lock_;  // the title's lock, while this beacon holds it
};

InstanceBeacon::InstanceBeacon(std::string_view title, std::function<void()> onActivate)
    : impl_(std::make_unique<Impl>(title, std::move(onActivate))) {}

InstanceBeacon::~InstanceBeacon() = default;

bool InstanceBeacon::listening() const { return impl_->listening(); }

}  // namespace orvi
