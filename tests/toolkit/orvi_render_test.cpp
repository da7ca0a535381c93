// SPDX-License-Identifier: MIT
// orvi-render as a user runs it: a PNG of figures, or one clear line and no file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the orvi-render executable through the shell and judges it by its exit status, its standard
// error and the image it leaves behind. Render supplies the status and the error text, while the
// fixture supplies an output path that carries the process id and is deleted after each test. The
// drawing tests load that path back as a QImage and compare size, colours or whole pictures; the
// bad-argument test expects no file there.
struct Result {
  int status;
  std::string err;
};

Result Render(const std::string& args) {
  const std::string errFile =
      fs::temp_directory_path() / ("orvi-render-err-" + std::to_string(::getpid()));
  // The shell splits args at spaces, so one string can carry several options.
  const std::string cmd = std::string(ORVI_RENDER_TOOL) + " " + args + " >/dev/null 2>" + errFile;
  const int raw = std::system(cmd.c_str());
  // system gives a wait status, not an exit code; -1 marks a run that did not exit normally and
  // matches no status expected here.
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
  OrviRenderTest()
      : out_(fs::temp_directory_path() / ("orvi-render-" + std::to_string(::getpid()) + ".png")) {}
  ~OrviRenderTest() override { fs::remove(out_); }
  std::string out_;
};

int DistinctColours(const QImage& image) {
  std::set<QRgb> colours;
  // Steps of three keep the count cheap: 320x200 needs 107 x 67 = 7169 samples. Colours can be
  // missed but not invented, so the result is a lower bound.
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
  // The pixels are loaded here, before the next run writes to the same path.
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
    // rfind limited to position 0 finds the prefix only at the very start.
    EXPECT_EQ(r.err.rfind("orvi-render: ", 0), 0u) << args << ": " << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args;
    EXPECT_FALSE(fs::exists(out_)) << args;
  }
}

}  // namespace
