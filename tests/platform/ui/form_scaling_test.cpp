// Window scaling by the screen format: fonts, set sizes, layout spacing and
// icon sizes follow the factor from the design size and never compound; a
// window added to the workspace is scaled by the format in force; the
// painted glyphs are drawn again with the real pixels of a pixel density.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

#include "platform/ui/form_scaling.h"
#include "platform/ui/mdi_child.h"
#include "shell/model.h"
#include "shell/scaling.h"

namespace kalorvisto {
namespace {

// A small form: an inherited font, an explicit one, a set width, an icon.
struct Form {
  Form() {
    root = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(root.get());
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    plain = new QLabel("plain", root.get());
    heading = new QLabel("heading", root.get());
    QFont f = heading->font();
    f.setPointSizeF(14);
    heading->setFont(f);
    button = new QPushButton("OK", root.get());
    button->setIconSize(QSize(20, 20));
    button->setMinimumWidth(100);
    layout->addWidget(plain);
    layout->addWidget(heading);
    layout->addWidget(button);
  }
  std::unique_ptr<QWidget> root;
  QLabel *plain = nullptr, *heading = nullptr;
  QPushButton* button = nullptr;
};

TEST(FormScalingTest, ScalesFromTheDesignAndNeverCompounds) {
  Form form;
  const double plainDesign = form.plain->font().pointSizeF();
  for (const double factor : {1.25, 1.25, 0.8, 1.5, 1.0}) {
    ScaleWidgetTree(form.root.get(), factor);
    SCOPED_TRACE(factor);
    EXPECT_DOUBLE_EQ(AppliedScaleFactor(form.root.get()), factor);
    EXPECT_NEAR(form.plain->font().pointSizeF(), plainDesign * factor, 1e-9);
    EXPECT_NEAR(form.heading->font().pointSizeF(), 14 * factor, 1e-9);
    EXPECT_EQ(form.button->minimumWidth(), std::lround(100 * factor));
    EXPECT_EQ(form.button->iconSize(), QSize(std::lround(20 * factor), std::lround(20 * factor)));
    EXPECT_EQ(form.root->layout()->contentsMargins().left(), std::lround(10 * factor));
    EXPECT_EQ(form.root->layout()->spacing(), std::lround(6 * factor));
    // An unset bound stays unset.
    EXPECT_EQ(form.button->maximumWidth(), QWIDGETSIZE_MAX);
    EXPECT_EQ(form.plain->minimumWidth(), 0);
  }
}

TEST(FormScalingTest, ANeverScaledWindowAtTheDesignFactorIsNotTouched) {
  Form form;
  ScaleWidgetTree(form.root.get(), 1.0);
  EXPECT_FALSE(form.plain->testAttribute(Qt::WA_SetFont));
  EXPECT_FALSE(form.root->property("kalorvistoScale").isValid());
}

class ScreenFormatTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    Model().ScreenState.HDPI_Aware = false;
    saved_ = ScreenScaling();
  }
  void TearDown() override { ScreenScaling() = saved_; }
  ScreenScalingTyp saved_;
};

