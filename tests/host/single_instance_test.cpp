// SPDX-License-Identifier: MIT
// The beacon by which one process finds another's window by its title.
#include "host/single_instance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <future>

namespace orvi {
namespace {

// Tests the lookup of a running instance with both sides in one process. The fixture points
// XDG_RUNTIME_DIR at a fresh directory for each test, so sockets there stay apart from those of
// the user's session. A beacon lives on the test's thread and is served by its event loop, so a
// question that a live beacon must answer is asked from a second thread while this one pumps
// events. Where no beacon holds the title, the question is asked directly.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_ = qgetenv("XDG_RUNTIME_DIR");
    // Mode 0700, which the XDG base directory rules demand of a runtime directory.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

  // The other process's side runs on a thread, so that this one can answer.
  static bool AskFromElsewhere(const std::string& title) {
    auto answer =
        std::async(std::launch::async, [title] { return BringRunningInstanceToFront(title); });
    // Waits in slices of 5 ms with events handled between them; blocking in get() straight away
    // would keep the beacon's side from running.
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
      QCoreApplication::processEvents();
    }
    // Let the beacon's handler see the request.
    for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
    return answer.get();
  }

  QTemporaryDir dir_;
  QByteArray saved_;
};

TEST_F(SingleInstanceTest, NothingRunningIsNotFound) {
  EXPECT_FALSE(BringRunningInstanceToFront("orvi Configure"));
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
}

TEST_F(SingleInstanceTest, TitleIsFoundWithoutRegardToCaseAndActivates) {
  int activations = 0;
  InstanceBeacon beacon("Orvi Configure", [&] { ++activations; });
  ASSERT_TRUE(beacon.listening());
  EXPECT_TRUE(AskFromElsewhere("orvi Configure"));
  EXPECT_EQ(activations, 1);
  // Another title is another window.
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
}

TEST_F(SingleInstanceTest, ProbeDoesNotActivate) {
  int activations = 0;
  InstanceBeacon beacon("orvi Screen Saver", [&] { ++activations; });
  // Pumped by hand, since AskFromElsewhere would ask for the activation that must not happen here.
  auto answer =
      std::async(std::launch::async, [] { return IsInstanceRunning("ORVI SCREEN SAVER"); });
  while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(answer.get());
  // An activation still queued would be counted here, before the check for zero.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(activations, 0);
}

TEST_F(SingleInstanceTest, BeaconGoneWithItsOwner) {
  {
    InstanceBeacon beacon("orvi Screen Saver", [] {});
  }
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashDoesNotBlockTheNextStart) {
  // A socket file that nobody listens on any more, as a killed process leaves it.
  const std::string path = BeaconPath("orvi Screen Saver");
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Strictly less, so that the zeroed address keeps a NUL after the copied path.
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::copy(path.begin(), path.end(), addr.sun_path);
  // bind() creates the file and close() leaves it there. Without a listen(), a connection to it is
  // refused.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));

  QElapsedTimer timer;
  timer.start();
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
  EXPECT_LT(timer.elapsed(), 500) << "a refused connection must not wait";

  InstanceBeacon beacon("orvi Screen Saver", [] {});
  EXPECT_TRUE(beacon.listening());
  EXPECT_TRUE(AskFromElsewhere("orvi Screen Saver"));
}

TEST_F(SingleInstanceTest, SecondBeaconDoesNotStealTheFirstOnesTitle) {
  int first = 0, second = 0;
  InstanceBeacon one("Orvi Configure", [&] { ++first; });
  // Built on another thread, so that the first beacon can answer if it is asked during the
  // construction.
  auto two = std::async(std::launch::async, [&] {
    return std::make_unique<InstanceBeacon>("orvi configure", [&] { ++second; });
  });
  while (two.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  // Held until the test ends, so both beacons exist while the title is asked for.
  auto beacon2 = two.get();
  EXPECT_FALSE(beacon2->listening());
  EXPECT_TRUE(AskFromElsewhere("Orvi Configure"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(SingleInstanceTest, NameIsPerUserAndPrivate) {
  const std::string path = BeaconPath("Orvi Configure");
  // rfind from position 0 can match only at the start, making this a prefix test.
  EXPECT_EQ(path.rfind(dir_.path().toStdString() + "/", 0), 0u);
  EXPECT_NE(path.find("-" + std::to_string(::getuid()) + "-"), std::string::npos);
  EXPECT_EQ(path, BeaconPath("ORVI configure"));
  EXPECT_NE(path, BeaconPath("orvi Screen Saver"));
}

}  // namespace
}  // namespace orvi
