#include "views3d/ui/qt_canvas3d.h"

#include <memory>

#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "views3d/draw3d.h"
#include "views3d/view_fixture.h"
#include "views3d/view_maths.h"

namespace kalorvisto::test {
namespace {

constexpr TColor kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000;

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

TEST(GouraudFill, CornerColoursBlendAndTwoTrianglesLeaveNoGap) {
  QImage image = White(40, 40);
  auto* pixels = reinterpret_cast<uint32_t*>(image.bits());
  const qsizetype stride = image.bytesPerLine() / 4;
  FillGouraudTriangle(pixels, 40, 40, stride, 0, 0, {0, 0, kRed}, {39, 0, kGreen}, {0, 39, kBlue});
  const QColor nearRed = image.pixelColor(0, 0), nearGreen = image.pixelColor(37, 0), nearBlue = image.pixelColor(0, 37);
  EXPECT_GT(nearRed.red(), 240);
  EXPECT_GT(nearGreen.green(), 220);
  EXPECT_GT(nearBlue.blue(), 220);
  const QColor middle = image.pixelColor(13, 13);  // about a third of each
  EXPECT_NEAR(middle.red(), 85, 12);
  EXPECT_NEAR(middle.green(), 85, 12);
  EXPECT_NEAR(middle.blue(), 85, 12);
  EXPECT_EQ(image.pixelColor(38, 38), QColor(Qt::white));  // outside

  // A quad as the two triangles of a face: every pixel inside is painted.
  QImage quad = White(30, 30);
  auto* q = reinterpret_cast<uint32_t*>(quad.bits());
  const ShadedVertex p1{25, 25, kRed}, p2{25, 3, kRed}, p3{3, 3, kRed}, p4{3, 25, kRed};
  FillGouraudTriangle(q, 30, 30, quad.bytesPerLine() / 4, 0, 0, p1, p2, p3);
  FillGouraudTriangle(q, 30, 30, quad.bytesPerLine() / 4, 0, 0, p1, p4, p3);
  for (int y = 4; y < 25; ++y)
    for (int x = 4; x < 25; ++x) ASSERT_EQ(quad.pixelColor(x, y), QColor(Qt::red)) << x << "," << y;

  // Degenerate and far-away triangles draw nothing and cost nothing.
  QImage none = White(10, 10);
  auto* n = reinterpret_cast<uint32_t*>(none.bits());
  FillGouraudTriangle(n, 10, 10, none.bytesPerLine() / 4, 0, 0, {1, 1, kRed}, {5, 5, kRed}, {9, 9, kRed});
  FillGouraudTriangle(n, 10, 10, none.bytesPerLine() / 4, 0, 0, {-kPixelLimit, 0, kRed},
                      {kPixelLimit, -kPixelLimit, kRed}, {0, -kPixelLimit, kRed});
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_EQ(none.pixelColor(x, y), QColor(Qt::white));
}

TEST(ImageCanvas, BorderFillOfATickCircleAndDots) {
  QImage image = White(40, 40);
  {
    QPainter painter(&image);
    QImageCanvas3D canvas(painter, image);
    // The axis line runs through the circle in the fill colour itself.
    CanvasPen(canvas, kRed, kPenStyleSolid, kPenModeCopy, 1);
    CanvasLine(canvas, 0, 20, 39, 20);
    CanvasPen(canvas, kBlue, kPenStyleSolid, kPenModeCopy, 1);
    CanvasBrush(canvas, kBrushClear, 0);
    CanvasCircle(canvas, 20, 20, 6);
    CanvasFloodFill(canvas, 20, 20, kBlue, kFloodFillBorder, kRed, kBrushSolid);
    // Node markers of diameter 1 are dots as wide as their pen.
    CanvasPen(canvas, 0, kPenStyleSolid, kPenModeCopy, 3);
    CanvasCircle(canvas, 5, 5, 1);
  }
  EXPECT_EQ(image.pixelColor(20, 19), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(19, 21), QColor(Qt::red));
  EXPECT_EQ(image.pixelColor(20, 10), QColor(Qt::white));  // the fill kept inside the circle
  EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::black));
}