TEST_F(ScreenFormatTest, AWorkspaceChildIsScaledByTheFormatInForce) {
  QMdiArea area;
  area.resize(1400, 900);
  struct Case {
    bool automatic;
    int chosen, screen;
    double factor;
  } cases[] = {
      {false, 1350, 1080, 1.25},  // 125 % whatever the screen
      {false, 1080, 768, 1.0},    // the design size chosen
      {true, 1350, 768, 768.0 / 1080},  // automatic: by the screen's height
      {true, 1350, 1080, 1.0},
  };
  for (const Case& c : cases) {
    ScreenScaling().AutomatischeSchermVerhouding = c.automatic;
    ScreenScaling().SchermHoogteVerhouding = c.chosen;
    ScreenScaling().ScreenHeight = c.screen;
    auto* content = new QWidget;
    content->setMinimumSize(400, 200);
    new QVBoxLayout(content);
    QMdiSubWindow* sub = AddWorkspaceChild(&area, content, nullptr, ChildLayout::Fixed);
    SCOPED_TRACE(c.factor);
    EXPECT_DOUBLE_EQ(AppliedScaleFactor(content), c.factor);
    EXPECT_EQ(content->minimumSize(), QSize(std::lround(400 * c.factor), std::lround(200 * c.factor)));
    EXPECT_GE(sub->width(), content->minimumWidth());
    sub->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

TEST_F(ScreenFormatTest, DpiAwareWindowsAreLeftToThePlatform) {
  Model().ScreenState.HDPI_Aware = true;
  ScreenScaling().AutomatischeSchermVerhouding = false;
  ScreenScaling().SchermHoogteVerhouding = 1350;
  Form form;
  ScaleFormToScreen(form.root.get());
  EXPECT_DOUBLE_EQ(AppliedScaleFactor(form.root.get()), 1.0);
  EXPECT_EQ(form.button->minimumWidth(), 100);
}

// A glyph of a button's icon size redrawn for a pixel density.
struct GlyphCase {
  int iconSide;  // logical pixels
  int dpi;
  int side;  // real pixels of the new picture
};

class GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(GlyphTest, RedrawnWithTheRealPixelsOfTheDensity) {
  const GlyphCase& c = GetParam();
  QWidget bar;
  auto* button = new QToolButton(&bar);
  auto* action = new QAction(&bar);
  int painted = 0;
  SetPaintedGlyph(action, [&painted](QPainter& p) {
    ++painted;
    p.fillRect(QRectF(0, 0, 32, 32), Qt::red);
  });
  button->setDefaultAction(action);
  button->setIconSize(QSize(c.iconSide, c.iconSide));
  EXPECT_EQ(painted, 1);
  // Drawn anew from the glyph each time, whatever density came before.
  RescaleButtonGlyphs(&bar, 192);
  RescaleButtonGlyphs(&bar, c.dpi);
  EXPECT_EQ(painted, 3);
  const QList<QSize> sizes = action->icon().availableSizes();
  ASSERT_EQ(sizes.size(), 1);
  EXPECT_EQ(sizes[0], QSize(c.side, c.side));
  // The glyph covers the whole new picture.
  const QImage image = action->icon().pixmap(QSize(c.iconSide, c.iconSide), c.dpi / 96.0).toImage();
  EXPECT_EQ(image.size(), QSize(c.side, c.side));
  EXPECT_EQ(image.pixelColor(c.side - 1, c.side - 1), QColor(Qt::red));
}

INSTANTIATE_TEST_SUITE_P(Table, GlyphTest, ::testing::Values(
    GlyphCase{16, 96, 16}, GlyphCase{16, 120, 20}, GlyphCase{16, 144, 24}, GlyphCase{16, 168, 28},
    GlyphCase{16, 192, 32},
    GlyphCase{16, 99, 17},  // 16.5: halves away from zero
    GlyphCase{28, 96, 28}, GlyphCase{28, 120, 35}, GlyphCase{28, 144, 42}, GlyphCase{28, 192, 56}),
    [](const auto& info) {
      return "Icon" + std::to_string(info.param.iconSide) + "_Dpi" + std::to_string(info.param.dpi);
    });

TEST(GlyphRedraw, AButtonWithoutAPaintedGlyphKeepsItsIcon) {
  QWidget bar;
  auto* plain = new QToolButton(&bar);
  auto* standard = new QAction(&bar);
  const QIcon icon = bar.style()->standardIcon(QStyle::SP_DialogOkButton);
  standard->setIcon(icon);
  plain->setDefaultAction(standard);
  RescaleButtonGlyphs(&bar, 144);
  EXPECT_EQ(standard->icon().cacheKey(), icon.cacheKey());
}

}  // namespace
}  // namespace kalorvisto
