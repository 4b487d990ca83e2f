// The graph-size file and placement, the axis-limit fields and the layout
// rules of the plot print dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "graphs/graph_files.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

namespace fs = std::filesystem;

// Gives each test an existing folder of its own and a project path inside it. The project file
// itself is never created: these tests need only the folder and the name.
class SizeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = fs::temp_directory_path() / ("graphs-size-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    project = (dir / "tunnel.Kalorvisto").string();
  }
  void TearDown() override { fs::remove_all(dir); }
  fs::path dir;
  std::string project;
};

TEST_F(SizeFileTest, RoundTripInTheProjectFolderPerInputChoice) {
  ASSERT_TRUE(WriteGraphSizeFile(project, true, {10, 20, 800, 600}));
  // Four different numbers in each file would show swapped fields, and reading both back only
  // after both writes shows that neither overwrites the other.
  ASSERT_TRUE(WriteGraphSizeFile(project, false, {1, 2, 3, 4}));
  EXPECT_TRUE(fs::exists(dir / "KalorvistoGraphicsSizeInput.ini"));
  EXPECT_TRUE(fs::exists(dir / "KalorvistoGraphicsSizeOutput.ini"));
  EXPECT_EQ(ReadGraphSizeFile(project, true), (WindowRect{10, 20, 800, 600}));
  EXPECT_EQ(ReadGraphSizeFile(project, false), (WindowRect{1, 2, 3, 4}));
  // A report name in the same folder finds the same file.
  EXPECT_EQ(ReadGraphSizeFile((dir / "tunnel.TMU").string(), true), (WindowRect{10, 20, 800, 600}));
}

TEST_F(SizeFileTest, UntitledProblemsHaveNoSizeFile) {
  // None of these names has anything before the extension; the last one shows that an existing
  // folder is not enough.
  for (const std::string& name : std::vector<std::string>{"", ".TMU", (dir / ".TMU").string()}) {
    EXPECT_EQ(GraphSizeFilePath(name, true), "") << name;
    EXPECT_FALSE(WriteGraphSizeFile(name, true, {1, 1, 1, 1}));
    EXPECT_FALSE(ReadGraphSizeFile(name, true).has_value());
  }
}

TEST_F(SizeFileTest, UnreadableFilesKeepTheDesignSize) {
  // Too few lines, a line that is no number, and an empty file: each must give no value rather
  // than a partly filled rectangle.
  for (const char* text : {"10\n20\n300\n", "10\nx\n300\n200\n", ""}) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // read below.
    std::ofstream(dir / "KalorvistoGraphicsSizeInput.ini") << text;
    EXPECT_FALSE(ReadGraphSizeFile(project, true).has_value()) << text;
  }
  std::ofstream(dir / "KalorvistoGraphicsSizeInput.ini") << "10\r\n20\r\n300\r\n200\r\n";
  EXPECT_EQ(ReadGraphSizeFile(project, true), (WindowRect{10, 20, 300, 200}));
}

// The rectangle's order is top, left, width, height. On this 1920 x 1080 screen a top out of range
// becomes 378 (0.35 x 1080), a left out of range 960 (half of 1920), and sizes too small rise to
// 768 and 432 (0.4 of the screen).
TEST(Placement, LimitsOnTheScreen) {
  const struct {
    WindowRect in, out;
  } cases[] = {
      {{1080, 10, 800, 600}, {378, 10, 800, 600}},   // top at the screen height
      {{1079, 10, 800, 600}, {1079, 10, 800, 600}},  // just inside stays
      {{10, 1920, 800, 600}, {10, 960, 800, 600}},
      {{10, 10, 100, 600}, {10, 10, 768, 600}},      // too narrow
      {{10, 10, 800, 200}, {10, 10, 800, 432}},
  };
  for (const auto& c : cases) EXPECT_EQ(LimitGraphPlacement(c.in, 1920, 1080), c.out);
}

TEST(AxisLimitFields, FormatAndSpin) {
  ResetNumberText();
  // Texts are padded on the left to eight characters. With the flag true, 1250.75 and 10.225 lose
  // their fraction but 0.5 keeps it.
  EXPECT_EQ(AxisLimitText(0, false), "   0.000");
  EXPECT_EQ(AxisLimitText(1250.75, true), "1250.000");
  EXPECT_EQ(AxisLimitText(10.225, true), "  10.000");
  EXPECT_EQ(AxisLimitText(0.5, true), "   0.500");
  EXPECT_EQ(AxisLimitText(-3.25, false), "  -3.250");
  // An empty field counts as 0, so one step up gives 1.
  EXPECT_EQ(SpinAxisLimit("", 1.0), "   1.000");
  EXPECT_EQ(SpinAxisLimit("  2,5", -1.0), "   1.500");  // either separator
}

