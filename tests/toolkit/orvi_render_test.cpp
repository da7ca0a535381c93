// SPDX-License-Identifier: MIT
// orvi-render as a user runs it: a PNG of figures, or one clear line and no file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the orvi-render program through the shell and judges it by its exit status, its standard
// error and what it leaves on disk. Render() builds the command, waits for it and returns the
// first two. One fixture reserves a single output path for pictures and argument errors; the other
// makes a folder per case, so that leftover files show up in a listing. The cases expect status 0
// for a picture written, 1 for an output that can't be written and 2 for bad arguments.
struct Result {
  int status;
  std::string err;
};

// The arguments go to the shell as they are, so a caller must quote whatever the shell would
// interpret.
Result Render(const std::string& args) {
  // The process id keeps test processes that run at the same time out of each other's file.
  const std::string errFile =
      fs::temp_directory_path() / ("orvi-render-err-" + std::to_string(::getpid()));
  const std::string cmd = std::string(ORVI_RENDER_TOOL) + " " + args + " >/dev/null 2>" + errFile;
  const int raw = std::system(cmd.c_str());
  // -1 stands for anything but a normal exit, and matches no status a case expects.
  Result r{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, {}};
  if (FILE* f = std::fopen(errFile.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, f)) r.err += buf;
    std::fclose(f);
  }
  fs::remove(errFile);
  return r;
}

class OrviRenderTest : public ::testing::Test {
 protected:
  // Only picks the name and creates nothing, so a file found there later was written by the tool.
  OrviRenderTest()
      : out_(fs::temp_directory_path() / ("orvi-render-" + std::to_string(::getpid()) + ".png")) {}
  // Removing a file that doesn't exist is no error, which suits the cases that expect none.
  ~OrviRenderTest() override { fs::remove(out_); }
  std::string out_;
};

// Samples every third pixel both ways, which for 320 x 200 is 107 x 67 = 7169 pixels, so the
// result is a lower bound.
int DistinctColours(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); y += 3) {
    for (int x = 0; x < image.width(); x += 3) colours.insert(image.pixel(x, y));
  }
  return static_cast<int>(colours.size());
}

TEST_F(OrviRenderTest, DrawsFiguresOnARandomBackground) {
  ASSERT_EQ(Render("-o " + out_ + " --size 320x200 --seed 5 --figures 30").status, 0);
  QImage image(QString::fromStdString(out_));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.size(), QSize(320, 200));
  EXPECT_GT(DistinctColours(image), 10);
}

TEST_F(OrviRenderTest, TheSameSeedDrawsTheSamePictureAndKindsDiffer) {
  ASSERT_EQ(Render("-o " + out_ + " --size 200x150 --seed 9 --kind 6").status, 0);
  // Loaded into memory before the next run overwrites the same path.
  const QImage first(QString::fromStdString(out_));
  ASSERT_EQ(Render("-o " + out_ + " --size 200x150 --seed 9 --kind 6").status, 0);
  EXPECT_EQ(QImage(QString::fromStdString(out_)), first);
  ASSERT_EQ(Render("-o " + out_ + " --size 200x150 --seed 9 --kind 1").status, 0);
  EXPECT_NE(QImage(QString::fromStdString(out_)), first);
}

TEST_F(OrviRenderTest, ABlackBackgroundStaysBlackWhereNothingIsDrawn) {
  ASSERT_EQ(
      Render("-o " + out_ + " --size 200x150 --seed 2 --figures 1 --kind 1 --set Background=1")
          .status,
      0);
  const QImage image(QString::fromStdString(out_));
  // Two opposite corners stand for the undrawn area; the fixed seed and single figure have to
  // leave both free.
  EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));
  EXPECT_EQ(image.pixelColor(199, 149), QColor(0, 0, 0));
}

