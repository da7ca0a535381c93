// SPDX-License-Identifier: MIT
#include "idle/idle_watcher.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <csignal>
#include <iostream>
#include <memory>
#include <string>

#include "idle/awake_requests.h"
#include "idle/idle_source.h"
#include "idle/mutter_idle.h"
#include "idle/wayland_idle.h"
#include "idle/x11_idle.h"
#include "session/single_instance.h"
#include "session/unix_signals.h"

namespace orvi {

namespace {

constexpr int kSaverEndMs = 3000;

std::string WaitText(std::chrono::seconds wait) {
  const auto s = wait.count();
  if (s % 3600 == 0) return std::to_string(s / 3600) + "h";
  if (s % 60 == 0) return std::to_string(s / 60) + "m";
  return std::to_string(s) + "s";
}

// The first source the session offers, in the order that sees the most: the
// compositor's own idle protocols know its idle inhibitors, GNOME's monitor is
// the only one mutter has, and the X server's timer is what is left on X11.
std::unique_ptr<IdleSource> OpenSource(std::chrono::seconds wait, std::string& why) {
  std::string wayland;
  std::string gnome;
  std::string x11;
  if (auto source = OpenWaylandIdle(wait, wayland)) return source;
  if (auto source = OpenMutterIdle(wait, gnome)) return source;
  if (auto source = OpenX11Idle(wait, x11)) return source;
  why = wayland + "; " + gnome + "; " + x11;
  return nullptr;
}

class Watcher {
 public:
  Watcher(IdleSource& source, AwakeRequests* awake, const std::string& saver)
      : source_(source), awake_(awake), saverProgram_(QString::fromStdString(saver)) {
    source_.SetOnIdle([this] { Idle(); });
    source_.SetOnLost([] {
      std::cerr << "orvi: the idle source went away; the watcher ends\n";
      QCoreApplication::exit(1);
    });
    if (awake_) {
      awake_->SetOnHeld([this](bool held) { source_.Hold(held); });
      awake_->SetOnActivity([this] {
        if (!saver_) source_.Restart();
      });
    }
  }

  ~Watcher() { EndSaver(); }

  // The saver goes first, then the watcher: a signal never leaves one behind.
  void EndSaver() {
    if (!saver_) return;
    saver_->disconnect();
    saver_->terminate();
    if (!saver_->waitForFinished(kSaverEndMs)) {
      saver_->kill();
      saver_->waitForFinished(kSaverEndMs);
    }
    saver_.reset();
  }

 private:
  void Idle() {
    if (saver_) return;
    if (awake_ && awake_->Inhibited()) return;
    saver_ = std::make_unique<QProcess>();
    saver_->setProgram(saverProgram_);
    saver_->setArguments({QStringLiteral("/s")});
    saver_->setProcessChannelMode(QProcess::ForwardedChannels);
    // Should the watcher die without its clean-up (killed outright), the saver
    // is told to end too.
    const pid_t watcher = ::getpid();
    saver_->setChildProcessModifier([watcher] {
      ::prctl(PR_SET_PDEATHSIG, SIGTERM);
      // Gone already between the fork and the line above: nobody would end it.
      if (::getppid() != watcher) ::_exit(1);
    });
    QObject::connect(saver_.get(), &QProcess::finished, saver_.get(),
                     [this](int, QProcess::ExitStatus) { SaverEnded(); });
    QObject::connect(
        saver_.get(), &QProcess::errorOccurred, saver_.get(), [this](QProcess::ProcessError error) {
          if (error == QProcess::FailedToStart) {
            std::cerr << "orvi: cannot start the saver: " << saver_->errorString().toStdString()
                      << '\n';
            SaverEnded();
          }
        });
    saver_->start();
    if (awake_) awake_->SetSaverActive(true);
  }

  void SaverEnded() {
    if (awake_) awake_->SetSaverActive(false);
    // Not inside the process object's own signal.
    saver_.release()->deleteLater();
    source_.Restart();
  }

  IdleSource& source_;
  AwakeRequests* awake_;
  QString saverProgram_;
  std::unique_ptr<QProcess> saver_;
};

}  // namespace

int RunIdleWatcher(int argc, char** argv, std::chrono::seconds wait, const std::string& saver) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("orvi"));

  // Taken in one step, so that of two watchers started at once exactly one stays.
  if (!ClaimInstance(kIdleWatcherName)) {
    std::cerr << "orvi: an idle watcher is already running in this session\n";
    return 1;
  }
  InstanceBeacon beacon(kIdleWatcherName, {});
  if (XScreenSaverDaemonRuns()) {
    std::cerr << "orvi: XScreenSaver's daemon runs on this display and starts its own "
                 "screen saver; add orvi to its display modes instead\n";
    return 1;
  }
  std::string why;
  std::unique_ptr<IdleSource> source = OpenSource(wait, why);
  if (!source) {
    std::cerr << "orvi: nothing tells this session's idleness (" << why << ")\n";
    return 1;
  }
  std::string note;
  std::unique_ptr<AwakeRequests> awake = OpenAwakeRequests(note);
  if (!note.empty()) std::cerr << "orvi: " << note << '\n';
  std::cerr << "orvi: starting the saver after " << WaitText(wait) << " of idleness, told by "
            << source->name() << '\n';

  Watcher watcher(*source, awake.get(), saver);
  TerminationSignals termination([&watcher](int) {
    watcher.EndSaver();
    QCoreApplication::quit();
  });
  return QCoreApplication::exec();
}

}  // namespace orvi
