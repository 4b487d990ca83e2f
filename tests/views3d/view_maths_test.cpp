#include "views3d/view_maths.h"

#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "shell/number_text.h"

namespace kalorvisto {
namespace {

TEST(Rounding, HalvesGoToTheEvenNeighbourAndHugeValuesAreClamped) {
  EXPECT_EQ(Rnd(2.5), 2);
  EXPECT_EQ(Rnd(3.5), 4);
  EXPECT_EQ(Rnd(-2.5), -2);
  EXPECT_EQ(Rnd(57.4), 57);
  EXPECT_EQ(Rnd(1e300), kPixelLimit);
  EXPECT_EQ(Rnd(-1e300), -kPixelLimit);
  EXPECT_THROW(Rnd(std::nan("")), DrawFault);
}

TEST(Layout, FirstAndSecondPictureOnOneCanvas) {
  Layout3D l;
  LayoutValues(l, 1000, 700);
  EXPECT_EQ(l.PictureOriginX, -75);
  EXPECT_EQ(l.LegendWidth, 100);
  EXPECT_EQ(l.TitleBandHeight, 57);
  EXPECT_EQ(l.ViewportLeft, -74);
  EXPECT_EQ(l.ViewportRight, 924);
  EXPECT_EQ(l.ViewportTop, 57);
  EXPECT_EQ(l.ViewportBottom, 642);
  EXPECT_DOUBLE_EQ(l.ViewportHalfWidth, 499);
  EXPECT_DOUBLE_EQ(l.ViewportCentreX, 425);
  EXPECT_DOUBLE_EQ(l.ViewportHalfHeight, -292.5);
  EXPECT_DOUBLE_EQ(l.ViewportCentreY, 349.5);
  LayoutValues(l, 1000, 700);
  EXPECT_EQ(l.PictureOriginX, -100);
  EXPECT_DOUBLE_EQ(l.ViewportCentreX, 400);
  // A new width: placed with the old legend width, the legend already new.
  LayoutValues(l, 500, 700);
  EXPECT_EQ(l.PictureOriginX, -100);
  EXPECT_EQ(l.LegendWidth, 50);
}

TEST(Layout, ViewportToPixelRoundsHalvesToEven) {
  Layout3D l;
  LayoutValues(l, 1000, 700);
  int px, py;
  ViewportToPixel(l, 0, 0, px, py);
  EXPECT_EQ(px, 425);
  EXPECT_EQ(py, 350);  // 349.5
  ViewportToPixel(l, 0.5, 1, px, py);
  EXPECT_EQ(px, 674);  // 674.5
  EXPECT_EQ(py, 57);   // the top of the viewport
  ViewportToPixel(l, -1, -1, px, py);
  EXPECT_EQ(px, -74);
  EXPECT_EQ(py, 642);
}

TEST(Layout, DefaultUpVectorFollowsTheAxisSensesUnlessLocked) {
  ViewState3D v;
  DefaultUpVector(v);
  EXPECT_EQ(v.UpVector.x, 1);
  EXPECT_EQ(v.UpVector.y, -1);
  EXPECT_EQ(v.UpVector.z, 1);
  v.NormaleRichtingAssen = {false, false, false, false};
  v.UpVector.y = 0.3;
  v.ViewLocks[kLockUpY] = true;
  DefaultUpVector(v);
  EXPECT_EQ(v.UpVector.x, -1);
  EXPECT_EQ(v.UpVector.y, 0.3);
  EXPECT_EQ(v.UpVector.z, -1);
}

std::vector<VectorType> BoxPoints(double x, double y, double z) {
  return {{}, {0, 0, 0}, {x, y, z}, {x / 2, y / 2, z / 2}};
}

TEST(Camera, DefaultViewOfABox) {
  ViewState3D v;
  std::map<int, std::string> edits;
  v.WriteEdit = [&](int e, const std::string& s) { edits[e] = s; };
  v.ViewLocks[kLockWriteEdits] = true;
  const auto points = BoxPoints(1, 2, 2);
  DefaultViewPoint(v, points, 3);
  DefaultEyePointAndAngle(v);
  EXPECT_DOUBLE_EQ(v.ViewPoint.x, 0.5);
  EXPECT_DOUBLE_EQ(v.ViewPoint.y, 1);
  EXPECT_DOUBLE_EQ(v.ViewPoint.z, 1);
  EXPECT_DOUBLE_EQ(v.EyePoint.x, 150);
  EXPECT_DOUBLE_EQ(v.EyePoint.y, 120);
  EXPECT_DOUBLE_EQ(v.EyePoint.z, 150);
  EXPECT_NEAR(v.EyeAngle, 0.014565, 1e-6);
  EXPECT_EQ(v.EyeAngleReference, v.EyeAngle);
  WriteViewToEdits(v);
  EXPECT_EQ(edits[10], FormatNumber(v.EyeAngle * 180 / M_PI, 8, 8, 3));
  EXPECT_EQ(edits[4], FormatNumber(150, 8, 8, 3));
  EXPECT_EQ(edits[8], FormatNumber(0, 8, 8, 3));
  EXPECT_FALSE(v.ViewLocks[kLockWriteEdits]);
  EXPECT_DOUBLE_EQ(v.EyePointReference.y, 120);
  // Once written, nothing is written again until asked.
  edits.clear();
  WriteViewToEdits(v);
  EXPECT_TRUE(edits.empty());

  ViewState3D w;
  w.GeheleScherm3D = false;
  DefaultViewPoint(w, points, 3);
  DefaultEyePointAndAngle(w);
  EXPECT_NEAR(w.ViewPoint.x, 5.0 / 6, 1e-12);
  EXPECT_NEAR(w.ViewPoint.z, 5.0 / 6, 1e-12);
  EXPECT_DOUBLE_EQ(w.EyePoint.x, 175);
  EXPECT_DOUBLE_EQ(w.EyePoint.y, 140);
  EXPECT_DOUBLE_EQ(w.EyePoint.z, 140);
}

TEST(Camera, EyeDistanceOfTinyAndHugeModelsAndTheKeptEyeAngle) {
  ViewState3D v;
  DefaultViewPoint(v, BoxPoints(0.01, 0, 0), 3);
  DefaultEyePointAndAngle(v);
  EXPECT_DOUBLE_EQ(v.EyePoint.x, 0.5);  // not rounded below 1 m
  DefaultViewPoint(v, BoxPoints(3e8, 0, 0), 3);
  DefaultEyePointAndAngle(v);
  EXPECT_DOUBLE_EQ(v.EyePoint.x, 1e10);
  // An empty mesh leaves the box at ±1e32.
  DefaultViewPoint(v, {{}}, 0);
  DefaultEyePointAndAngle(v);
  EXPECT_DOUBLE_EQ(v.EyePoint.x, 1e10);

  ViewState3D kept;
  kept.ViewLocks[kLockEyeAngle] = true;
  DefaultViewPoint(kept, BoxPoints(1, 2, 2), 3);
  DefaultEyePointAndAngle(kept);  // no reference yet: computed anyway
  EXPECT_NEAR(kept.EyeAngle, 0.014565, 1e-6);
  kept.EyeAngle = 0.2;
  DefaultEyePointAndAngle(kept);
  EXPECT_EQ(kept.EyeAngle, 0.2);
}

TEST(Camera, ViewTransformRowsAndDegenerateCameras) {
  ViewState3D v;
  v.EyePoint = {0, 0, -10};
  v.ViewPoint = {0, 0, 0};
  v.UpVector = {0, 1, 0};
  v.EyeAngle = M_PI / 2;
  BuildViewTransform(v);
  EXPECT_NEAR(v.PerspectiveScale, 1, 1e-12);
  EXPECT_DOUBLE_EQ(v.ViewRowZ.z, 1);
  EXPECT_DOUBLE_EQ(v.ViewRowX.x, -1);
  EXPECT_DOUBLE_EQ(v.ViewRowY.y, 1);
  EXPECT_DOUBLE_EQ(v.ViewTranslationZ, 10);
  const VectorType p = ToView(v, {1, 2, 0});
  EXPECT_DOUBLE_EQ(p.x, -1);
  EXPECT_DOUBLE_EQ(p.y, 2);
  EXPECT_DOUBLE_EQ(p.z, 10);

  // Up along the line of sight: the old x row stays, y is formed from it.
  v.UpVector = {0, 0, 5};
  BuildViewTransform(v);
  EXPECT_DOUBLE_EQ(v.ViewRowX.x, -1);
  EXPECT_DOUBLE_EQ(v.ViewRowY.y, 1);
  // Eye on the view point: rows kept, translation from the new eye.
  v.EyePoint = v.ViewPoint = {1, 1, 1};
  BuildViewTransform(v);
  EXPECT_DOUBLE_EQ(v.ViewRowZ.z, 1);
  EXPECT_DOUBLE_EQ(v.ViewTranslationZ, -1);
  // A zero eye angle becomes about 5 degrees and stays in the camera.
  v.EyeAngle = 0;
  BuildViewTransform(v);
  EXPECT_DOUBLE_EQ(v.EyeAngle, 0.087);
}

// The camera written into the edits reads in the number format the user
// chose, as every later write of the rotation and the track bars does: one
// format in all ten edits, read back to the value shown.
TEST(Camera, EditsShowTheCameraByTheNumberFormat) {
  const struct {
    const char* name;
    int format;     // 0 exponent, 1 fixed, 2 general
    int separator;  // 1 point, 2 comma
    const char* eyeX;  // edit 4 for an eye at x = 12.5, trimmed
    const char* angle;  // edit 10 for 45°
  } cases[] = {
      {"exponent with a point", 0, 1, "1.25E+1", "4.50E+1"},
      {"fixed with a comma", 1, 2, "12,500", "45,000"},
      {"fixed with a point", 1, 1, "12.500", "45.000"},
  };
  const auto trimmed = [](const std::string& s) {
    const auto a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetNumberText();
    NumberFormatSettings().OutputFormat = c.format;
    NumberFormatSettings().DecimalSeparatorChoice = c.separator;
    ApplyNumberFormatSettings();
    ViewState3D v;
    std::map<int, std::string> edits;
    v.WriteEdit = [&](int e, const std::string& s) { edits[e] = s; };
    v.ViewLocks[kLockWriteEdits] = true;
    v.ViewPoint = {0.25, -1.5, 3};
    v.EyePoint = {12.5, 10, -7.25};
    v.UpVector = {1, -1, 1};
    v.EyeAngle = M_PI / 4;
    WriteViewToEdits(v);
    ASSERT_EQ(edits.size(), 10u);
    EXPECT_EQ(trimmed(edits[4]), c.eyeX);
    EXPECT_EQ(trimmed(edits[10]), c.angle);
    const double values[] = {0, 0.25, -1.5, 3, 12.5, 10, -7.25, 1, -1, 1, 45};
    for (int e = 1; e <= 10; ++e) {
      EXPECT_EQ(edits[e], FormatNumber(values[e], 8, 8, 3)) << e;
      EXPECT_NEAR(TextToNumber(edits[e]), values[e], 1e-9) << e;
    }
  }
  ResetNumberText();
}

TEST(Pyramid, OutCodes) {
  EXPECT_EQ(OutCode(0, 0, 1), OutCodeInside);
  EXPECT_EQ(OutCode(-2, 0, 1), OutCodeLeft);
  EXPECT_EQ(OutCode(2, 2, 1), OutCodeRight | OutCodeTop);
  EXPECT_EQ(OutCode(0, 0, -1), 15);
  EXPECT_EQ(OutCode(1, -1, 1), OutCodeInside);  // on the walls counts as inside
}

TEST(Pyramid, ClippingAgainstTheWalls) {
  struct Case {
    double a[6];
    bool drawn;
    double b[6];
  };
  const Case cases[] = {
      // one end left of the view: cut at the left wall, t = 0.4
      {{-2, 0, 1, 0.5, 0, 1}, true, {-1, 0, 1, 0.5, 0, 1}},
      // both ends left: nothing
      {{-2, 0, 1, -3, 0, 1}, false, {}},
      // from behind the eye: left wall first, then right wall
      {{0, 0, -1, 1, 0, 3}, true, {1.0 / 3, 0, 1.0 / 3, 1, 0, 3}},
      // wholly inside: unchanged
      {{0.1, 0.2, 1, -0.5, 0.5, 2}, true, {0.1, 0.2, 1, -0.5, 0.5, 2}},
      // crossing the top wall from inside
      {{0, 0, 1, 0, 3, 1}, true, {0, 0, 1, 0, 1, 1}},
  };
  for (const Case& c : cases) {
    double p[6];
    std::copy(std::begin(c.a), std::end(c.a), p);
    EXPECT_EQ(ClipToPyramid(p[0], p[1], p[2], p[3], p[4], p[5]), c.drawn);
    if (c.drawn)
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(p[i], c.b[i], 1e-12) << i;
  }
  double u, w;
  Project(1.0 / 3, 0, 1.0 / 3, u, w);
  EXPECT_NEAR(u, 1, 1e-12);
  Project(2, 3, 0, u, w);  // depth 0: no division
  EXPECT_EQ(u, 2);
  EXPECT_EQ(w, 3);
}

TEST(ColourScale, SpectrumColours) {
  struct Case {
    double fraction;
    int r, g, b;
  };
  const Case cases[] = {{0, 131, 0, 181},          {1.0 / 7, 0, 54, 255},   {2.0 / 7, 0, 255, 210},
                        {3.0 / 7, 134, 255, 0},    {4.0 / 7, 255, 228, 0},  {5.0 / 7, 255, 54, 0},
                        {6.0 / 7, 255, 0, 0},      {1, 200, 0, 0},          {0.5, 210, 255, 0},
                        {-0.5, 210, 255, 0},       {7, 200, 0, 0}};
  for (const Case& c : cases) {
    unsigned char r, g, b;
    SpectrumColour(c.fraction, r, g, b);
    EXPECT_EQ(r, c.r) << c.fraction;
    EXPECT_EQ(g, c.g) << c.fraction;
    EXPECT_EQ(b, c.b) << c.fraction;
  }
  EXPECT_EQ(SpectrumColourValue(1), RGBColor(200, 0, 0));
  EXPECT_EQ(RGBToColor(1, 2, 3), 0x030201u);
  // Just below a range border the channel passes 1 and is clamped.
  unsigned char r, g, b;
  WavelengthToRGB(489.6, r, g, b);
  EXPECT_EQ(b, 255);
  EXPECT_EQ(GammaChannel(0, 1), 0);
  EXPECT_EQ(GammaChannel(-0.2, 1), 0);
  EXPECT_EQ(PowerChecked(0, 0.8), 0);
}

TEST(ShownRange, SlabAcrossUnequalPlanes) {
  const std::vector<double> planes{0, 0, 0.3, 0.5, 1.0};
  struct Case {
    double lo, hi;
    int first, last;
  };
  const Case cases[] = {
      {0.3, 0.6, 2, 3},   {0.3, 0.5, 2, 2},  // the plane on the upper bound is left out
      {0.35, 0.45, 3, 3},                    // no plane inside: one plane
      {0.3, 1.0, 2, 4},   {0.3, 2.0, 2, 4},
      {0, 0.05, 1, 1},
      {1.5, 2.0, 5, 4},  // beyond the last plane: an empty range
  };
  for (const Case& c : cases) {
    int first, last;
    SlabRange(planes, 4, c.lo, c.hi, 1.0, first, last);
    EXPECT_EQ(first, c.first) << c.lo << " " << c.hi;
    EXPECT_EQ(last, c.last) << c.lo << " " << c.hi;
  }
}

TEST(ShownRange, NodeSpacingsAtTheEndsAndAlongASingleNode) {
  TData3D d;
  d.NX = 3, d.NY = 1, d.NZ = 2;
  d.RasterCoordinaten.assign(3, std::vector<std::vector<VectorType>>(1, std::vector<VectorType>(2)));
  const double xs[3] = {0, 0.2, 0.5};
  for (int i = 0; i < 3; ++i)
    for (int k = 0; k < 2; ++k) d.RasterCoordinaten[i][0][k] = {xs[i], 0, 0.1 * k};
  double dx, dy, dz;
  NodeGridSteps(d, 0, 0, 0, dx, dy, dz);
  EXPECT_DOUBLE_EQ(dx, 0.2);
  EXPECT_DOUBLE_EQ(dy, 0);  // one node along y: no spacing, no read past the mesh
  EXPECT_DOUBLE_EQ(dz, 0.1);
  NodeGridSteps(d, 2, 0, 1, dx, dy, dz);
  EXPECT_DOUBLE_EQ(dx, 0.3);  // the last node: back to the one before
  EXPECT_DOUBLE_EQ(dz, 0.1);
}

TEST(Contours, LevelsEndExactlyOnTheMaximum) {
  std::vector<double> levels;
  FillContourLevels(0, 0.7, levels);  // fourteen additions of 0.05 overshoot 0.7
  ASSERT_EQ(levels.size(), 15u);
  EXPECT_EQ(levels[0], 0);
  EXPECT_NEAR(levels[7], 0.35, 1e-12);
  EXPECT_EQ(levels[14], 0.7);
  // So an edge on the maximum keeps its top contour.
  int top = 0;
  TraceContourCell({0, 0, 0.7, 0.7, 0}, {0, 0, 1, 1, 0}, {0, 0, 0, 1, 1}, levels,
                   [&](int k, const ContourPoint&, const ContourPoint&) { top += k == 14; });
  EXPECT_GT(top, 0);
  FillContourLevels(20, 20, levels);
  for (double l : levels) EXPECT_EQ(l, 20);
}

using Segment = std::array<double, 4>;

std::vector<Segment> Trace(const std::array<double, 5>& t, const std::vector<double>& levels) {
  std::vector<Segment> out;
  TraceContourCell(t, {0, 0, 1, 1, 0}, {0, 0, 0, 1, 1}, levels,
                   [&](int, const ContourPoint& a, const ContourPoint& b) { out.push_back({a.u, a.v, b.u, b.v}); });
  return out;
}

TEST(Contours, SegmentsOfOneCell) {
  // Corners 1 (0,0), 2 (1,0), 3 (1,1), 4 (0,1): cold left, hot right.
  auto s = Trace({0, 0, 10, 10, 0}, {5});
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(s[0], (Segment{0.5, 0.5, 0.5, 0}));
  EXPECT_EQ(s[1], (Segment{0.5, 0.5, 0.5, 1}));

  // One hot corner: the crossings on its two edges, through the triangles.
  s = Trace({0, 8, 0, 0, 0}, {4});
  ASSERT_FALSE(s.empty());
  for (const Segment& g : s)
    for (int e = 0; e < 4; e += 2) EXPECT_LE(std::hypot(g[e] - 0, g[e + 1] - 0), std::sqrt(0.5) + 1e-12);

  // Saddle with the centre on the level: four pieces meet at the centre.
  s = Trace({0, 10, 0, 10, 0}, {5});
  ASSERT_EQ(s.size(), 4u);
  for (const Segment& g : s) EXPECT_EQ((std::array<double, 2>{g[0], g[1]}), (std::array<double, 2>{0.5, 0.5}));

  // Saddle with the centre above: the hot corners are joined through the cell.
  s = Trace({0, 10, 1, 10, 1}, {5});
  EXPECT_FALSE(s.empty());

  // A level on the cell minimum draws nothing; one above the maximum neither.
  EXPECT_TRUE(Trace({0, 0, 10, 10, 0}, {0}).empty());
  EXPECT_TRUE(Trace({0, 0, 10, 10, 0}, {11}).empty());
  // A level on a corner value: the segments end in that corner.
  s = Trace({0, 0, 10, 5, 0}, {5});
  bool endsInCorner = false;
  for (const Segment& g : s)
    endsInCorner |= (g[0] == 1 && g[1] == 1) || (g[2] == 1 && g[3] == 1);
  EXPECT_TRUE(endsInCorner);
  // A uniform cell draws nothing for any level.
  EXPECT_TRUE(Trace({0, 7, 7, 7, 7}, {7}).empty());
}

TEST(Axes, ArrowHeadsPointBackAlongTheLine) {
  using Barbs = std::array<std::array<int, 2>, 2>;
  EXPECT_EQ(ArrowHeadBarbs(0, 0, 100, 0, 1000), (Barbs{{{93, -7}, {93, 7}}}));
  EXPECT_EQ(ArrowHeadBarbs(100, 0, 0, 0, 1000), (Barbs{{{7, 7}, {7, -7}}}));
  EXPECT_EQ(ArrowHeadBarbs(0, 0, 0, 100, 1000), (Barbs{{{7, 93}, {-7, 93}}}));
  // A line of no length, or one up the screen: the barbs lie below the tip.
  const Barbs up = ArrowHeadBarbs(5, 5, 5, 5, 1000);
  EXPECT_EQ(up, (Barbs{{{-2, 12}, {12, 12}}}));
  EXPECT_EQ(up, ArrowHeadBarbs(5, 10, 5, 5, 1000));
}

TEST(Volumes, CylinderFrameAcrossAnyAxis) {
  const std::pair<VectorType, VectorType> axes[] = {
      {{1, 1, 0}, {1, 1, 2}}, {{0, 0, 0}, {0, 0, 1}}, {{1, 1, 1}, {2, 2, 2}}};
  for (const auto& [a, b] : axes) {
    VectorType u, w, d;
    CylinderFrame(a, b, u, w);
    VectorDifference(b, a, d);
    EXPECT_NEAR(VectorLength(u), 1, 1e-12);
    EXPECT_NEAR(VectorLength(w), 1, 1e-12);
    EXPECT_NEAR(Dot(u, w), 0, 1e-12);
    EXPECT_NEAR(Dot(u, d), 0, 1e-12);
    EXPECT_NEAR(Dot(w, d), 0, 1e-12);
  }
}

TEST(TimeTabs, Captions) {
  double times[3] = {0, 30, 90};
  EXPECT_EQ(TimeTabCaption(0, times, 2), "  0 min");
  EXPECT_EQ(TimeTabCaption(1, times, 2), " 3.0E+01 min.");
  EXPECT_EQ(TimeTabCaption(3, times, 2), "");
}

// 105 minutes does not read as 110: the captions take the digits that tell
// the output times apart, all alike.
TEST(TimeTabs, CaptionsTellTheOutputTimesApart) {
  double times[4] = {0, 30, 105, 110};
  EXPECT_EQ(TimeTabCaption(1, times, 3), " 3.00E+01 min.");
  EXPECT_EQ(TimeTabCaption(2, times, 3), " 1.05E+02 min.");
  EXPECT_EQ(TimeTabCaption(3, times, 3), " 1.10E+02 min.");
}

}  // namespace
}  // namespace kalorvisto
