/*
 * Tests how windows are scaled and placed for the screen, and the font size of message boxes. The
 * scale factor and the form ratio read their input from the global ScreenScaling and Model
 * records, so each test on them starts from a fixture that resets both. The window placement also
 * has a form that takes the screen size as arguments, which needs no fixture.
 */
#include "shell/scaling.h"

#include <gtest/gtest.h>
#include "case_name.h"

#include "platform/message_box.h"
#include "shell/model.h"

using namespace kalorvisto;

namespace {

// Reset runs before and after each test, since the records are global: a DPI or height left behind
// would change later results.
class ScalingTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    ScreenScaling() = ScreenScalingTyp{};
    Model().ScreenState.HDPI_Aware = true;
    Model().ScreenState.CurrentDPI = 96;
    Model().ScreenState.DPIChanged = false;
  }
  static void NotAware(bool automatic, int chosen, int screenHeight) {
    Model().ScreenState.HDPI_Aware = false;
    ScreenScaling().AutomatischeSchermVerhouding = automatic;
    ScreenScaling().SchermHoogteVerhouding = chosen;
    ScreenScaling().ScreenHeight = screenHeight;
  }
};

// One row of settings with the factor and ratio they must give; the denominator is 1080
// throughout.
struct NotAwareCase {
  bool automatic;
  int chosen;
  int screenHeight;
  double factor;
  int numerator;  // 0: the window is not scaled
};

class NotAwareScaling : public ScalingTest, public ::testing::WithParamInterface<NotAwareCase> {};

TEST_P(NotAwareScaling, ScalesByTheHeightInUseOver1080) {
  const NotAwareCase& c = GetParam();
  NotAware(c.automatic, c.chosen, c.screenHeight);
  EXPECT_DOUBLE_EQ(GetScreenScaleFactor(), c.factor);
  auto ratio = FormScaleRatio();
  if (c.numerator == 0) {
    EXPECT_FALSE(ratio.has_value());
  } else {
    ASSERT_TRUE(ratio.has_value());
    EXPECT_EQ(ratio->numerator, c.numerator);
    EXPECT_EQ(ratio->denominator, 1080);
  }
}

// Automatic rows use the screen height and ignore the chosen one: 768 gives 768/1080, though 1080
// was chosen. Other rows use the chosen height whatever the screen: 1296/1080 = 1.2. A factor of 1
// gives no ratio at all.
INSTANTIATE_TEST_SUITE_P(Table, NotAwareScaling, ::testing::Values(
    NotAwareCase{true, 1080, 768, 768.0 / 1080, 768}, NotAwareCase{true, 1296, 1080, 1.0, 0},
    NotAwareCase{false, 1296, 768, 1.2, 1296}, NotAwareCase{false, 1296, 1080, 1.2, 1296},
    NotAwareCase{false, 1080, 768, 1.0, 0},
    // An unknown screen counts as the design screen.
    NotAwareCase{true, 1080, 0, 1.0, 0}),
    [](const auto& info) { return std::string(info.param.automatic ? "Automatic" : "Chosen") + std::to_string(info.param.chosen) + "_Height" + std::to_string(info.param.screenHeight); });

// When DPI aware, the factor is 144/96 = 1.5 and the screen height of 768 plays no part. The form
// ratio stays empty even though the factor is not 1.
TEST_F(ScalingTest, DpiAwareFactorAndNoFormScaling) {
  Model().ScreenState.CurrentDPI = 144;
  ScreenScaling().ScreenHeight = 768;
  double f = 0;
  GetScreenScaleFactor(f);
  EXPECT_DOUBLE_EQ(f, 1.5);
  EXPECT_FALSE(FormScaleRatio().has_value());
}

struct PlaceCase {
  int top, left;
  int newTop, newLeft;
};

class KeepOnScreen : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(KeepOnScreen, PullsTheWindowBack) {
  int top = GetParam().top, left = GetParam().left;
  KeepFormOnScreen(top, left, 1080, 1920);
  EXPECT_EQ(top, GetParam().newTop);
  EXPECT_EQ(left, GetParam().newLeft);
}

// A top at or past the height goes to a quarter of it (1080 to 270), a left beyond the width to 35
// percent of it (1921 to 672). The limits differ: left 1920 stays, top 1080 does not. Only a
// negative top is raised to 0.
INSTANTIATE_TEST_SUITE_P(Table, KeepOnScreen, ::testing::Values(
    PlaceCase{1080, 10, 270, 10}, PlaceCase{1079, 10, 1079, 10}, PlaceCase{5000, 1920, 270, 1920},
    PlaceCase{10, 1921, 10, 672}, PlaceCase{-5, -5, 0, -5}, PlaceCase{100, 200, 100, 200}),
    [](const auto& info) { return CaseName("Top " + std::to_string(info.param.top) + " left " + std::to_string(info.param.left)); });

TEST_F(ScalingTest, KeepFormOnScreenUsesTheKnownScreen) {
  ScreenScaling().ScreenHeight = 768;
  ScreenScaling().ScreenWidth = 1366;
  int top = 800, left = 1400;
  KeepFormOnScreen(top, left);
  // 768 / 4 = 192.
  EXPECT_EQ(top, 192);
  EXPECT_EQ(left, 478);  // 478.1
}

// 16.5 going down to 16 rules out rounding halves up, and 27.5 going up to 28 rules out cutting
// off. The others are plain rounding: 13.75 to 14 and about 7.82 to 8.
TEST(MessageBoxFont, ElevenPointsTimesTheScaleHalvesToEven) {
  EXPECT_EQ(MessageBoxFontSize(1.0), 11);
  EXPECT_EQ(MessageBoxFontSize(1.5), 16);  // 16.5
  EXPECT_EQ(MessageBoxFontSize(1.25), 14);
  EXPECT_EQ(MessageBoxFontSize(768.0 / 1080), 8);
  EXPECT_EQ(MessageBoxFontSize(2.5), 28);  // 27.5
}

}  // namespace