// Circles copied from a stamp set the pixels the painter sets: pens of
// several widths and colours, clear and solid brushes, small and odd boxes,
// boxes across every edge of the image and boxes painted over each other.
TEST(ImageCanvas, StampedCirclesPaintWhatThePainterPaints) {
  const auto paint = [](bool stamped, TColor pen, int width, int diameter, bool solid) {
    QImage image = White(97, 83);
    QPainter painter(&image);
    std::unique_ptr<QPainterCanvas3D> canvas;
    if (stamped) canvas = std::make_unique<QImageCanvas3D>(painter, image);
    else canvas = std::make_unique<QPainterCanvas3D>(painter, image.width(), image.height());
    CanvasPen(*canvas, pen, kPenStyleSolid, kPenModeCopy, width);
    CanvasBrush(*canvas, solid ? kBrushSolid : kBrushClear, kGreen);
    for (const auto& [x, y] : {std::pair{40, 40}, std::pair{41, 40}, std::pair{0, 2}, std::pair{-3, 50},
                               std::pair{96, 82}, std::pair{99, 10}, std::pair{50, -2}, std::pair{13, 77}})
      CanvasCircle(*canvas, x, y, diameter);
    painter.end();
    return image;
  };
  int n = 0;
  for (int width : {1, 2, 3, 10})
    for (int diameter : {2, 3, 5, 6, 9, 30, 64, 70})
      for (bool solid : {false, true}) {
        const TColor pen = n % 3 == 0 ? kRed : n % 3 == 1 ? kBlue : 0;
        ++n;
        const QImage stamped = paint(true, pen, width, diameter, solid);
        const QImage traced = paint(false, pen, width, diameter, solid);
        int painted = 0;
        for (int y = 0; y < stamped.height(); ++y)
          for (int x = 0; x < stamped.width(); ++x) {
            ASSERT_EQ(stamped.pixel(x, y), traced.pixel(x, y))
                << "pen " << width << ", diameter " << diameter << ", solid " << solid << " at " << x << "," << y;
            painted += traced.pixel(x, y) != QColor(Qt::white).rgb();
          }
        EXPECT_GT(painted, 0);
      }
}

// A calculated-looking block of 10 × 8 × 6 nodes, 1 m across.
class QtPictureTest : public ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    std::vector<double> xs, ys, zs;
    for (int i = 0; i < 10; ++i) xs.push_back(0.1 * i);
    for (int j = 0; j < 8; ++j) ys.push_back(0.1 * j);
    for (int k = 0; k < 6; ++k) zs.push_back(0.1 * k);
    MakeBlock(xs, ys, zs);
    M().TemperatureMode = true;
    D().VlakNrContourlijnen = 6;
    view.SelectedTimeTab = 2;
    view.PanAtHome = true;  // as a new window shows it: in the middle
  }

  // The pixel of a model point in the picture last drawn.
  QPoint PixelOf(const VectorType& p) {
    const VectorType q = ToView(view, p);
    double u, w;
    Project(q.x + view.PanOffsetX, q.y - view.PanOffsetY, q.z, u, w);
    int px, py;
    ViewportToPixel(view.Layout, u, w, px, py);
    return {px, py};
  }
};

TEST_F(QtPictureTest, NearFacesCoverFarOnesOnEveryTarget) {
  const QImage image = DrawViewImage(800, 600, view, M());
  // The eye looks from the +x, +y, +z side: the middle of the z-max face is
  // hot (red over blue), the z-min face behind it would be cold (violet).
  const QPoint top = PixelOf({0.45, 0.35, 0.5});
  const QColor hot = image.pixelColor(top);
  EXPECT_GT(hot.red(), hot.blue()) << top.x() << "," << top.y();
  // Beside the block the picture stays white.
  EXPECT_EQ(image.pixelColor(760, 560), QColor(Qt::white));

  // Through a vector picture, played back onto an image of the same size.
  QPicture picture;
  {
    QPainter painter(&picture);
    DrawViewOnPainter(painter, 800, 600, view, M());
  }
  QImage played = White(800, 600);
  {
    QPainter painter(&played);
    painter.drawPicture(0, 0, picture);
  }
  const QColor viaPicture = played.pixelColor(top);
  EXPECT_GT(viaPicture.red(), viaPicture.blue());
  EXPECT_LT(std::abs(viaPicture.red() - hot.red()) + std::abs(viaPicture.blue() - hot.blue()), 40);

  // And onto a printer page (a PDF file here), with the printing pens.
  QTemporaryDir dir;
  QPrinter printer(QPrinter::ScreenResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath("view.pdf"));
  view.Printing = true;
  {
    QPainter painter(&printer);
    const QRect page = painter.viewport();
    DrawViewOnPainter(painter, page.width(), static_cast<int>(std::nearbyint(page.height() * 0.5)), view, M());
  }
  view.Printing = false;
  EXPECT_GT(QFileInfo(dir.filePath("view.pdf")).size(), 1000);
}

