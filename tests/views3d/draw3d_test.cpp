#include "views3d/draw3d.h"

#include <cmath>
#include <map>
#include <tuple>
#include <set>

#include <gtest/gtest.h>

#include "recording_canvas.h"
#include "view_fixture.h"
#include "views3d/view_maths.h"

namespace kalorvisto::test {
namespace {

constexpr TColor kRed = 0x0000FF, kBlue = 0xFF0000;

class Draw3DTest : public ViewFixture {
 protected:
  RecordingCanvas Draw(int w = 1000, int h = 700) {
    RecordingCanvas c;
    Draw3D(c, w, h, view, M());
    return c;
  }
  int Ellipses(const RecordingCanvas& c) { return static_cast<int>(c.Of("ellipse").size()); }
};

// ---- lines and markers ---------------------------------------------------------

// The pixel of model point p in the picture as its lines and markers take
// it: through the view transform and the pan, projected onto the viewport;
// false outside the viewing pyramid.
bool PixelOf(const ViewState3D& view, const VectorType& p, int& px, int& py) {
  const VectorType v = ToView(view, p);
  double x1 = v.x + view.PanOffsetX, y1 = v.y - view.PanOffsetY, z1 = v.z;
  double x2 = x1, y2 = y1, z2 = z1;
  if (!ClipToPyramid(x1, y1, z1, x2, y2, z2)) return false;
  double u, w;
  Project(x1, y1, z1, u, w);
  ViewportToPixel(view.Layout, u, w, px, py);
  return true;
}

// Every node marker of a picture lands on the pixel of its node, and every
// grid line (silver, whatever colour the line has) joins the pixels of two
// neighbouring nodes; a pan moves them all right and down.
TEST_F(Draw3DTest, GridLinesAndMarkersLandOnThePixelsOfTheirNodes) {
  D().Rasterlijnen = true;
  view.AssenTekenen3D = false;
  for (const double pan : {0.0, 0.05}) {
    SCOPED_TRACE(pan);
    view.PanOffsetX = view.PanOffsetY = pan;
    const RecordingCanvas c = Draw();
    const TData3D& d = D();
    std::map<std::tuple<int, int, int>, std::pair<int, int>> pixel;
    int n = 0;
    for (int i = 1; i <= d.NX; ++i)
      for (int j = 1; j <= d.NY; ++j)
        for (int k = 1; k <= d.NZ; ++k) {
          int px = 0, py = 0;
          ASSERT_TRUE(PixelOf(view, d.RasterCoordinaten[i - 1][j - 1][k - 1], px, py));
          EXPECT_EQ(view.NodeScreenPos.X[n], px) << n;
          EXPECT_EQ(view.NodeScreenPos.Y[n], py) << n;
          pixel[{i, j, k}] = {px, py};
          ++n;
        }
    std::set<std::tuple<int, int, int, int>> joins;
    for (const auto& [node, at] : pixel) {
      const auto [i, j, k] = node;
      for (const auto& next : {std::make_tuple(i + 1, j, k), std::make_tuple(i, j + 1, k), std::make_tuple(i, j, k + 1)}) {
        const auto found = pixel.find(next);
        if (found == pixel.end()) continue;
        joins.insert({at.first, at.second, found->second.first, found->second.second});
      }
    }
    int grid = 0;
    for (const CanvasCall& l : c.Of("line")) {
      if (l.pen != 0xC0C0C0u) continue;
      ++grid;
      EXPECT_TRUE(joins.count({l.x1, l.y1, l.x2, l.y2})) << l.x1 << "," << l.y1 << " " << l.x2 << "," << l.y2;
    }
    EXPECT_EQ(grid, static_cast<int>(joins.size()));  // 8 along x, 6 along y, 6 along z
    EXPECT_EQ(grid, 20);
  }
}

// A node marker is a circle of the node's diameter in its category's colour
// (black in the temperature picture), ten times as large and wide on paper;
// a transition symbol three times the diameter; with the numbers and without
// the markers only the numbers, in blue at the zoomed small font, and no
// screen position to pick.
TEST_F(Draw3DTest, NodeMarkersByTheirKind) {
  view.AssenTekenen3D = false;
  D().DiameterKnopen = 6;
  D().CategorieKleuren.assign(1, 0x00AA00);
  auto onlyLook = [](const RecordingCanvas& c) {
    std::set<std::tuple<int, TColor, int>> looks;  // diameter, pen, width
    for (const CanvasCall& e : c.Of("ellipse")) looks.insert({e.x2 - e.x1, e.pen, e.penWidth});
    return looks;
  };
  using Looks = std::set<std::tuple<int, TColor, int>>;
  EXPECT_EQ(onlyLook(Draw()), (Looks{{6, 0x00AA00, 3}}));
  view.Printing = true;
  EXPECT_EQ(onlyLook(Draw()), (Looks{{60, 0x00AA00, 10}}));
  view.Printing = false;
  M().TemperatureMode = true;
  EXPECT_EQ(onlyLook(Draw()), (Looks{{6, 0u, 3}}));
  M().TemperatureMode = false;

  // The Douglas-Gunn mesh shows a transition symbol at the nodes where the
  // material changes along a line: here at the plane i = 4 of six.
  MakeBlock({0, 0.1, 0.2, 0.3, 0.4, 0.5}, {0, 0.1}, {0, 0.1});
  view.AssenTekenen3D = false;
  TData3D& d = D();
  d.DiameterKnopen = 6;
  M().CalculationMethod = 1;
  d.OvergangSymbolenTonen = true;
  d.NCategorien = 2;
  d.CategorieKleuren.assign(2, 0x00AA00);
  d.TekenenCategorie.assign(2, true);
  for (int n = 3 * d.NY * d.NZ + 1; n <= d.NodeTotal(); ++n) d.CategorieNummer[n] = 2;
  const RecordingCanvas transitions = Draw();
  EXPECT_EQ(onlyLook(transitions), (Looks{{6, 0x00AA00, 3}, {18, 0x00AA00, 3}}));
  int symbols = 0;
  for (const CanvasCall& e : transitions.Of("ellipse")) symbols += e.x2 - e.x1 == 18;
  EXPECT_EQ(symbols, d.NY * d.NZ);
  d.OvergangSymbolenTonen = false;

  d.KnoopnummersIndicatie = false;
  d.KnoopnummersPlotten = true;
  view.ZoomFactor3D = 1.25;
  const RecordingCanvas numbers = Draw();
  EXPECT_EQ(Ellipses(numbers), 0);
  for (int n = 1; n <= d.NodeTotal(); ++n) {
    EXPECT_TRUE(numbers.HasText(std::to_string(n))) << n;
    EXPECT_EQ(view.NodeScreenPos.X[n - 1], -1) << n;
  }
  for (const CanvasCall& t : numbers.Of("text")) {
    if (t.text != "7") continue;
    EXPECT_EQ(t.fontPoints, 9);  // Round(1.25 × 7) = Round(8.75)
    EXPECT_EQ(t.fontColour, kBlue);
  }
}

// ---- whole pictures -------------------------------------------------------------

TEST_F(Draw3DTest, MeshPicture) {
  const RecordingCanvas c = Draw();
  ASSERT_FALSE(c.calls.empty());
  const CanvasCall& frame = c.calls[0];
  EXPECT_EQ(frame.op, "rect");
  EXPECT_EQ(frame.x1, -75);
  EXPECT_EQ(frame.x2, 996);
  EXPECT_EQ(frame.y2, 696);
  EXPECT_TRUE(frame.brushSolid);
  EXPECT_EQ(Ellipses(c), 12 + 30);  // every node, and ten ticks on each axis
  for (int n = 0; n < 12; ++n) EXPECT_NE(view.NodeScreenPos.X[n], -1) << n;
  EXPECT_TRUE(c.HasText("Grafische weergave van rasterpunten"));
  EXPECT_TRUE(c.HasText("(aantal roosterpunten: 12)"));
  EXPECT_TRUE(c.HasText("Categorie 1"));
  EXPECT_TRUE(c.HasText("x-as"));
  EXPECT_TRUE(c.Of("shade").empty());
  EXPECT_EQ(view.Layout.LegendWidth, 100);
  // The plot icon, last, in the legend's heading box.
  ASSERT_EQ(c.Of("icon").size(), 1u);
  EXPECT_EQ(c.calls.back().op, "icon");
  const CanvasCall icon = c.Of("icon")[0];
  EXPECT_EQ(icon.x1, 2);
  EXPECT_EQ(icon.y1, 2);
  EXPECT_EQ(icon.x2, 98);
  EXPECT_EQ(icon.y2, 56);
  // The default camera looks at the middle of the block.
  EXPECT_DOUBLE_EQ(view.ViewPoint.x, 0.1);
  EXPECT_DOUBLE_EQ(view.ViewPoint.z, 0.05);
  EXPECT_EQ(D().MinICd, 1);
  EXPECT_EQ(D().MaxICd, 3);

  SetLanguage(false);
  view.AssenTekenen3D = false;
  const RecordingCanvas english = Draw();
  EXPECT_TRUE(english.HasText("Category  1"));
  EXPECT_FALSE(english.HasText("x-axis"));
  EXPECT_EQ(Ellipses(english), 12);
}

// The file name of the title block is the one of the 3D project, as the
// main window's caption shows it, also while the problem's name still
// carries the extension of the 1D project it was switched from.
TEST_F(Draw3DTest, TheTitleBlockNamesThe3DProjectFile) {
  struct Case {
    const char* projectName;
    const char* shown;  // empty: no file-name lines
  };
  const Case cases[] = {
      {"/work/wall1.Kalorvisto", "wall1.Kalorvisto3D"},
      {"/work/block.Kalorvisto3D", "block.Kalorvisto3D"},
      {"", ""},
      {".TMU", ""},  // the report of an untitled problem
  };
  for (const Case& c : cases) {
    M().ProjectName = c.projectName;
    const RecordingCanvas r = Draw();
    EXPECT_EQ(r.HasText(Txt(857)), *c.shown != 0) << c.projectName;
    if (*c.shown) {
      EXPECT_TRUE(r.HasText(c.shown)) << c.projectName;
    }
    EXPECT_FALSE(r.HasText("wall1.Kalorvisto")) << c.projectName;
  }
}

bool Overlap(const CanvasCall& a, const CanvasCall& b) {
  return a.x1 < b.x2 && b.x1 < a.x2 && a.y1 < b.y2 && b.y1 < a.y2;
}

struct TitleBandCase {
  const char* name;
  int width, height;
  bool dutch, temperature;
};

void PrintTo(const TitleBandCase& c, std::ostream* os) { *os << c.name; }

class TitleBand : public ViewFixture, public ::testing::WithParamInterface<TitleBandCase> {};

// No two texts of the title band lie over one another, whatever the size of
// the picture (the general font grows with it, as a window's resize sets
// it) and the language: a title too wide for its room takes a smaller font.
TEST_P(TitleBand, TextsDoNotOverlap) {
  const TitleBandCase& c = GetParam();
  SetLanguage(c.dutch);
  M().TemperatureMode = c.temperature;
  M().ProjectName = "/work/a-long-project-name.Kalorvisto3D";
  view.AlgemeneFontGrootte = Rnd((c.width + c.height) / 300.0) + 5;
  RecordingCanvas first, r;
  Draw3D(first, c.width, c.height, view, M());
  Draw3D(r, c.width, c.height, view, M());  // placed with the legend width of the first
  const int band = view.Layout.ViewportTop;
  std::vector<CanvasCall> texts;
  bool titleSeen = false;
  for (const CanvasCall& t : r.Of("text")) {
    if (t.y1 >= band) continue;
    texts.push_back(t);
    titleSeen |= t.text == Txt(c.temperature ? 851 : 852);
  }
  ASSERT_TRUE(titleSeen);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    EXPECT_LE(texts[i].x2, c.width - 4) << texts[i].text;
    for (std::size_t j = i + 1; j < texts.size(); ++j)
      EXPECT_FALSE(Overlap(texts[i], texts[j])) << texts[i].text << " | " << texts[j].text;
  }
}

INSTANTIATE_TEST_SUITE_P(Draw3D, TitleBand,
                         ::testing::Values(TitleBandCase{"NarrowEnglishTemperature", 700, 600, false, true},
                                           TitleBandCase{"NarrowDutchTemperature", 700, 600, true, true},
                                           TitleBandCase{"WindowEnglishTemperature", 830, 650, false, true},
                                           TitleBandCase{"WindowDutchTemperature", 830, 650, true, true},
                                           TitleBandCase{"MaximizedEnglishTemperature", 1650, 930, false, true},
                                           TitleBandCase{"NarrowEnglishMesh", 700, 600, false, false},
                                           TitleBandCase{"NarrowDutchMesh", 700, 600, true, false}),
                         [](const ::testing::TestParamInfo<TitleBandCase>& info) { return std::string(info.param.name); });

// ---- the picture fits its canvas ------------------------------------------------

struct FitCase {
  const char* name;
  int width, height;
  bool dutch, temperature;
  double lx, ly, lz;  // the block's extent [m]
};

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

class PictureFits : public ViewFixture, public ::testing::WithParamInterface<FitCase> {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    const FitCase& c = GetParam();
    const auto planes = [](double length, int n) {
      std::vector<double> v;
      for (int i = 0; i < n; ++i) v.push_back(length * i / (n - 1));
      return v;
    };
    MakeBlock(planes(c.lx, 6), planes(c.ly, 4), planes(c.lz, 5));
    SetLanguage(c.dutch);
    M().TemperatureMode = c.temperature;
    M().ProjectName = "/work/a-long-project-name.Kalorvisto3D";
    // As a new window or the report figure draws it.
    view = ViewState3D{};
    PrepareNewView(view, M());
    view.AlgemeneFontGrootte = Rnd((c.width + c.height) / 300.0) + 5;
  }
};

