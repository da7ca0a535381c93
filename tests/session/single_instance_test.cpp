// SPDX-License-Identifier: MIT
// The beacon by which one process finds another's window by its title.
#include "session/single_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>
#include <future>
#include <memory>

namespace orvi {
namespace {

// Plays both sides of the beacon in one process: the asking side runs on a worker thread while the
// test thread keeps processing Qt events, as a listening beacon answers from there. This fixture
// gives each test an empty runtime folder, so titles from other tests or from the user's session
// cannot be found. The tests go from plain lookup and activation to stale sockets, rival beacons
// and claims made before a beacon listens. The second fixture takes the runtime folder away and
// checks the fallback in the temporary folder.
class SingleInstanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_ = qgetenv("XDG_RUNTIME_DIR");
    // The runtime folder is used only when it is closed to others; PrivateFolderTest shows an open
    // one being passed over.
    QFile::setPermissions(dir_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", dir_.path().toUtf8());
  }
  void TearDown() override { qputenv("XDG_RUNTIME_DIR", saved_); }

  // The other process's side runs on a thread, so that this one can answer.
  static bool AskFromElsewhere(const std::string& title) {
    // launch::async forces a real thread. Under the default policy the call could be put off until
    // get(), and the wait below would never report ready.
    auto answer =
        std::async(std::launch::async, [title] { return BringRunningInstanceToFront(title); });
    // Waits in slices of 5 ms with events processed in between. A plain get() would block the very
    // thread that has to answer.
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

// The beacon is opened as "Orvi Configure" and asked for as "orvi Configure", so only the case
// differs.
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
  auto answer =
      std::async(std::launch::async, [] { return IsInstanceRunning("ORVI SCREEN SAVER"); });
  while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(answer.get());
  // More rounds of events after the answer, so that an activation arriving late would still be
  // counted.
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(activations, 0);
}

// The inner block destroys the beacon, and the title must be free straight after it.
TEST_F(SingleInstanceTest, BeaconGoneWithItsOwner) {
  {
    InstanceBeacon beacon("orvi Screen Saver", [] {});
  }
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashDoesNotBlockTheNextStart) {
  // A socket file that nobody listens on any more, as a killed process leaves it.
  const std::string path = BeaconPath("orvi Screen Saver");
  // Binding creates the socket file, and closing the descriptor does not remove it. As listen() is
  // never called, a connection to it is refused.
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Strictly less, so that a zero from the initialised struct is left after the path.
  ASSERT_LT(path.size(), sizeof addr.sun_path);
  std::copy(path.begin(), path.end(), addr.sun_path);
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  ::close(fd);
  // Makes sure the leftover file is really there; without it the rest would only repeat the case
  // of an empty folder.
  ASSERT_TRUE(QFile::exists(QString::fromStdString(path)));

  QElapsedTimer timer;
  timer.start();
  // Called on this thread without processing events, which works because nobody has to answer.
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
  EXPECT_LT(timer.elapsed(), 500) << "a refused connection must not wait";

  // Takes the same path as the leftover file, so listening here means the old file did not stand
  // in the way.
  InstanceBeacon beacon("orvi Screen Saver", [] {});
  EXPECT_TRUE(beacon.listening());
  EXPECT_TRUE(AskFromElsewhere("orvi Screen Saver"));
}

TEST_F(SingleInstanceTest, SecondBeaconDoesNotStealTheFirstOnesTitle) {
  int first = 0, second = 0;
  InstanceBeacon one("Orvi Configure", [&] { ++first; });
  // Built on a worker thread so that the first beacon, which lives on this one, can answer if the
  // newcomer asks for it.
  auto two = std::async(std::launch::async, [&] {
    return std::make_unique<InstanceBeacon>("orvi configure", [&] { ++second; });
  });
  while (two.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    QCoreApplication::processEvents();
  }
  auto beacon2 = two.get();
  // The loser is still a complete object; it just does not listen, and requests keep going to the
  // first beacon.
  EXPECT_FALSE(beacon2->listening());
  EXPECT_TRUE(AskFromElsewhere("Orvi Configure"));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

// Follows one title through its stages: free, claimed without a beacon, served by a beacon, and
// free again. Nothing releases the claim by hand; it ends with the beacon that took it over.
TEST_F(SingleInstanceTest, AClaimHoldsTheTitleUntilItsBeaconGoes) {
  // Asking leaves the title free for the start that takes it.
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
  ASSERT_TRUE(ClaimInstance("orvi Screen Saver"));
  // Found although no beacon is listening yet, so the claim alone is enough to mark the title as
  // taken.
  EXPECT_TRUE(IsInstanceRunning("ORVI screen saver"));
  EXPECT_TRUE(ClaimInstance("orvi screen saver")) << "this process already holds it";
  EXPECT_FALSE(IsInstanceRunning("Orvi Configure"));
  {
    // The window's beacon takes the claim over and answers for it.
    InstanceBeacon beacon("orvi Screen Saver", [] {});
    EXPECT_TRUE(beacon.listening());
    EXPECT_TRUE(AskFromElsewhere("orvi Screen Saver"));
  }
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
}

// The request starts while the title is only claimed, and the beacon appears about 200 ms later.
// The asking side must therefore keep trying and not give up at the first failed connection.
TEST_F(SingleInstanceTest, AClaimedTitleIsBroughtForwardOnceItsHolderListens) {
  int activations = 0;
  ASSERT_TRUE(ClaimInstance("Orvi Configure"));
  // The holder starts listening a little after another start asked for it.
  auto answer =
      std::async(std::launch::async, [] { return BringRunningInstanceToFront("orvi configure"); });
  std::unique_ptr<InstanceBeacon> beacon;
  QElapsedTimer timer;
  timer.start();
  while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    // Creates the beacon once, inside the loop and on this thread, so that the same loop goes on
    // to process its events.
    if (!beacon && timer.elapsed() > 200) {
      beacon = std::make_unique<InstanceBeacon>("Orvi Configure", [&] { ++activations; });
    }
    QCoreApplication::processEvents();
  }
  EXPECT_TRUE(answer.get());
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  // Checks the pointer before using it: if the answer came within 200 ms, no beacon was ever made.
  ASSERT_TRUE(beacon && beacon->listening());
  EXPECT_EQ(activations, 1);
}

// Puts a named pipe where the lock file belongs. An ordinary open of a pipe can wait for its other
// end, which is why the whole sequence is timed.
TEST_F(SingleInstanceTest, ALockPathThatIsNoFileOfTheUsersNeitherBlocksNorHoldsTheTitle) {
  const std::string lock = BeaconPath("orvi Screen Saver") + ".lock";
  ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
  ::testing::internal::CaptureStderr();
  QElapsedTimer timer;
  timer.start();
  // Nothing can be found, so nothing keeps this start from running.
  EXPECT_TRUE(ClaimInstance("orvi Screen Saver"));
  {
    // With no usable lock the beacon stays silent, so the start goes on but others cannot find it.
    InstanceBeacon beacon("orvi Screen Saver", [] {});
    EXPECT_FALSE(beacon.listening());
  }
  EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver"));
  EXPECT_LT(timer.elapsed(), 1000);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // The claim, the beacon and the probe all meet the same pipe, yet only one line may be written
  // for the three.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("cannot use the lock file"), std::string::npos) << said;
}

TEST_F(SingleInstanceTest, NameIsPerUserAndPrivate) {
  const std::string path = BeaconPath("Orvi Configure");
  // rfind with position 0 tests for a prefix: the path must begin with the runtime folder and a
  // slash.
  EXPECT_EQ(path.rfind(dir_.path().toStdString() + "/", 0), 0u);
  // The user's number stands between hyphens, so 100 cannot match inside 1000.
  EXPECT_NE(path.find("-" + std::to_string(::getuid()) + "-"), std::string::npos);
  EXPECT_EQ(path, BeaconPath("ORVI configure"));
  EXPECT_NE(path, BeaconPath("orvi Screen Saver"));
}

// Without a usable runtime folder the beacon goes to the user's own folder in the
// temporary folder, and only when nobody else can have made it.
class PrivateFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
    savedTmp_ = qgetenv("TMPDIR");
    qputenv("TMPDIR", tmp_.path().toUtf8());
    // The expected fallback folder, for user 1000 "orvi-1000" inside the temporary folder. The
    // tests compare with it or look at it on disk.
    own_ = tmp_.path().toStdString() + "/orvi-" + std::to_string(::getuid());
  }
  void TearDown() override {
    qputenv("XDG_RUNTIME_DIR", savedRuntime_);
    qputenv("TMPDIR", savedTmp_);
  }