// The plot icon comes with the program and lands in the top-left corner of
// every picture, stretched to a tenth of the width and 8 % of the height.
TEST_F(QtPictureTest, ThePlotIconIsDrawnInTheLegendsHeadingBox) {
  ASSERT_FALSE(PlotIcon3D().isNull());
  for (bool temperatures : {true, false}) {
    M().TemperatureMode = temperatures;
    const QImage image = DrawViewImage(1000, 800, view, M());
    // The box runs from (2, 2) to (98, 64); the heated face lies in its
    // lower left, the cool top face above it.
    const QColor face = image.pixelColor(2 + 96 * 17 / 48, 2 + 62 * 27 / 40);
    EXPECT_GT(face.red(), 150) << temperatures;
    EXPECT_LT(face.blue(), 100) << temperatures;
    const QColor top = image.pixelColor(2 + 96 * 24 / 48, 2 + 62 * 8 / 40);
    EXPECT_GT(top.blue(), top.red() + 60) << temperatures;
  }
}

TEST_F(QtPictureTest, PicturesFromSeveralCamerasAndASlab) {
  const QString out = qEnvironmentVariable("KALORVISTO_VIEW3D_PNG");
  struct Camera {
    const char* name;
    VectorType eye;
    double eyeAngle;  // 0: the default
  };
  const Camera cameras[] = {{"default", {}, 0},
                            {"from-below", {20, -30, -40}, 0},
                            {"from-x", {60, 0.4, 0.3}, 0},
                            {"from-behind", {-40, 30, -25}, 0},
                            {"near-wide", {2.5, 2.0, 2.2}, 0.8}};
  for (const Camera& c : cameras) {
    ViewState3D v = view;
    if (std::string(c.name) != "default") {
      // The camera as the user sets it: default view point, own eye.
      DrawViewImage(400, 300, v, M());
      v.ViewLocks[kLockAllView] = true;
      v.EyePoint = c.eye;
      if (c.eyeAngle > 0) v.EyeAngle = c.eyeAngle;
      // The pan is in view units: close up, the home pan would move the
      // block out of the picture.
      if (c.eyeAngle > 0) v.PanOffsetX = 0;
    }
    D().ContourLijnenTonen = std::string(c.name) == "from-x";
    D().WaardenContLijnTonen = D().ContourLijnenTonen;
    const QImage image = DrawViewImage(1000, 800, v, M());
    // Each picture holds shaded colours besides white, black and the frame.
    int shaded = 0;
    for (int y = 100; y < 800; y += 7)
      for (int x = 100; x < 1000; x += 7) {
        const QColor p = image.pixelColor(x, y);
        shaded += p.saturation() > 100 && p != QColor(Qt::red) && p != QColor(Qt::blue);
      }
    EXPECT_GT(shaded, 50) << c.name;
    if (!out.isEmpty()) image.save(out + "/view-" + c.name + ".png");
  }
  // A slab through the middle of the block along X, with contour lines.
  D().ContourLijnenTonen = true;
  D().KeuzePlotVlak = 0;
  D().MinXPlotVlak = 0.3;
  D().MaxXPlotVlak = 0.55;
  const QImage slab = DrawViewImage(1000, 800, view, M());
  EXPECT_EQ(D().MinICd, 4);
  EXPECT_EQ(D().MaxICd, 6);
  if (!out.isEmpty()) slab.save(out + "/view-slab.png");
  // The mesh picture of the same block.
  M().TemperatureMode = false;
  D().KeuzePlotVlak = -1;
  const QImage mesh = DrawViewImage(1000, 800, view, M());
  if (!out.isEmpty()) mesh.save(out + "/view-mesh.png");
}

}  // namespace
}  // namespace kalorvisto::test