TEST_F(OrviRenderTest, BadArgumentsGetOneLineStatusTwoAndNoFile) {
  for (const std::string& args : std::vector<std::string>{
           "--size 10x10", "-o " + out_ + " --size 0x10", "-o " + out_ + " --size big",
           "-o " + out_ + " --divisor 2", "-o " + out_ + " --kind 13",
           "-o " + out_ + " --figures -1", "-o " + out_ + " --seed x",
           "-o " + out_ + " --set Speed", "-o " + out_ + " --what",
           "-o " + out_ + " --set Speed=1 --user-settings", "-o"}) {
    const Result r = Render(args);
    EXPECT_EQ(r.status, 2) << args;
    // rfind with position 0 only tries the start of the string, so this is a test for the prefix.
    EXPECT_EQ(r.err.rfind("orvi-render: ", 0), 0u) << args << ": " << r.err;
    // One newline in all: the line is terminated and no usage text follows it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args;
    EXPECT_FALSE(fs::exists(out_)) << args;
  }
}

// What is at the output's path before and after: its kind, and for a device its
// numbers, so that a node renamed away shows.
struct Node {
  mode_t type = 0;
  dev_t rdev = 0;
  bool operator==(const Node&) const = default;
};
Node NodeAt(const std::string& path) {
  struct stat st {};
  // lstat looks at a link itself, not its target. A path with nothing there gives the zero Node,
  // which equals no existing entry.
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {static_cast<mode_t>(st.st_mode & S_IFMT), S_ISCHR(st.st_mode) ? st.st_rdev : 0};
}

class OrviRenderOutputTest : public ::testing::Test {
 protected:
  OrviRenderOutputTest() {
    std::string tmpl = (fs::temp_directory_path() / "orvi-render-out-XXXXXX").string();
    // mkdtemp fills in the X's inside tmpl and returns a pointer into it, so the name is copied to
    // dir_ before tmpl goes away.
    dir_ = ::mkdtemp(tmpl.data());
  }
  ~OrviRenderOutputTest() override { fs::remove_all(dir_); }
  // The names in the folder: nothing left behind but what a case made.
  std::set<std::string> Entries() const {
    std::set<std::string> names;
    // Listing order is unspecified, hence the set, which compares the same whatever the order.
    for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename());
    return names;
  }
  std::string dir_;
};

// The tool's own lines on standard error (the toolkit may add warnings of its own).
long OwnLines(const std::string& err) {
  long n = 0;
  for (std::size_t at = 0; at < err.size(); at = err.find('\n', at) + 1) {
    // The prefix is 13 characters long. For "warn\norvi-render: x\n" the starts tried are 0 and 5,
    // and only the second counts.
    n += err.compare(at, 13, "orvi-render: ") == 0;
    // Without this, npos + 1 would wrap to 0 and the loop would start over for ever on text with
    // no final newline.
    if (err.find('\n', at) == std::string::npos) break;
  }
  return n;
}

constexpr char kPngSignature[] = "\x89PNG\r\n\x1a\n";
// Begins with a space so that it can follow a path directly.
constexpr const char* kSmall = " --size 64x48 --seed 3 --figures 5";