// A new view, on screen at the sizes its window gives the picture and in
// the report's figure, shows the whole model with its axes and their
// captions right of the legend strip and below the title band, and no two
// texts of the title band and the legend lie over one another.
TEST_P(PictureFits, ModelAndTextsInTheirPlaces) {
  const FitCase& c = GetParam();
  for (const char* drawing : {"first", "second"}) {
    RecordingCanvas r;
    Draw3D(r, c.width, c.height, view, M());
    const Layout3D& l = view.Layout;
    // The model's calls lie between the frame and the title block.
    std::size_t titleBlock = r.calls.size();
    for (std::size_t i = 1; i < r.calls.size(); ++i)
      if (r.calls[i].op == "rect" && r.calls[i].x1 == l.PictureOriginX && r.calls[i].y2 == l.ViewportTop - 1) {
        titleBlock = i;
        break;
      }
    ASSERT_LT(titleBlock, r.calls.size());
    if (c.temperature) {
      // The range labels stand on the white title band, written after it.
      bool labelled = false;
      for (std::size_t i = titleBlock; i < r.calls.size(); ++i) labelled |= r.calls[i].text == Txt(845);
      EXPECT_TRUE(labelled) << drawing;
    }
    int outside = 0;
    std::string first;
    const auto inside = [&](int x, int y) { return x >= l.LegendWidth && x <= c.width - 4 && y >= l.ViewportTop && y <= c.height - 4; };
    for (std::size_t i = 1; i < titleBlock; ++i) {
      const CanvasCall& m = r.calls[i];
      if (c.temperature && m.op == "text" && m.y1 < l.ViewportTop) continue;  // the range labels
      bool in = true;
      if (m.op == "shade") {
        for (const ShadedVertex& v : m.v) in = in && inside(v.x, v.y);
      } else if (m.op == "line" || m.op == "ellipse" || m.op == "text") {
        in = inside(m.x1, m.y1) && inside(m.x2, m.y2);
      }
      if (!in && outside++ == 0) first = m.op + " " + m.text + " at " + std::to_string(m.x1) + "," + std::to_string(m.y1) + "-" + std::to_string(m.x2) + "," + std::to_string(m.y2);
    }
    EXPECT_EQ(outside, 0) << drawing << " drawing, first " << first << " (room " << l.LegendWidth << ".." << c.width - 4 << " x " << l.ViewportTop << ".." << c.height - 4 << ")";
    // The texts of the title band and the legend strip.
    std::vector<CanvasCall> texts;
    for (std::size_t i = 1; i < r.calls.size(); ++i) {
      const CanvasCall& t = r.calls[i];
      if (t.op != "text") continue;
      if (i >= titleBlock || t.y1 < l.ViewportTop) texts.push_back(t);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_LE(texts[i].x2, c.width - 4) << drawing << ": " << texts[i].text;
      EXPECT_LE(texts[i].y2, c.height - 4) << drawing << ": " << texts[i].text;
      for (std::size_t j = i + 1; j < texts.size(); ++j)
        EXPECT_FALSE(Overlap(texts[i], texts[j])) << drawing << ": " << texts[i].text << " | " << texts[j].text;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Draw3D, PictureFits,
    ::testing::Values(FitCase{"ReportFigureDutch", 440, 389, true, true, 0.2, 0.1, 0.1},
                      FitCase{"ReportFigureEnglish", 440, 389, false, true, 0.2, 0.1, 0.1},
                      FitCase{"ReportFigureLongBeam", 440, 389, true, true, 6, 0.3, 0.3},
                      FitCase{"ReportFigureMesh", 440, 389, false, false, 1, 0.8, 0.6},
                      FitCase{"WindowSmallBlock", 830, 650, true, true, 0.2, 0.1, 0.1},
                      FitCase{"WindowMeshEnglish", 830, 650, false, false, 0.2, 0.1, 0.1},
                      FitCase{"WindowLargeBlock", 830, 650, true, true, 20, 12, 8},
                      FitCase{"WindowOn1000PixelScreen", 780, 560, false, true, 1, 0.8, 0.6},
                      FitCase{"WindowTallColumn", 600, 900, false, true, 0.2, 0.1, 0.1},
                      FitCase{"MaximizedDutch", 1650, 930, true, true, 0.2, 0.1, 0.1},
                      FitCase{"MaximizedLongBeam", 1650, 930, false, false, 6, 0.3, 0.3},
                      FitCase{"MaximizedTallBlock", 1650, 930, false, true, 0.3, 0.3, 5}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// The legend strip is filled white over the model, and an axis caption that
// would fall in it keeps to the right of the strip, so that neither hides
// the other.
TEST_F(Draw3DTest, AxisCaptionsKeepOutOfTheLegendStrip) {
  M().TemperatureMode = true;
  bool clamped = false;
  for (double pan = 0; pan >= -12; pan -= 1) {
    view.PanOffsetX = pan;
    RecordingCanvas c = Draw();
    const int strip = view.Layout.LegendWidth;
    bool stripFilled = false;
    for (const CanvasCall& rect : c.Of("rect"))
      stripFilled |= rect.x1 == 0 && rect.x2 == strip && rect.brushSolid && rect.brush == 0xFFFFFF;
    EXPECT_TRUE(stripFilled) << pan;
    for (const CanvasCall& t : c.Of("text")) {
      if (t.text != Txt(760) && t.text != Txt(761) && t.text != Txt(762)) continue;
      EXPECT_GE(t.x1, strip) << t.text << " at pan " << pan;
      clamped |= t.x1 == strip + 2;
    }
  }
  EXPECT_TRUE(clamped) << "some pan brought a caption to the strip";
}

// A dense mesh on a small picture: many markers fall on one pixel. A marker
// that would only repaint what markers of its look painted there last is
// left out; the pixels end as if every marker had been painted in node
// order, and every marked node keeps its screen position.
TEST_F(Draw3DTest, DenseMarkersPaintEachPixelOnce) {
  std::vector<double> xs, ys, zs;
  for (int i = 0; i < 30; ++i) xs.push_back(0.01 * i);
  for (int j = 0; j < 20; ++j) ys.push_back(0.01 * j);
  for (int k = 0; k < 25; ++k) zs.push_back(0.01 * k);
  // The pixels the circles' boxes cover, each with the pen of the last one.
  const auto paint = [](std::map<std::pair<int, int>, TColor>& pixels, int x1, int y1, int x2, int y2, TColor pen) {
    for (int x = x1; x < x2; ++x)
      for (int y = y1; y < y2; ++y) pixels[{x, y}] = pen;
  };
  struct Case {
    const char* what;
    bool twoCategories, numbers;
    int diameter;
  } cases[] = {{"one category", false, false, 3},
               {"two categories interleaved", true, false, 3},
               {"wide markers of two categories", true, false, 7},
               {"node numbers between the markers", false, true, 3}};
  for (const Case& cs : cases) {
    SCOPED_TRACE(cs.what);
    MakeBlock(xs, ys, zs);
    TData3D& d = D();
    const int n = d.NodeTotal();
    if (cs.twoCategories) {
      d.NCategorien = 2;
      d.TekenenCategorie.assign(2, true);
      d.CategorieKleuren.resize(2);
      d.CategorieKleuren[0] = 0x00AA00;
      d.CategorieKleuren[1] = 0x0000CC;
      for (int p = 1; p <= n; ++p) d.CategorieNummer[p] = static_cast<uint8_t>(p % 3 == 0 ? 2 : 1);
    }
    d.DiameterKnopen = cs.diameter;
    d.KnoopnummersPlotten = cs.numbers;
    view.AssenTekenen3D = false;
    const RecordingCanvas c = Draw(160, 120);
    std::map<std::pair<int, int>, TColor> drawn, everyOne;
    int markers = 0;
    for (const CanvasCall& e : c.Of("ellipse")) {
      paint(drawn, e.x1, e.y1, e.x2, e.y2, e.pen);
      ++markers;
    }
    int seen = 0;
    for (int p = 1; p <= n; ++p) {
      const int x = view.NodeScreenPos.X[p - 1], y = view.NodeScreenPos.Y[p - 1];
      if (x == -1 && y == -1) continue;  // outside the view
      ++seen;
      const int r = static_cast<int>(std::nearbyint(0.5 * cs.diameter));
      paint(everyOne, x - r, y - r, x - r + cs.diameter, y - r + cs.diameter,
            d.CategorieKleuren[d.CategorieNummer[p] - 1]);
    }
    EXPECT_GT(seen, n / 2);
    EXPECT_EQ(drawn, everyOne);
    if (cs.numbers) EXPECT_EQ(markers, seen);  // the numbers paint between them
    else if (!cs.twoCategories) EXPECT_LT(markers, seen * 3 / 4);
  }
}

// The markers of a picture whose every marker is a plain one are drawn in
// runs without the checks per node; they are the markers drawn one by one
// (as the transition symbols make the picture draw them, none of which this
// one-material block has): the same circles in the same order and the same
// screen positions, with part of the block outside the view, for every node
// marked and for a slab.
TEST_F(Draw3DTest, PlainMarkersAreTheMarkersDrawnOneByOne) {
  std::vector<double> xs, ys, zs;
  for (int i = 0; i < 23; ++i) xs.push_back(0.013 * i + 0.0004 * i * i);
  for (int j = 0; j < 17; ++j) ys.push_back(0.011 * j);
  for (int k = 0; k < 29; ++k) zs.push_back(0.007 * k + 0.0002 * k * k);
  struct Picture {
    std::vector<std::tuple<std::string, int, int, int, int, TColor, int>> calls;
    std::vector<int> x, y;
    std::vector<bool> flags;
  };
  for (int slab : {-1, 2}) {
    const auto draw = [&](bool oneByOne) {
      MakeBlock(xs, ys, zs);
      M().CalculationMethod = oneByOne ? 1 : 2;
      D().OvergangSymbolenTonen = oneByOne;
      D().DiameterKnopen = 5;
      D().KeuzePlotVlak = slab;
      D().MinZPlotVlak = 0.03;
      D().MaxZPlotVlak = 0.12;
      view.AssenTekenen3D = false;
      view.PanOffsetX = 4 * view.PanStepX;  // part of the block leaves the view
      const RecordingCanvas c = Draw(300, 220);
      Picture p;
      for (const CanvasCall& e : c.calls) p.calls.emplace_back(e.op, e.x1, e.y1, e.x2, e.y2, e.pen, e.penWidth);
      p.x = view.NodeScreenPos.X;
      p.y = view.NodeScreenPos.Y;
      p.flags = D().TekenenKnopen;
      return p;
    };
    SCOPED_TRACE(slab);
    const Picture single = draw(true), runs = draw(false);
    int shown = 0, hidden = 0;
    for (int x : single.x) (x == -1 ? hidden : shown) += 1;
    EXPECT_GT(shown, 0);
    EXPECT_GT(hidden, 0);
    EXPECT_EQ(runs.calls, single.calls);
    EXPECT_EQ(runs.x, single.x);
    EXPECT_EQ(runs.y, single.y);
    EXPECT_EQ(runs.flags, single.flags);
  }
}

// While the picture is dragged only the axes move, under the title block and
// the legend strip: the moved axes never cover the title band.
TEST_F(Draw3DTest, DragDrawsTheAxesUnderTheTitleBlock) {
  view.DragInProgress = true;
  view.AsVerdeling3D = false;
  view.PanOffsetY = -40;  // the axes reach up into the title band
  const RecordingCanvas c = Draw();
  EXPECT_EQ(Ellipses(c), 0);
  EXPECT_TRUE(c.Of("shade").empty());
  EXPECT_TRUE(c.HasText("x-as"));
  std::size_t lastAxis = 0, titleBand = c.calls.size();
  bool intoBand = false;
  for (std::size_t i = 0; i < c.calls.size(); ++i) {
    const CanvasCall& call = c.calls[i];
    if (call.op == "text" && call.text == "x-as") lastAxis = i;
    if (call.op == "line" && call.pen == kRed && i < titleBand)
      intoBand |= std::min(call.y1, call.y2) < view.Layout.ViewportTop;
    if (call.op == "rect" && call.x1 == view.Layout.PictureOriginX && call.y2 == view.Layout.ViewportTop - 1) {
      titleBand = i;
      EXPECT_TRUE(call.brushSolid) << "the title band is filled";
      EXPECT_EQ(call.brush, 0xFFFFFFu);
    }
  }
  ASSERT_LT(titleBand, c.calls.size()) << "the title block is drawn";
  EXPECT_LT(lastAxis, titleBand);
  EXPECT_TRUE(intoBand) << "the pan brought an axis into the band";
  EXPECT_TRUE(c.HasText("Grafische weergave van rasterpunten"));
  EXPECT_FALSE(c.Of("icon").empty());
}

TEST_F(Draw3DTest, TemperaturePictureShadesEveryOuterCell) {
  M().TemperatureMode = true;
  view.SelectedTimeTab = 2;
  const RecordingCanvas c = Draw();
  EXPECT_EQ(view.FaceCount, 10);  // 2 (2·1 + 1·1 + 2·1)
  const auto shades = c.Of("shade");
  ASSERT_EQ(shades.size(), 10u);
  EXPECT_EQ(view.TemperatureRangeMin, 20);
  EXPECT_DOUBLE_EQ(view.TemperatureRangeMax, 20 + 2 * (100 * 0.2 + 50 * 0.1 + 200 * 0.1));
  // Every corner colour is a colour of the scale, and the two triangles share P1 and P3.
  std::set<TColor> nodeColours;
  for (int p = 1; p <= 12; ++p)
    nodeColours.insert(SpectrumColourValue((D().TN3D[2][p] - view.TemperatureRangeMin) /
                                           (view.TemperatureRangeMax - view.TemperatureRangeMin)));
  for (const auto& s : shades) {
    for (const auto& v : s.v) EXPECT_TRUE(nodeColours.count(v.colour));
    EXPECT_EQ(s.v[0].x, s.v[3].x);
    EXPECT_EQ(s.v[2].y, s.v[5].y);
  }
  EXPECT_TRUE(c.HasText("Grafische weergave van temperatuurverdeling"));
  EXPECT_TRUE(c.HasText("Min. temperatuur"));
  EXPECT_TRUE(c.HasText("Tijdstip: "));
  // Eight swatches with the scale colours, as thick as the canvas height asks.
  int swatches = 0;
  for (const auto& l : c.Of("line")) swatches += l.penWidth == 5;
  EXPECT_EQ(swatches, 8);
  // Markers of the z-min plane only (WelkVlakKnopenZichtbaar 0).
  int marked = 0;
  for (int n = 0; n < 12; ++n) marked += view.NodeScreenPos.X[n] != -1;
  EXPECT_EQ(marked, 6);
}

TEST_F(Draw3DTest, FacesDrawFarToNear) {
  M().TemperatureMode = true;
  view.SelectedTimeTab = 1;
  const RecordingCanvas c = Draw();
  // Find each drawn face again by the pixels of its corner nodes and check
  // that the distances of the face centres from the eye never grow.
  std::map<std::pair<int, int>, VectorType> nodeAtPixel;
  for (const auto& plane : D().RasterCoordinaten)
    for (const auto& row : plane)
      for (const VectorType& p : row) {
        const VectorType q = ToView(view, p);
        double u, w;
        Project(q.x + view.PanOffsetX, q.y - view.PanOffsetY, q.z, u, w);
        int px, py;
        ViewportToPixel(view.Layout, u, w, px, py);
        nodeAtPixel[{px, py}] = p;
      }
  ASSERT_EQ(nodeAtPixel.size(), 12u);  // no two nodes on one pixel
  const auto shades = c.Of("shade");
  ASSERT_EQ(shades.size(), 10u);
  double previous = 1e300;
  for (const auto& s : shades) {
    VectorType centre;
    for (int k : {0, 1, 2, 4}) {
      const VectorType& p = nodeAtPixel.at({s.v[k].x, s.v[k].y});
      centre.x += p.x / 4, centre.y += p.y / 4, centre.z += p.z / 4;
    }
    VectorType d;
    VectorDifference(centre, view.EyePoint, d);
    EXPECT_LE(VectorLength(d), previous + 1e-12);
    previous = VectorLength(d);
  }
}

TEST_F(Draw3DTest, UniformFieldAndHiddenCategories) {
  M().TemperatureMode = true;
  for (auto& row : D().TN3D) std::fill(row.begin(), row.end(), 20.0);
  RecordingCanvas c = Draw();
  EXPECT_EQ(view.FaceCount, 0);
  EXPECT_TRUE(c.Of("shade").empty());
  EXPECT_GT(Ellipses(c), 30);  // the markers still come

  MakeBlock({0, 0.1, 0.2}, {0, 0.1}, {0, 0.1});
  M().TemperatureMode = true;
  D().NCategorien = 2;
  D().TekenenCategorie = {true, false};
  for (int n = 1; n <= 4; ++n) D().CategorieNummer[n] = 2;  // the nodes with i = 1
  c = Draw();
  EXPECT_EQ(view.FaceCount, 10);
  EXPECT_EQ(c.Of("shade").size(), 9u);  // the x-min face starts at a hidden node
}

TEST_F(Draw3DTest, OneOuterFaceOrAll) {
  M().TemperatureMode = true;
  D().VlakBuitenOmtrek = true;
  const std::pair<int, int> cases[] = {{3, 2}, {6, 10}, {-1, 0}, {0, 2}, {4, 1}};
  for (const auto& [face, count] : cases) {
    D().VlakNrContourlijnen = face;
    Draw();
    EXPECT_EQ(view.FaceCount, count) << face;
  }
  D().VlakBuitenOmtrek = false;
  D().VlakNrContourlijnen = 3;
  Draw();
  EXPECT_EQ(view.FaceCount, 10);
}

TEST_F(Draw3DTest, SlabAlongX) {
  D().KeuzePlotVlak = 0;
  D().MinXPlotVlak = 0.1;
  D().MaxXPlotVlak = 0.15;
  RecordingCanvas c = Draw();
  EXPECT_EQ(D().MinICd, 2);
  EXPECT_EQ(D().MaxICd, 2);
  int marked = 0;
  for (int n = 1; n <= 12; ++n) {
    const bool inSlab = n >= 5 && n <= 8;
    EXPECT_EQ(D().TekenenKnopen[n - 1], inSlab) << n;
    marked += view.NodeScreenPos.X[n - 1] != -1;
  }
  EXPECT_EQ(marked, 4);

  // The temperature picture of a one-plane slab is its cross-section.
  M().TemperatureMode = true;
  Draw();
  EXPECT_EQ(view.FaceCount, 1);

  // A slab beyond the last plane is empty: no face, and in the mesh
  // picture no node marked.
  D().MinXPlotVlak = 1.5;
  D().MaxXPlotVlak = 2.0;
  c = Draw();
  EXPECT_EQ(D().MinICd, 4);
  EXPECT_EQ(D().MaxICd, 3);
  EXPECT_EQ(view.FaceCount, 0);
  EXPECT_TRUE(c.Of("shade").empty());
  EXPECT_FALSE(c.Of("text").empty()) << "the picture is drawn to its end";
  M().TemperatureMode = false;
  Draw();
  for (int n = 1; n <= 12; ++n) {
    EXPECT_FALSE(D().TekenenKnopen[n - 1]) << n;
    EXPECT_EQ(view.NodeScreenPos.X[n - 1], -1) << n;
  }
  M().TemperatureMode = true;

  // Selection mode ignores the slab.
  D().SelectieKnopen = true;
  Draw();
  EXPECT_EQ(D().MinICd, 1);
  EXPECT_EQ(D().MaxICd, 3);
}

TEST_F(Draw3DTest, AnUnselectedTimeTabKeepsTheRowShown) {
  M().TemperatureMode = true;
  view.SelectedTimeTab = 2;
  Draw();
  EXPECT_EQ(view.Layout.CurrentTimeIndex, 2);
  const double hottest = view.TemperatureRangeMax;
  view.SelectedTimeTab = -1;
  D().OverallesSchalen = false;
  Draw();
  EXPECT_EQ(view.Layout.CurrentTimeIndex, 2);
  EXPECT_EQ(view.TemperatureRangeMax, hottest);
  view.SelectedTimeTab = 1;
  Draw();
  EXPECT_LT(view.TemperatureRangeMax, hottest);
}

TEST_F(Draw3DTest, ContourLinesWithOneLabelPerLevelAndPlane) {
  MakeBlock({0, 0.1, 0.2, 0.3}, {0, 0.1, 0.2}, {0, 0.05, 0.1, 0.15});
  M().TemperatureMode = true;
  D().ContourLijnenTonen = true;
  D().WaardenContLijnTonen = true;
  view.SelectedTimeTab = 2;
  RecordingCanvas c = Draw();
  int contours = 0;
  for (const auto& l : c.Of("line")) contours += l.pen == 0 && l.penWidth == 1;
  EXPECT_GT(contours, 20);
  std::map<std::string, int> labels;
  for (const auto& t : c.Of("text"))
    if (t.font == "Times New Roman" && t.fontColour == kBlue && t.fontPoints == 7) ++labels[t.text];
  EXPECT_FALSE(labels.empty());
  for (const auto& [text, count] : labels) EXPECT_LE(count, 6) << text;
  ASSERT_EQ(view.ContourLevels.size(), 15u);
  EXPECT_EQ(view.ContourLevels.back(), view.TemperatureRangeMax);

  // The outer faces as well, and the plane choice reads 6 again afterwards.
  D().VlakBuitenOmtrek = true;
  D().VlakNrContourlijnen = 6;
  RecordingCanvas outer = Draw();
  int outerContours = 0;
  for (const auto& l : outer.Of("line")) outerContours += l.pen == 0 && l.penWidth == 1;
  EXPECT_GT(outerContours, contours);
  EXPECT_EQ(D().VlakNrContourlijnen, 6);
}

TEST_F(Draw3DTest, ASingleNodeAlongAnAxisDraws) {
  MakeBlock({0, 0.1, 0.2}, {0}, {0, 0.1});
  M().TemperatureMode = true;
  D().ContourLijnenTonen = true;
  D().VlakBuitenOmtrek = true;
  D().VlakNrContourlijnen = 6;
  const RecordingCanvas c = Draw();
  EXPECT_EQ(view.FaceCount, 2);  // only the y-max side has cells
  EXPECT_EQ(c.Of("shade").size(), 2u);
  EXPECT_TRUE(c.HasText("Temperatuur"));  // the legend came: the picture ran to its end
}

TEST_F(Draw3DTest, LoadedPartOutlineAndBlockOutline) {
  D().SelectieKnopen = true;
  D().TekenDeelOppervl = true;
  D().KeuzePlotVlak = 2;  // x-min in the load numbering
  const double alpha[5] = {0, 0, 0, 1, 1}, beta[5] = {0, 0, 1, 1, 0};
  for (int k = 1; k <= 4; ++k) D().Alfa[k][2] = alpha[k], D().Beta[k][2] = beta[k];
  std::fill(D().TekenenKnopen.begin(), D().TekenenKnopen.end(), false);
  RecordingCanvas c = Draw();
  int red = 0;
  for (const auto& l : c.Of("line")) red += l.pen == kRed && l.penWidth == 2;
  EXPECT_EQ(red, 4);
  EXPECT_EQ(Ellipses(c), 30);  // no node selected: only the axis ticks

  // Only the outer boundary: the block outline, 24 thin black lines.
  D().SelectieKnopen = false;
  D().TekenDeelOppervl = false;
  D().AlleenBuitenOmtrek = true;
  c = Draw();
  int thin = 0;
  for (const auto& l : c.Of("line")) thin += l.pen == 0 && l.penWidth == 1;
  EXPECT_EQ(thin, 24);
}

TEST_F(Draw3DTest, VolumeEntities) {
  D().NCategorien = 2;
  D().TekenenCategorie = {true, true};
  D().NVolumes8Point = 1;
  D().PrismaVorm.resize(1);
  const VectorType cube[9] = {{}, {0, 0, 0}, {0.1, 0, 0}, {0.1, 0.1, 0}, {0, 0.1, 0},
                              {0, 0, 0.1}, {0.1, 0, 0.1}, {0.1, 0.1, 0.1}, {0, 0.1, 0.1}};
  std::copy(std::begin(cube), std::end(cube), D().PrismaVorm[0].begin());
  D().PrismaVormCategorie = {2};
  D().NVolumesCilinder = 1;
  D().CilinderVorm.Coordinaten = {{VectorType{0.05, 0.05, 0}, VectorType{0.05, 0.05, 0.1}}};
  D().CilinderVorm.Straal = {0.02};
  D().CilinderCategorie = {1};
  D().NVolumesLagen = 2;
  D().LagenVorm.Richting = {1, 3};
  D().LagenVorm.LaagsteWaarde = {0.02, 0};
  D().LagenVorm.HoogsteWaarde = {0.05, 0};
  D().LagenVormCategorie = {1, 1};
  D().VolumeEntiteitenTonen = true;
  D().Volume8PuntenGeneren = true;
  const auto thick = [](const RecordingCanvas& c) {
    int n = 0;
    for (const auto& l : c.Of("line")) n += l.penWidth == 2;
    return n;
  };
  // Lines may be clipped away, never added: count at most the edges.
  EXPECT_EQ(thick(Draw()), 12);
  D().AllesTegelijkGenereren = true;
  EXPECT_EQ(thick(Draw()), 12 + 108 + 8);  // cube, cylinder, one layer of direction 1
  D().VolumeEntiteitenTonen = false;
  EXPECT_EQ(thick(Draw()), 0);
  // A volume of a category the model does not have is left out.
  D().VolumeEntiteitenTonen = true;
  D().PrismaVormCategorie = {9};
  EXPECT_EQ(thick(Draw()), 108 + 8);
}

TEST_F(Draw3DTest, FailuresEndThePictureQuietly) {
  M().TemperatureMode = true;
  D().TN3D.clear();  // no results
  RecordingCanvas c;
  EXPECT_NO_THROW(Draw3D(c, 1000, 700, view, M()));
  EXPECT_FALSE(c.calls.empty());
  EXPECT_FALSE(c.HasText("Grafische weergave van temperatuurverdeling"));
  // Categories the colour list does not have: those markers are skipped.
  MakeBlock({0, 0.1, 0.2}, {0, 0.1}, {0, 0.1});
  M().TemperatureMode = false;
  D().CategorieNummer[3] = 0;
  D().CategorieNummer[4] = 200;
  c = Draw();
  EXPECT_EQ(Ellipses(c), 10 + 30);
  EXPECT_EQ(view.NodeScreenPos.X[2], -1);
  // An empty mesh draws the frame and the title block.
  MakeBlock({0}, {0}, {0});
  D().NX = D().NY = D().NZ = 0;
  D().RasterCoordinaten.clear();
  c = Draw();
  EXPECT_TRUE(c.HasText("(aantal roosterpunten: 0)"));
}

TEST_F(Draw3DTest, MarkSquaresOnlyAroundDrawnMarkers) {
  M().TemperatureMode = true;  // markers of the z-min plane only: odd node numbers
  Draw();
  RecordingCanvas c;
  EXPECT_TRUE(DrawNodeMarkSquare(c, view, 1));
  ASSERT_EQ(c.Of("rect").size(), 1u);
  const auto r = c.Of("rect")[0];
  EXPECT_EQ(r.x1, view.NodeScreenPos.X[0] - 4);
  EXPECT_EQ(r.y2, view.NodeScreenPos.Y[0] + 4);
  EXPECT_TRUE(r.brushSolid);
  EXPECT_EQ(r.brush, kBlue);
  RecordingCanvas none;
  EXPECT_FALSE(DrawNodeMarkSquare(none, view, 2));  // no marker: no square in the corner
  EXPECT_FALSE(DrawNodeMarkSquare(none, view, 0));
  EXPECT_FALSE(DrawNodeMarkSquare(none, view, 13));
  EXPECT_TRUE(none.calls.empty());
}

TEST_F(Draw3DTest, CameraWrittenBackOnceAndLockedAfterwards) {
  std::map<int, std::string> edits;
  view.WriteEdit = [&](int e, const std::string& s) { edits[e] = s; };
  Draw();
  EXPECT_EQ(edits.size(), 10u);
  EXPECT_FALSE(view.ViewLocks[kLockWriteEdits]);
  edits.clear();
  view.ViewLocks[kLockAllView] = true;
  view.EyePoint = {1, 2, 3};
  Draw();
  EXPECT_TRUE(edits.empty());
  EXPECT_EQ(view.EyePoint.y, 2);  // the user's camera is kept
}

}  // namespace
}  // namespace kalorvisto::test