TEST(PrintLayout, MinimumPictureSize) {
  int w = 90, h = 60;
  RaiseToMinimumPictureSize(w, h);
  EXPECT_EQ(w, 113);
  EXPECT_EQ(h, 76);
  w = 400, h = 300;
  RaiseToMinimumPictureSize(w, h);
  EXPECT_EQ(w, 400);
}

TEST(PrintLayout, CentredAndRatioFits) {
  // A square in 200 x 100 is 100 wide, leaving (200 - 100) / 2 = 50 on either side.
  EXPECT_EQ(CentredFit(200, 100, 1.0), (IRect{50, 0, 150, 100}));
  EXPECT_EQ(CentredFit(100, 200, 2.0), (IRect{0, 75, 100, 125}));
  int w = 100, h = 50;
  RatioFit(w, h, 1.0);
  EXPECT_EQ(h, 100);
  const PageLayout p = LayoutPage({0, 0, 308, 208}, 1.5);
  EXPECT_EQ(p.page, (IRect{4, 4, 304, 204}));
  // The page is 300 x 200, and a tenth of each dimension is kept free on each side: 4 + 30 = 34
  // and 4 + 20 = 24.
  EXPECT_EQ(p.printable, (IRect{34, 24, 274, 184}));
  EXPECT_EQ(LayoutPlot(p.printable, true, 10, 10), p.printable);
  // A square plot takes the full height of 160 and is centred in the width of 240: 34 + (240 -
  // 160) / 2 = 74.
  EXPECT_EQ(LayoutPlot(p.printable, false, 100, 100), (IRect{74, 24, 234, 184}));
  // The printed rectangle scales the place on the page to the printer page.
  EXPECT_EQ(PrintedRect(p.page, {34, 24, 274, 184}, 3000, 2000), (IRect{300, 200, 2700, 1800}));
}

TEST(PrintLayout, OnlyAChangeOfProportionsAboveTwoPercentLaysOutAgain) {
  EXPECT_FALSE(ProportionsChanged(101, 100, 100, 100));
  EXPECT_TRUE(ProportionsChanged(103, 100, 100, 100));
}

TEST(PlotMover, DragsIntoTheBorderButNotOffThePage) {
  const IRect page{0, 0, 300, 200}, image{30, 20, 270, 180};
  PlotMover m;
  // The grip is found from the pointer's place within the image; away from the edges it is None,
  // which starts a move instead of a resize.
  m.Start(100, 100, image, page, PlotMover::GripAt(100, 100, image.Width(), image.Height()));
  EXPECT_EQ(m.state(), PlotMover::Moving);
  EXPECT_TRUE(m.Move(80, 90));  // into the 10 % border
  EXPECT_EQ(m.rect(), (IRect{10, 10, 250, 170}));
  m.Move(-500, -500);  // pushed back onto the page
  EXPECT_EQ(m.rect(), (IRect{0, 0, 240, 160}));
  EXPECT_EQ(m.Finish(), (IRect{0, 0, 240, 160}));
  EXPECT_EQ(m.state(), PlotMover::Idle);
}

TEST(PlotMover, ResizeKeepsProportionsAndRefusesTinyPlots) {
  const IRect page{0, 0, 300, 200}, image{0, 0, 200, 100};
  EXPECT_EQ(PlotMover::GripAt(195, 50, 200, 100), PlotMover::Horizontal);
  EXPECT_EQ(PlotMover::GripAt(100, 97, 200, 100), PlotMover::Vertical);
  EXPECT_EQ(PlotMover::GripAt(100, 50, 200, 100), PlotMover::None);
  PlotMover m;
  m.Start(200, 50, image, page, PlotMover::Horizontal);
  EXPECT_TRUE(m.Move(100, 50));
  // The width follows the pointer's distance from the start, 200 - 100 = 100, and the height keeps
  // the 2:1 proportion.
  EXPECT_EQ(m.rect(), (IRect{0, 0, 100, 50}));
  // 20 wide gives 10 high: below 15, refused at the last allowed size.
  EXPECT_FALSE(m.Move(20, 50));
  EXPECT_EQ(m.rect(), (IRect{0, 0, 100, 50}));
  EXPECT_TRUE(m.Move(40, 50));
  EXPECT_EQ(m.rect(), (IRect{0, 0, 40, 20}));
  EXPECT_TRUE(m.Move(30, 50));  // 30 × 15 is still allowed
  EXPECT_FALSE(m.Move(28, 50));  // 28 × 14 is not
  m.Finish();
  PlotMover grow;
  grow.Start(100, 100, image, page, PlotMover::Vertical);
  // The page height of 200 would need a width of 400, so the page width of 300 decides and the
  // height becomes 150.
  grow.Move(100, 400);  // the bottom stops at the page, the right edge too
  EXPECT_EQ(grow.rect().bottom, 150);
  EXPECT_EQ(grow.rect().right, 300);
}

}  // namespace
}  // namespace kalorvisto