TEST_F(OrviRenderOutputTest, ADeviceIsWrittenThroughAndNeverRenamedOver) {
  struct Case {
    const char* name;
    unsigned major, minor;
    int status;  // the null device takes everything; the full one refuses all
  } cases[] = {{"null", 1, 3, 0}, {"full", 1, 7, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string node = dir_ + "/" + c.name;
    // Makes nodes of its own with the devices' numbers, so a tool that did replace its output
    // would not harm the system's.
    if (::mknod(node.c_str(), S_IFCHR | 0666, ::makedev(c.major, c.minor)) != 0) {
      GTEST_SKIP() << "mknod: " << std::strerror(errno) << " (making a device needs root)";
    }
    const Node before = NodeAt(node);
    const Result r = Render("-o " + node + kSmall);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_EQ(OwnLines(r.err), c.status == 0 ? 0 : 1) << r.err;
    EXPECT_EQ(NodeAt(node), before);
  }
  // Also shows that no temporary file was left beside the nodes.
  EXPECT_EQ(Entries(), (std::set<std::string>{"full", "null"}));
}

TEST_F(OrviRenderOutputTest, AFifoGetsThePictureAndStaysAFifo) {
  const std::string fifo = dir_ + "/pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A reader that is there before the writer and drains the FIFO meanwhile.
  const int in = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(in, 0);
  std::string got;
  // A thread of its own, since Render() blocks until the tool exits, and the tool could block on a
  // full pipe if nobody read.
  std::thread reader([&] {
    char buf[4096];
    for (;;) {
      pollfd p{in, POLLIN, 0};
      // Gives up after 20 seconds without an event, so a tool that never writes can't hang the
      // join.
      if (::poll(&p, 1, 20000) != 1) return;
      const ssize_t n = ::read(in, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<std::size_t>(n));
      // A read of 0 bytes means no writer is connected; only after some data does it mean that the
      // picture is complete.
      if (n == 0 && !got.empty()) return;  // the writer closed
      if (n == 0) ::usleep(10000);         // no writer yet
    }
  });
  const Result r = Render("-o " + fifo + kSmall);
  // `got` belongs to the reader until it has been joined.
  reader.join();
  ::close(in);
  EXPECT_EQ(r.status, 0) << r.err;
  // The length is given because the array also holds a terminating zero.
  EXPECT_EQ(got.substr(0, 8), std::string(kPngSignature, 8));
  EXPECT_FALSE(
      QImage::fromData(QByteArray(got.data(), static_cast<qsizetype>(got.size()))).isNull());
  EXPECT_TRUE(S_ISFIFO(NodeAt(fifo).type));
  EXPECT_EQ(Entries(), std::set<std::string>{"pipe"});
}

TEST_F(OrviRenderOutputTest, AFolderOrALinkToNowhereIsRefusedWithOneLine) {
  // The folder isn't empty, so the check below can show that its contents survive as well.
  fs::create_directories(dir_ + "/folder/inside");
  fs::create_symlink(dir_ + "/missing", dir_ + "/dangling");
  for (const char* name : {"folder", "dangling"}) {
    const Result r = Render("-o " + dir_ + "/" + name + kSmall);
    EXPECT_EQ(r.status, 1) << name;
    EXPECT_EQ(OwnLines(r.err), 1) << r.err;
    // Searched for anywhere, since toolkit warnings may come before it.
    EXPECT_NE(r.err.find("orvi-render: cannot write "), std::string::npos) << r.err;
  }
  EXPECT_TRUE(fs::is_directory(dir_ + "/folder/inside"));
  EXPECT_TRUE(fs::is_symlink(dir_ + "/dangling"));
  // The link's target, "missing", must not have been created either.
  EXPECT_EQ(Entries(), (std::set<std::string>{"dangling", "folder"}));
}

TEST_F(OrviRenderOutputTest, AFileIsReplacedWithItsModeAndALinksTargetWithTheLinkKept) {
  const std::string file = dir_ + "/picture.png", link = dir_ + "/latest.png";
  std::FILE* f = std::fopen(file.c_str(), "w");
  ASSERT_NE(f, nullptr);
  std::fputs("old", f);
  std::fclose(f);
  // Mode 0640 differs from the usual 0644 of a new file, so a mode that isn't carried over shows.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // A relative target, which counts from the link's folder and not from the working directory.
  fs::create_symlink("picture.png", link);
  ASSERT_EQ(Render("-o " + link + kSmall).status, 0);
  EXPECT_TRUE(fs::is_symlink(link));
  // "old" is no picture, so an image that loads proves the content was replaced.
  EXPECT_FALSE(QImage(QString::fromStdString(file)).isNull());
  EXPECT_EQ(fs::status(file).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(Entries(), (std::set<std::string>{"latest.png", "picture.png"}));
}

TEST_F(OrviRenderOutputTest, ANameThatIsNotUtf8IsUsedByteForByte) {
  // Latin-1 "café" and a lone continuation byte.
  for (const std::string& name : {std::string("caf\xe9.png"), std::string("x\x80y.png")}) {
    // Single quotes make the shell pass the bytes on unchanged.
    const Result r = Render("-o '" + dir_ + "/" + name + "'" + kSmall);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(NodeAt(dir_ + "/" + name).type, S_IFREG);
  }
  // Compares raw bytes, so a name re-encoded or with a replacement character would not match.
  EXPECT_EQ(Entries(), (std::set<std::string>{"caf\xe9.png", "x\x80y.png"}));
}

}  // namespace