  QTemporaryDir tmp_;
  QByteArray savedRuntime_, savedTmp_;
  std::string own_;
};

TEST_F(PrivateFolderTest, IsMadeForTheUserAloneWhenTheRuntimeFolderCannotBeUsed) {
  // Unset, relative, or open to others.
  QTemporaryDir open;
  // Gives mode 0705: the owner has full access, and others may read and enter, which is enough to
  // rule the folder out.
  QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                         QFile::ReadOther | QFile::ExeOther);
  // The empty entry stands for an unset variable and "run" for a relative path. The fallback
  // folder is made in the first round and must be accepted again in the next two.
  for (const QByteArray& runtime : {QByteArray(), QByteArray("run"), open.path().toUtf8()}) {
    if (runtime.isEmpty()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", runtime);
    }
    const std::string path = BeaconPath("orvi Screen Saver");
    // For user 1000 this ends in "/orvi-1000/orvi-1000-orvi-screen-saver": the title in lower case
    // with hyphens for spaces.
    EXPECT_EQ(path, own_ + "/orvi-" + std::to_string(::getuid()) + "-orvi-screen-saver");
    struct stat st {};
    // lstat does not follow links, so a link to a folder would not pass as a folder here.
    ASSERT_EQ(::lstat(own_.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
  }
  InstanceBeacon beacon("orvi Screen Saver", [] {});
  EXPECT_TRUE(beacon.listening());
  struct stat st {};
  // Asks for the path again and finds a socket there, so the beacon really listens in the fallback
  // folder.
  ASSERT_EQ(::lstat(BeaconPath("orvi Screen Saver").c_str(), &st), 0);
  EXPECT_TRUE(S_ISSOCK(st.st_mode));
}

// Each case puts something unsuitable where the user's own folder would go. The path must then
// come back empty, the beacon must not listen and nothing may be found.
TEST_F(PrivateFolderTest, AFolderThatIsNotTheUsersAloneIsSaidOnceAndNotUsed) {
  qunsetenv("XDG_RUNTIME_DIR");
  const std::string elsewhere = tmp_.path().toStdString() + "/elsewhere";
  ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  struct Case {
    const char* name;
    std::function<bool(const std::string& own)> make;  // false: cannot be made here
  } cases[] = {
      {"open to others",
       [](const std::string& own) {
         // The mode given to mkdir is cut down by the umask, so chmod sets 0755 whatever the
         // caller's umask is.
         return ::mkdir(own.c_str(), 0700) == 0 && ::chmod(own.c_str(), 0755) == 0;
       }},
      {"a link to a folder of the user's",
       [&](const std::string& own) { return ::symlink(elsewhere.c_str(), own.c_str()) == 0; }},
      {"a file",
       [](const std::string& own) {
         // If the open fails, close gets -1 and fails too, so one comparison covers both calls.
         return ::close(::open(own.c_str(), O_CREAT | O_WRONLY, 0600)) == 0;
       }},
      {"another user's",
       [](const std::string& own) {
         // Only root can give a folder away, so for other users this returns false and the loop
         // skips the case.
         return ::geteuid() == 0 && ::mkdir(own.c_str(), 0700) == 0 &&
                ::chown(own.c_str(), 65534, 65534) == 0;
       }},
  };
  int n = 0;
  for (const Case& c : cases) {
    // A temporary folder of its own for each case, as each folder is said once.
    const std::string tmp = tmp_.path().toStdString() + "/case" + std::to_string(++n);
    ASSERT_EQ(::mkdir(tmp.c_str(), 0700), 0);
    qputenv("TMPDIR", QByteArray::fromStdString(tmp));
    const std::string own = tmp + "/orvi-" + std::to_string(::getuid());
    if (!c.make(own)) continue;
    ::testing::internal::CaptureStderr();
    // An empty path is the sign that no folder can be used.
    EXPECT_EQ(BeaconPath("orvi Screen Saver"), "") << c.name;
    {
      InstanceBeacon beacon("orvi Screen Saver", [] {});
      EXPECT_FALSE(beacon.listening()) << c.name;
    }
    EXPECT_FALSE(IsInstanceRunning("orvi Screen Saver")) << c.name;
    const std::string said = ::testing::internal::GetCapturedStderr();
    // The path, the beacon and the probe each run into the same folder, but the message may appear
    // only once.
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << c.name << ": " << said;
    EXPECT_NE(said.find("not a private folder"), std::string::npos) << said;
    // Nothing was put in the folder the link leads to.
    EXPECT_EQ(::rmdir(elsewhere.c_str()), 0) << c.name;
    // The rmdir above succeeds only on an empty folder and takes it away, so it is made again for
    // the cases that follow.
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
  }
}

}  // namespace
}  // namespace orvi
