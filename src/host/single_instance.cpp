// SPDX-License-Identifier: MIT
#include "host/single_instance.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <iostream>
#include <set>

#include "cli/quote.h"
#include "settings/store.h"

namespace orvi {

namespace {

constexpr int kConnectMs = 500;
constexpr int kAnswerMs = 1000;
constexpr char kActivate[] = "activate\n";
constexpr char kProbe[] = "probe\n";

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

bool Ask(std::string_view title, const char* request) {
  const std::string path = BeaconPath(title);
  if (path.empty() || !IsOurSocket(path)) return false;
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

}  // namespace

std::string BeaconPath(std::string_view title) {
  const std::string dir = BeaconDir();
  if (dir.empty()) return {};
  return dir + "/orvi-" + std::to_string(::getuid()) + "-" + FileNameOf(title);
}

bool BringRunningInstanceToFront(std::string_view title) { return Ask(title, kActivate); }

bool IsInstanceRunning(std::string_view title) { return Ask(title, kProbe); }

class InstanceBeacon::Impl {
 public:
  Impl(std::string_view title, std::function<void()> onActivate)
      : onActivate_(std::move(onActivate)) {
    const std::string path = BeaconPath(title);
    if (path.empty()) return;
    // Listening replaces whatever socket file is there, a live instance's too; so a
    // file is only cleared once nobody answers on it (a crash left it behind).
    if (IsInstanceRunning(title)) return;
    QLocalServer::removeServer(QString::fromStdString(path));
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(QString::fromStdString(path))) return;
    QObject::connect(&server_, &QLocalServer::newConnection, &server_, [this] { Accept(); });
  }

  ~Impl() { server_.close(); }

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
};

InstanceBeacon::InstanceBeacon(std::string_view title, std::function<void()> onActivate)
    : impl_(std::make_unique<Impl>(title, std::move(onActivate))) {}

InstanceBeacon::~InstanceBeacon() = default;

bool InstanceBeacon::listening() const { return impl_->listening(); }

}  // namespace orvi
