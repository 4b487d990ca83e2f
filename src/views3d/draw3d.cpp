#include "views3d/draw3d.h"

#include <algorithm>
#include <cmath>
#include <compare>
#include <utility>
#include <vector>

#include "model3d/mesh_grid.h"
#include "shell/number_text.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"
#include "views3d/view_maths.h"

namespace kalorvisto {

namespace {

constexpr TColor kBlack = 0;
constexpr TColor kRed = 0x0000FF;
constexpr TColor kBlue = 0xFF0000;
constexpr TColor kSilver = 0xC0C0C0;

// Checked element access: an index outside the array is a DrawFault, never
// a read past it.
template <class V>
decltype(auto) At(V& v, long long i) {
  if (i < 0 || i >= static_cast<long long>(v.size())) throw DrawFault("index outside an array");
  return v[static_cast<std::size_t>(i)];
}

// The pixel of model point p as a line of length zero through the picture's
// line drawing (Drawer::Line3D) has it: the same view transform, pyramid test, projection and rounding,
// the same operations in the same order. Kept inline for the loop over
// every node of a big mesh. False when the point lies outside the viewing
// pyramid or its position is no number (no marker then).
[[gnu::always_inline]] inline bool MarkerPixel(const ViewState3D& v, const VectorType& p, int& px, int& py) {
  double x = v.PerspectiveScale * (v.ViewRowX.x * p.x + v.ViewRowX.y * p.y + v.ViewRowX.z * p.z + v.ViewTranslationX);
  double y = v.PerspectiveScale * (v.ViewRowY.x * p.x + v.ViewRowY.y * p.y + v.ViewRowY.z * p.z + v.ViewTranslationY);
  double z = v.ViewRowZ.x * p.x + v.ViewRowZ.y * p.y + v.ViewRowZ.z * p.z + v.ViewTranslationZ;
  if (std::fabs(x) > 1e50) x = 0;
  if (std::fabs(y) > 1e50) y = 0;
  if (std::fabs(z) > 1e50) z = 0;
  x += v.PanOffsetX;
  y -= v.PanOffsetY;
  if (-z > x || x > z || -z > y || y > z) return false;
  const double u = z != 0 ? x / z : x, w = z != 0 ? y / z : y;
  const Layout3D& l = v.Layout;
  const double fx = l.ViewportHalfWidth * u + l.ViewportCentreX, fy = l.ViewportHalfHeight * w + l.ViewportCentreY;
  if (std::isnan(fx) || std::isnan(fy)) return false;
  const double rx = std::nearbyint(fx), ry = std::nearbyint(fy);
  px = rx > kPixelLimit ? kPixelLimit : rx < -kPixelLimit ? -kPixelLimit : static_cast<int>(rx);
  py = ry > kPixelLimit ? kPixelLimit : ry < -kPixelLimit ? -kPixelLimit : static_cast<int>(ry);
  return true;
}

// One shaded cell face of the temperature picture.
struct TGesorteerdeTriangles {
  double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, x3 = 0, y3 = 0, z3 = 0, x4 = 0, y4 = 0, z4 = 0;
  double AfstOogPt = 0;
  double Temp1 = 0, Temp2 = 0, Temp3 = 0, Temp4 = 0;
  double x1World = 0, y1World = 0, x2World = 0, y2World = 0;
  double DerdeWaarde = 0;
  TColor col1 = 0, col2 = 0, col3 = 0, col4 = 0;
  bool TekenenCategorie = false;
  int VlakNummer = 0;
};

// What the node markers of one picture have painted, pixel by pixel. Markers
// are opaque circles without smoothing, so a circle of the same look (pen
// colour, pen width, diameter) around a pixel where such a circle was the
// last marker painted, with only markers of that look painted since,
// repaints its pixels with what they already hold: it is left out, which
// keeps a dense mesh's cost to the markers that show.
class MarkerCoverage {
 public:
  void Start(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    stamp_.assign(static_cast<std::size_t>(width_) * height_, 0);
    run_ = 0;
    active_ = true;
    pending_ = false;
  }
  bool Active() const { return active_; }
  // True when the circle would change no pixel; otherwise records it as
  // painted (the caller paints it).
  bool Covered(int x, int y, TColor pen, int penWidth, int diameter) {
    const bool inside = x >= 0 && y >= 0 && x < width_ && y < height_;
    const bool sameLook = run_ > 0 && pen == pen_ && penWidth == penWidth_ && diameter == diameter_;
    const std::size_t at = inside ? static_cast<std::size_t>(y) * width_ + x : 0;
    if (inside && sameLook && stamp_[at] == run_) {
      pending_ = true;
      pendingX_ = x;
      pendingY_ = y;
      return true;
    }
    if (!sameLook) {
      NextRun();
      pen_ = pen;
      penWidth_ = penWidth;
      diameter_ = diameter;
    }
    if (inside) stamp_[at] = run_;
    pending_ = false;
    return false;
  }
  // Something else than a marker of the current look was painted: no pixel
  // is known to hold it any more.
  void Broken() {
    if (run_ > 0) NextRun();
    pending_ = false;
  }
  // Ends the markers; when the last one was left out, true with its circle,
  // so the caller paints it and the canvas ends as after painting every one.
  bool Finish(int& x, int& y, TColor& pen, int& penWidth, int& diameter) {
    active_ = false;
    stamp_ = {};
    x = pendingX_;
    y = pendingY_;
    pen = pen_;
    penWidth = penWidth_;
    diameter = diameter_;
    return std::exchange(pending_, false);
  }

 private:
  int width_ = 0, height_ = 0;
  // A run number that no pixel holds. The numbers are one byte, so that
  // the stamps of a large picture stay in cache; after the last one every
  // stamp is cleared and the numbers start again.
  void NextRun() {
    if (run_ == 255) {
      std::fill(stamp_.begin(), stamp_.end(), uint8_t{0});
      run_ = 0;
    }
    ++run_;
  }

  std::vector<uint8_t> stamp_;  // per pixel: the run of the last marker painted there, 0 none
  uint8_t run_ = 0;             // markers of one look painted one after the other
  TColor pen_ = 0;
  int penWidth_ = 0, diameter_ = 0;
  bool active_ = false, pending_ = false;
  int pendingX_ = 0, pendingY_ = 0;
};

class Drawer {
 public:
  Drawer(Canvas3D& c, ViewState3D& v, ProblemModel& m) : c_(c), v_(v), m_(m), d_(m.Data3D) {}

  void Draw(int w, int h) {
    try {
      LayoutPicture(w, h);
      DrawModel(w, h);
      // Also while the picture is dragged: the axes that move then stay
      // under the title block and the legend.
      DrawTitleBlock(w);
      DrawLegendStrip(h);
      LoadPlotIcon();
    } catch (...) {
      // The picture stays as far as it was drawn.
    }
  }

  void Line3D(const VectorType& p1, const VectorType& p2, int node, TColor colour, const std::string& kind,
              bool showValue) {
    const VectorType a = ToView(v_, p1), b = ToView(v_, p2);
    ProjectedLine(a.x, a.y, a.z, b.x, b.y, b.z, node, colour, kind, showValue);
  }

  void ProjectedLine(double x1, double y1, double z1, double x2, double y2, double z2, int node,
                     TColor colour, const std::string& kind, bool showValue);

 private:
  int FontSize(double offset) const { return Rnd(v_.ZoomFactor3D * (v_.AlgemeneFontGrootte + offset)); }
  // Sets the font at `points`, or smaller (down to `least` points) until
  // `text` is no wider than `width` and a line no higher than `height`.
  int FittingFont(const std::string& name, int points, TColor colour, const std::string& text, int width,
                  int height, int least = 6) {
    CanvasFont(c_, name, points, colour, true);
    while (points > least && (c_.TextWidth(text) > width || c_.TextHeight() > height))
      CanvasFont(c_, name, --points, colour, true);
    return points;
  }
  // A line of the legend at its place, or just below the line before it
  // where that one reaches further down.
  void LegendText(int x, int y, const std::string& text) {
    y = std::max(y, legendBottom_);
    CanvasText(c_, x, y, text);
    legendBottom_ = y + c_.TextHeight();
  }
  int Wide(int screen, int printing) const { return v_.Printing ? printing : screen; }

  void LayoutPicture(int w, int h);
  void FitModelToPicture(bool widenEyeAngle);
  void DrawModel(int w, int h);
  void BuildPointList();
  void DrawScene();
  void ShownRange();
  void BuildFaces(std::vector<TGesorteerdeTriangles>& faces);
  void BuildFaceRecord(TGesorteerdeTriangles& f, int a, int b, int cc, int plane, const VectorType& q1,
                       const VectorType& q2, const VectorType& q3, const VectorType& q4, bool visible);
  void DrawFaceList(const std::vector<TGesorteerdeTriangles>& faces, const std::vector<int>& order);
  void FillShadedQuad(const TGesorteerdeTriangles& f);
  void TraceContourQuad(const TGesorteerdeTriangles& f, std::vector<std::array<bool, ContourLevelCount>>& labelled);
  void DrawOuterFaceContours();
  void FaceContours(int face);
  void ContourSegment(int face, double c, int level, const ContourPoint& p1, const ContourPoint& p2, bool label);
  void DrawGridNodesAndLines();
  void DrawNodeMarker(int i, int j, int k, int n, bool setFlag);
  bool PlainMarkersPossible() const;
  void PlainNodeMarker(int n, bool setFlag);
  void MarkNodes();
  void MarkerAt(const VectorType& p, int n, TColor colour, bool transition);
  void PaintMarker(int px, int py, int n, TColor colour, bool transition);
  void DrawGridLines();
  void DrawTemperatureRangeLabels();
  void WriteTemperatureRangeLabels();
  void UpdateTemperatureRange(int row);
  void DrawTitleBlock(int w);
  void DrawLegendStrip(int h);
  void LoadPlotIcon();
  void DrawAxes();
  void DrawAxisAnnotation(int x1, int y1, int x2, int y2, TColor colour, char letter, const std::string& label);
  void DrawArrowHead(int x1, int y1, int x2, int y2);
  void DrawEightPointVolumes();
  void DrawCylinderVolumes();
  void DrawLayerVolumes();
  void DrawModelOutlineBox();
  void Rectangle3D(const VectorType& q1, const VectorType& q2, const VectorType& q3, const VectorType& q4,
                   TColor colour, const char* kind);
  void StoreNodeScreenPos(int node, bool visible, int x, int y);
  TColor NodeColour(int i, int j, int k) const;
  double NodeTemperature(int i, int j, int k) const;
  bool TemperaturePicture() const { return m_.TemperatureMode; }

  Canvas3D& c_;
  ViewState3D& v_;
  ProblemModel& m_;
  TData3D& d_;
  // Node-plane coordinates of the temperature picture, from the first node
  // by summed spacings; [1..NX] (element 0 unused), likewise Y and Z.
  std::vector<double> planeX_, planeY_, planeZ_;
  double faceZMin_ = 0, faceZMax_ = 0, faceYMin_ = 0, faceYMax_ = 0, faceXMin_ = 0, faceXMax_ = 0;
  int width_ = 0, height_ = 0;
  int legendBottom_ = 0;
  MarkerCoverage coverage_;
};

// ---- layout and model -----------------------------------------------------------

void Drawer::LayoutPicture(int w, int h) {
  width_ = w;
  height_ = h;
  BuildNodeAddresses(d_, m_.CalculationMethod);
  LayoutValues(v_.Layout, w, h);
  DefaultUpVector(v_);
  d_.TekenenCategorie.resize(static_cast<std::size_t>(std::max(0, d_.NCategorien)));
  const long long n = static_cast<long long>(std::max(0, d_.NX)) * std::max(0, d_.NY) * std::max(0, d_.NZ);
  d_.Vertices = static_cast<uint32_t>(n);
  v_.NodeScreenPos.X.resize(d_.Vertices, -1);
  v_.NodeScreenPos.Y.resize(d_.Vertices, -1);
  // A tab index outside the stored rows (no tab selected) keeps the row shown.
  if (v_.SelectedTimeTab >= 0 && v_.SelectedTimeTab <= m_.OutputTimeCount)
    v_.Layout.CurrentTimeIndex = v_.SelectedTimeTab;
  CanvasRectangle(c_, v_.Layout.PictureOriginX, v_.Layout.PictureOriginY, w - 4, h - 4);
}

// The model with its axes keeps to the room right of the legend strip and
// below the title band, with room for the axis captions: a default view
// opens the eye angle as far as it needs to, and a pan that is the
// picture's own puts the model in the middle of that room.
void Drawer::FitModelToPicture(bool widenEyeAngle) {
  const Layout3D& l = v_.Layout;
  const double lx = std::fabs(d_.MaxXCoord - d_.MinXCoord), ly = std::fabs(d_.MaxYCoord - d_.MinYCoord),
               lz = std::fabs(d_.MaxZCoord - d_.MinZCoord);
  if (d_.Vertices == 0) return;
  std::vector<VectorType> points;
  for (int c = 0; c < 8; ++c)
    points.push_back({c & 1 ? v_.BoxMaxX : v_.BoxMinX, c & 2 ? v_.BoxMaxY : v_.BoxMinY, c & 4 ? v_.BoxMaxZ : v_.BoxMinZ});
  if (v_.AssenTekenen3D) {
    // The axes run from the lowest corner and are drawn a tenth longer.
    const double cx = v_.BoxMinX > 0 ? v_.BoxMinX : 0, cy = v_.BoxMinY > 0 ? v_.BoxMinY : 0,
                 cz = v_.BoxMinZ > 0 ? v_.BoxMinZ : 0;
    points.push_back({v_.BoxMinX + 1.1 * lx, cy, cz});
    points.push_back({cx, v_.BoxMinY + 1.1 * ly, cz});
    points.push_back({cx, cy, v_.BoxMinZ + 1.1 * lz});
    points.push_back({cx, cy, cz});
  }
  // The captions stand right of and below the axes' ends.
  int captionWidth = 0, captionHeight = 0;
  if (v_.AssenTekenen3D) {
    CanvasFont(c_, "Courier new", FontSize(-2), kBlue, true);
    for (int id : {760, 761, 762}) captionWidth = std::max(captionWidth, c_.TextWidth(LoadTextTableEntry(id)));
    captionWidth += Rnd(0.0075 * l.PictureWidth);
    captionHeight = c_.TextHeight();
  }
  const int margin = 2 + Rnd(0.01 * l.PictureWidth);
  const double left = l.LegendWidth + margin, top = l.ViewportTop + margin;
  double right = l.PictureWidth - 4 - margin - captionWidth, bottom = l.PictureHeight - 4 - margin - captionHeight;
  // A picture too small for the captions beside the model gives them no room.
  if (right - left < 0.5 * (l.PictureWidth - l.LegendWidth)) right = l.PictureWidth - 4 - margin;
  if (bottom - top < 0.5 * (l.PictureHeight - l.ViewportTop)) bottom = l.PictureHeight - 4 - margin;
  PictureFit fit;
  if (!FitPointsToRoom(v_, points, left, top, right, bottom, fit)) return;
  if (widenEyeAngle && fit.scale < 1) {
    v_.EyeAngle = 2 * std::atan(std::tan(v_.EyeAngle / 2) / fit.scale);
    v_.EyeAngleReference = v_.EyeAngle;
    BuildViewTransform(v_);
    if (!FitPointsToRoom(v_, points, left, top, right, bottom, fit)) return;
  }
  if (v_.PanAtHome) {
    v_.PanOffsetX = fit.panX;
    v_.PanOffsetY = fit.panY;
  }
}

void Drawer::BuildPointList() {
  d_.Points.resize(d_.Vertices + 1);
  d_.RasterCoordinaten.resize(d_.NX);
  for (auto& plane : d_.RasterCoordinaten) {
    plane.resize(d_.NY);
    for (auto& row : plane) row.resize(d_.NZ);
  }
  uint32_t n = 1;
  for (int i = 0; i < d_.NX; ++i)
    for (int j = 0; j < d_.NY; ++j)
      for (int k = 0; k < d_.NZ; ++k) d_.Points[n++] = d_.RasterCoordinaten[i][j][k];
}

void Drawer::DrawModel(int, int) {
  BuildPointList();
  if (!v_.ViewLocks[kLockAllView]) {
    DefaultViewPoint(v_, d_.Points, static_cast<int>(d_.Vertices));
    DefaultEyePointAndAngle(v_);
  }
  BuildViewTransform(v_);
  if (!v_.ViewLocks[kLockAllView] || v_.PanAtHome) FitModelToPicture(!v_.ViewLocks[kLockAllView]);
  WriteViewToEdits(v_);
  DrawAxes();
  if (v_.DragInProgress) return;
  DrawScene();
  if (d_.VolumeEntiteitenTonen) {
    const bool all = d_.AllesTegelijkGenereren;
    if (d_.NVolumes8Point > 0 && (d_.Volume8PuntenGeneren || all)) DrawEightPointVolumes();
    if (d_.NVolumesCilinder > 0 && (d_.CilinderGeneren || all)) DrawCylinderVolumes();
    if (d_.NVolumesLagen > 0 && (d_.LagenGeneren || all)) DrawLayerVolumes();
  }
}

// ---- projected lines ----------------------------------------------------------

void Drawer::StoreNodeScreenPos(int node, bool visible, int x, int y) {
  if (node < 1 || node > static_cast<int>(v_.NodeScreenPos.X.size()) ||
      node > static_cast<int>(v_.NodeScreenPos.Y.size()))
    return;
  v_.NodeScreenPos.X[node - 1] = visible ? x : -1;
  v_.NodeScreenPos.Y[node - 1] = visible ? y : -1;
}

void Drawer::ProjectedLine(double x1, double y1, double z1, double x2, double y2, double z2, int node,
                           TColor colour, const std::string& kind, bool showValue) {
  for (double* p : {&x1, &y1, &z1, &x2, &y2, &z2})
    if (std::fabs(*p) > 1e50) *p = 0;
  x1 += v_.PanOffsetX;
  x2 += v_.PanOffsetX;
  y1 -= v_.PanOffsetY;
  y2 -= v_.PanOffsetY;
  const char first = kind.empty() ? '\0' : kind[0];
  const bool axis = first == 'X' || first == 'Y' || first == 'Z';
  if (!axis && !ClipToPyramid(x1, y1, z1, x2, y2, z2)) return;
  double u1, w1, u2, w2;
  Project(x1, y1, z1, u1, w1);
  Project(x2, y2, z2, u2, w2);
  int px1, py1, px2, py2;
  ViewportToPixel(v_.Layout, u1, w1, px1, py1);
  ViewportToPixel(v_.Layout, u2, w2, px2, py2);
  if (axis) {
    if (!v_.AssenTekenen3D) return;
    const int id = first == 'X' ? 760 : (first == 'Y' ? 761 : 762);
    DrawAxisAnnotation(px1, py1, px2, py2, colour, first, LoadTextTableEntry(id));
    return;
  }
  switch (first) {
    case 'L':
      CanvasPen(c_, kSilver, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
      CanvasLine(c_, px1, py1, px2, py2);
      break;
    case 'v':
      CanvasPen(c_, colour, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
      CanvasLine(c_, px1, py1, px2, py2);
      break;
    case 'V':
    case 'D':
      CanvasPen(c_, colour, kPenStyleSolid, kPenModeCopy, Wide(2, 5));
      CanvasLine(c_, px1, py1, px2, py2);
      break;
    case 'C':
      CanvasPen(c_, colour, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
      CanvasLine(c_, px1, py1, px2, py2);
      if (showValue) {
        CanvasFont(c_, "Times New Roman", FontSize(-4), kBlue, true);
        v_.ScratchText = FormatNumber(v_.ContourLabelValue, 8, 8, 2);
        CanvasText(c_, px1, py1, v_.ScratchText);
      }
      break;
    case 'K':
      PaintMarker(px1, py1, node, colour, kind.size() > 1 && kind[1] == 'R');
      break;
    default:
      break;
  }
}

// A node marker at its pixel: the circle (unless markers are off or the
// node's category is hidden), its recorded screen position and its number.
void Drawer::PaintMarker(int px, int py, int n, TColor colour, bool transition) {
  if (!At(d_.TekenenKnopen, n - 1)) return;
  const int cat = At(d_.CategorieNummer, n);
  const bool shown = At(d_.TekenenCategorie, cat - 1);
  if (d_.KnoopnummersIndicatie && shown) {
    TColor pen = TemperaturePicture() ? kBlack : At(d_.CategorieKleuren, cat - 1);
    int diameter = d_.DiameterKnopen;
    int width = 3;
    if (v_.Printing) {
      diameter = 10 * d_.DiameterKnopen;
      width = 10;
    }
    if (transition) {
      pen = colour;
      width = 3;
      diameter *= 3;
    }
    if (!coverage_.Active() || !coverage_.Covered(px, py, pen, width, diameter)) {
      CanvasPen(c_, pen, kPenStyleSolid, kPenModeCopy, width);
      CanvasCircle(c_, px, py, diameter);
    }
    StoreNodeScreenPos(n, true, px, py);
  }
  if (d_.KnoopnummersPlotten && shown) {
    if (coverage_.Active()) coverage_.Broken();
    CanvasFont(c_, "Times New Roman", FontSize(-4), kBlue, true);
    v_.ScratchText = std::to_string(n);
    CanvasText(c_, px, py, v_.ScratchText);
  }
}

// The marker of the node at model point p, at its pixel (MarkerPixel).
void Drawer::MarkerAt(const VectorType& p, int n, TColor colour, bool transition) {
  int px, py;
  if (MarkerPixel(v_, p, px, py)) PaintMarker(px, py, n, colour, transition);
}

// ---- scene -----------------------------------------------------------------------

double Drawer::NodeTemperature(int i, int j, int k) const {
  const uint32_t n = At(At(At(d_.Adres, i), j), k);
  return At(At(d_.TN3D, v_.Layout.CurrentTimeIndex), n);
}

TColor Drawer::NodeColour(int i, int j, int k) const {
  const double t = NodeTemperature(i, j, k);
  return SpectrumColourValue((t - v_.TemperatureRangeMin) / (v_.TemperatureRangeMax - v_.TemperatureRangeMin));
}

void Drawer::ShownRange() {
  d_.MinICd = d_.MinJCd = d_.MinKCd = 1;
  d_.MaxICd = d_.NX;
  d_.MaxJCd = d_.NY;
  d_.MaxKCd = d_.NZ;
  if (d_.KeuzePlotVlak < 0 || d_.SelectieKnopen || d_.VlakBuitenOmtrek) return;
  switch (d_.KeuzePlotVlak) {
    case 0:
      SlabRange(planeX_, d_.NX, d_.MinXPlotVlak, d_.MaxXPlotVlak, d_.MaxXCoord, d_.MinICd, d_.MaxICd);
      break;
    case 1:
      SlabRange(planeY_, d_.NY, d_.MinYPlotVlak, d_.MaxYPlotVlak, d_.MaxYCoord, d_.MinJCd, d_.MaxJCd);
      break;
    case 2:
      SlabRange(planeZ_, d_.NZ, d_.MinZPlotVlak, d_.MaxZPlotVlak, d_.MaxZCoord, d_.MinKCd, d_.MaxKCd);
      break;
    default:
      break;
  }
}

void Drawer::DrawScene() {
  // Plane coordinates by summed spacings, as the faces and contours place them.
  planeX_.assign(d_.NX + 1, 0.0);
  planeY_.assign(d_.NY + 1, 0.0);
  planeZ_.assign(d_.NZ + 1, 0.0);
  double dx, dy, dz;
  for (int i = 1; i < d_.NX; ++i) {
    NodeGridSteps(d_, i - 1, 0, 0, dx, dy, dz);
    planeX_[i + 1] = planeX_[i] + dx;
  }
  for (int j = 1; j < d_.NY; ++j) {
    NodeGridSteps(d_, 0, j - 1, 0, dx, dy, dz);
    planeY_[j + 1] = planeY_[j] + dy;
  }
  for (int k = 1; k < d_.NZ; ++k) {
    NodeGridSteps(d_, 0, 0, k - 1, dx, dy, dz);
    planeZ_[k + 1] = planeZ_[k] + dz;
  }

  if (TemperaturePicture()) {
    DrawTemperatureRangeLabels();
    d_.Adres.resize(d_.NX + 1);
    for (auto& plane : d_.Adres) {
      plane.resize(d_.NY + 1);
      for (auto& row : plane) row.resize(d_.NZ + 1);
    }
    uint32_t n = 1;
    for (int i = 1; i <= d_.NX; ++i)
      for (int j = 1; j <= d_.NY; ++j)
        for (int k = 1; k <= d_.NZ; ++k) d_.Adres[i][j][k] = n++;
  }
  ShownRange();
  if (!TemperaturePicture()) {
    DrawGridNodesAndLines();
  } else {
    std::vector<TGesorteerdeTriangles> faces;
    BuildFaces(faces);
    v_.FaceCount = static_cast<int>(faces.size()) - 1;
    // Far to near: the sort key is a total order on the distance, so the
    // sort cannot fail part-way.
    std::vector<int> order(v_.FaceCount);
    for (int i = 0; i < v_.FaceCount; ++i) order[i] = i + 1;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
      return std::strong_order(faces[a].AfstOogPt, faces[b].AfstOogPt) < 0;
    });
    DrawFaceList(faces, order);
    if (d_.ContourLijnenTonen) DrawOuterFaceContours();
    DrawGridNodesAndLines();
  }
  if (d_.Rasterlijnen) DrawGridLines();
}

void Drawer::BuildFaces(std::vector<TGesorteerdeTriangles>& faces) {
  const int a = std::max(0, d_.MaxICd - d_.MinICd), b = std::max(0, d_.MaxJCd - d_.MinJCd),
            cc = std::max(0, d_.MaxKCd - d_.MinKCd);
  faces.clear();
  faces.reserve(1 + 2 * (static_cast<std::size_t>(a) * b + static_cast<std::size_t>(b) * cc +
                         static_cast<std::size_t>(a) * cc));
  faces.emplace_back();  // record 0 stays empty
  // A slab beyond the last plane shows nothing: no side, and no plane
  // position past the mesh is read.
  if (d_.MinICd > d_.MaxICd || d_.MinJCd > d_.MaxJCd || d_.MinKCd > d_.MaxKCd) return;
  faceZMin_ = At(planeZ_, d_.MinKCd);
  faceZMax_ = At(planeZ_, d_.MaxKCd);
  faceYMin_ = At(planeY_, d_.MinJCd);
  faceYMax_ = At(planeY_, d_.MaxJCd);
  faceXMin_ = At(planeX_, d_.MinICd);
  faceXMax_ = At(planeX_, d_.MaxICd);

  const auto pos = [&](int i, int j, int k) {
    return VectorType{At(planeX_, i), At(planeY_, j), At(planeZ_, k)};
  };
  const auto built = [&](int code) {
    return !d_.VlakBuitenOmtrek || d_.VlakNrContourlijnen == code || d_.VlakNrContourlijnen == 6;
  };
  const bool uniform = v_.TemperatureRangeMax - v_.TemperatureRangeMin == 0;
  // One cell face with corners N1..N4 given as (i, j, k) triples.
  const auto face = [&](int plane, const std::array<int, 3>& n1, const std::array<int, 3>& n2,
                        const std::array<int, 3>& n3, const std::array<int, 3>& n4) {
    if (uniform) return;
    TGesorteerdeTriangles f;
    const uint32_t first = At(At(At(d_.Adres, n1[0]), n1[1]), n1[2]);
    const bool visible = At(d_.TekenenCategorie, static_cast<long long>(At(d_.CategorieNummer, first)) - 1);
    f.col1 = NodeColour(n1[0], n1[1], n1[2]);
    f.col2 = NodeColour(n2[0], n2[1], n2[2]);
    f.col3 = NodeColour(n3[0], n3[1], n3[2]);
    f.col4 = NodeColour(n4[0], n4[1], n4[2]);
    BuildFaceRecord(f, n3[0], n3[1], n3[2], plane, pos(n1[0], n1[1], n1[2]), pos(n2[0], n2[1], n2[2]),
                    pos(n3[0], n3[1], n3[2]), pos(n4[0], n4[1], n4[2]), visible);
    faces.push_back(f);
  };
  // z sides
  for (int side : {1, 0}) {
    if (!built(side) || (side == 0 && !(d_.MaxKCd > d_.MinKCd))) continue;
    const int l = side == 1 ? d_.MaxKCd : d_.MinKCd;
    for (int i = d_.MinICd + 1; i <= d_.MaxICd; ++i)
      for (int j = d_.MinJCd + 1; j <= d_.MaxJCd; ++j)
        face(side, {i, j, l}, {i, j - 1, l}, {i - 1, j - 1, l}, {i - 1, j, l});
  }
  // x sides
  for (int side : {5, 4}) {
    if (!built(side) || (side == 4 && !(d_.MaxICd > d_.MinICd))) continue;
    const int l = side == 5 ? d_.MaxICd : d_.MinICd;
    for (int j = d_.MinJCd + 1; j <= d_.MaxJCd; ++j)
      for (int k = d_.MinKCd + 1; k <= d_.MaxKCd; ++k)
        face(side, {l, j, k}, {l, j - 1, k}, {l, j - 1, k - 1}, {l, j, k - 1});
  }
  // y sides
  for (int side : {3, 2}) {
    if (!built(side) || (side == 2 && !(d_.MaxJCd > d_.MinJCd))) continue;
    const int l = side == 3 ? d_.MaxJCd : d_.MinJCd;
    for (int i = d_.MinICd + 1; i <= d_.MaxICd; ++i)
      for (int k = d_.MinKCd + 1; k <= d_.MaxKCd; ++k)
        face(side, {i, l, k}, {i - 1, l, k}, {i - 1, l, k - 1}, {i, l, k - 1});
  }
}

void Drawer::BuildFaceRecord(TGesorteerdeTriangles& f, int a, int b, int cc, int plane, const VectorType& q1,
                             const VectorType& q2, const VectorType& q3, const VectorType& q4, bool visible) {
  const TColor col[4] = {f.col1, f.col2, f.col3, f.col4};
  try {
    const VectorType p1 = ToView(v_, q1), p2 = ToView(v_, q2), p3 = ToView(v_, q3), p4 = ToView(v_, q4);
    f.x1 = p1.x, f.y1 = p1.y, f.z1 = p1.z;
    f.x2 = p2.x, f.y2 = p2.y, f.z2 = p2.z;
    f.x3 = p3.x, f.y3 = p3.y, f.z3 = p3.z;
    f.x4 = p4.x, f.y4 = p4.y, f.z4 = p4.z;
    if (d_.ContourLijnenTonen) {
      f.VlakNummer = plane;
      const auto t = [&](int i, int j, int k) { return NodeTemperature(i, j, k); };
      if (plane <= 1) {
        f.Temp1 = t(a, b, cc), f.Temp2 = t(a, b + 1, cc), f.Temp3 = t(a + 1, b, cc), f.Temp4 = t(a + 1, b + 1, cc);
        f.x1World = q4.x, f.y1World = q2.y, f.x2World = q1.x, f.y2World = q1.y, f.DerdeWaarde = q1.z;
      } else if (plane <= 3) {
        f.Temp1 = t(a, b, cc), f.Temp2 = t(a, b, cc + 1), f.Temp3 = t(a + 1, b, cc), f.Temp4 = t(a + 1, b, cc + 1);
        f.x1World = q2.x, f.y1World = q4.z, f.x2World = q1.x, f.y2World = q1.z, f.DerdeWaarde = q1.y;
      } else {
        f.Temp1 = t(a, b, cc), f.Temp2 = t(a, b, cc + 1), f.Temp3 = t(a, b + 1, cc), f.Temp4 = t(a, b + 1, cc + 1);
        f.x1World = q2.y, f.y1World = q4.z, f.x2World = q1.y, f.y2World = q1.z, f.DerdeWaarde = q1.x;
      }
    }
    const double cx = (q1.x + q2.x + q3.x + q4.x) * 0.25 - v_.EyePoint.x;
    const double cy = (q1.y + q2.y + q3.y + q4.y) * 0.25 - v_.EyePoint.y;
    const double cz = (q1.z + q2.z + q3.z + q4.z) * 0.25 - v_.EyePoint.z;
    f.AfstOogPt = std::sqrt(cx * cx + cy * cy + cz * cz);
    f.TekenenCategorie = visible;
  } catch (...) {
    // An incomplete record stays cleared and is not drawn.
    f = TGesorteerdeTriangles{};
    f.col1 = col[0], f.col2 = col[1], f.col3 = col[2], f.col4 = col[3];
  }
}

void Drawer::DrawFaceList(const std::vector<TGesorteerdeTriangles>& faces, const std::vector<int>& order) {
  std::vector<std::array<bool, ContourLevelCount>> labelled;
  if (d_.ContourLijnenTonen) {
    labelled.assign(6, {});
    FillContourLevels(v_.TemperatureRangeMin, v_.TemperatureRangeMax, v_.ContourLevels);
  }
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    const TGesorteerdeTriangles& f = faces[*it];
    if (!f.TekenenCategorie) continue;
    FillShadedQuad(f);
    if (d_.ContourLijnenTonen) TraceContourQuad(f, labelled);
  }
}

void Drawer::FillShadedQuad(const TGesorteerdeTriangles& f) {
  ShadedVertex corner[4];
  const double xs[4] = {f.x1, f.x2, f.x3, f.x4}, ys[4] = {f.y1, f.y2, f.y3, f.y4}, zs[4] = {f.z1, f.z2, f.z3, f.z4};
  const TColor cols[4] = {f.col1, f.col2, f.col3, f.col4};
  for (int k = 0; k < 4; ++k) {
    double u, w;
    Project(xs[k] + v_.PanOffsetX, ys[k] - v_.PanOffsetY, zs[k], u, w);
    ViewportToPixel(v_.Layout, u, w, corner[k].x, corner[k].y);
    corner[k].colour = cols[k];
  }
  const ShadedVertex tri[6] = {corner[0], corner[1], corner[2], corner[0], corner[3], corner[2]};
  c_.ShadedTriangles(tri);
}

// ---- contour lines -------------------------------------------------------------

void Drawer::ContourSegment(int face, double c, int level, const ContourPoint& p1, const ContourPoint& p2,
                            bool label) {
  const auto point = [&](const ContourPoint& p) {
    if (face <= 1) return VectorType{p.u, p.v, c};
    if (face <= 3) return VectorType{p.u, c, p.v};
    return VectorType{c, p.u, p.v};
  };
  if (label) v_.ContourLabelValue = At(v_.ContourLevels, level);
  Line3D(point(p1), point(p2), 1, kBlack, "C", label);
}

void Drawer::TraceContourQuad(const TGesorteerdeTriangles& f,
                              std::vector<std::array<bool, ContourLevelCount>>& labelled) {
  // Corners 1..4 at offsets (0,0), (1,0), (1,1), (0,1) of T[a][b] at (U[a], V[b]).
  const std::array<double, 5> t{0, f.Temp1, f.Temp3, f.Temp4, f.Temp2};
  const std::array<double, 5> u{0, f.x1World, f.x2World, f.x2World, f.x1World};
  const std::array<double, 5> w{0, f.y1World, f.y1World, f.y2World, f.y2World};
  const int face = std::clamp(f.VlakNummer, 0, 5);
  TraceContourCell(t, u, w, v_.ContourLevels, [&](int k, const ContourPoint& p1, const ContourPoint& p2) {
    bool label = false;
    if (d_.WaardenContLijnTonen && k < ContourLevelCount && !labelled[face][k]) {
      label = true;
      labelled[face][k] = true;
    }
    ContourSegment(face, f.DerdeWaarde, k, p1, p2, label);
  });
}

void Drawer::DrawOuterFaceContours() {
  if (!d_.VlakBuitenOmtrek) return;
  const int chosen = d_.VlakNrContourlijnen;
  if (chosen >= 0 && chosen <= 5) {
    FaceContours(chosen);
  } else if (chosen == 6) {
    struct Restore {
      int& field;
      ~Restore() { field = 6; }
    } restore{d_.VlakNrContourlijnen};
    for (int face = 0; face <= 5; ++face) {
      d_.VlakNrContourlijnen = face;
      FaceContours(face);
    }
  }
}

void Drawer::FaceContours(int face) {
  // The traced node layer and the two in-plane axes of the face.
  int na, nb;
  double c;
  std::function<std::array<int, 3>(int, int)> node;
  if (face <= 1) {
    const int k = face == 0 ? d_.MinKCd : d_.MaxKCd;
    c = face == 0 ? faceZMin_ : faceZMax_;
    na = d_.NX, nb = d_.NY;
    node = [k](int a, int b) { return std::array<int, 3>{a, b, k}; };
  } else if (face <= 3) {
    const int j = face == 2 ? d_.MinJCd : d_.MaxJCd;
    c = face == 2 ? faceYMin_ : faceYMax_;
    na = d_.NX, nb = d_.NZ;
    node = [j](int a, int b) { return std::array<int, 3>{a, j, b}; };
  } else {
    const int i = face == 4 ? d_.MinICd : d_.MaxICd;
    c = face == 4 ? faceXMin_ : faceXMax_;
    na = d_.NY, nb = d_.NZ;
    node = [i](int a, int b) { return std::array<int, 3>{i, a, b}; };
  }
  if (na < 1 || nb < 1) return;
  std::vector<std::vector<double>> grid(na, std::vector<double>(nb));
  std::vector<double> gu(na), gv(nb);
  const auto along = [&](int axisOfFace) -> double& {
    // First axis: x on z and y faces, y on x faces; second: y on z faces, z otherwise.
    if (axisOfFace == 0) return face <= 3 ? d_.DeltaX : d_.DeltaY;
    return face <= 1 ? d_.DeltaY : d_.DeltaZ;
  };
  double ru = 0;
  for (int a = 1; a <= na; ++a) {
    gu[a - 1] = ru;
    double rv = 0;
    for (int b = 1; b <= nb; ++b) {
      gv[b - 1] = rv;
      const auto n = node(a, b);
      NodeGridSteps(d_, n[0] - 1, n[1] - 1, n[2] - 1, d_.DeltaX, d_.DeltaY, d_.DeltaZ);
      grid[a - 1][b - 1] = NodeTemperature(n[0], n[1], n[2]);
      rv += along(1);
    }
    ru += along(0);
  }
  FillContourLevels(v_.TemperatureRangeMin, v_.TemperatureRangeMax, v_.ContourLevels);
  // Each level carries its value once per face, not in the first two
  // columns and rows, and not when its lower neighbour was labelled.
  std::array<bool, ContourLevelCount> written{};
  for (int b = nb - 2; b >= 0; --b)
    for (int a = 0; a <= na - 2; ++a) {
      const std::array<double, 5> t{0, grid[a][b], grid[a + 1][b], grid[a + 1][b + 1], grid[a][b + 1]};
      const std::array<double, 5> u{0, gu[a], gu[a + 1], gu[a + 1], gu[a]};
      const std::array<double, 5> w{0, gv[b], gv[b], gv[b + 1], gv[b + 1]};
      TraceContourCell(t, u, w, v_.ContourLevels, [&](int k, const ContourPoint& p1, const ContourPoint& p2) {
        bool label = false;
        if (d_.WaardenContLijnTonen && k < ContourLevelCount && !written[k] && (k == 0 || !written[k - 1]) &&
            a > 1 && b > 1) {
          label = true;
          written[k] = true;
        }
        ContourSegment(face, c, k, p1, p2, label);
      });
    }
}

// ---- nodes and grid lines ---------------------------------------------------------

void Drawer::DrawNodeMarker(int i, int j, int k, int n, bool setFlag) {
  try {
    const bool transition =
        m_.CalculationMethod == 1 && d_.OvergangSymbolenTonen &&
        (At(At(At(d_.RandKnoopXr, i - 1), j - 1), k - 1) || At(At(At(d_.RandKnoopYr, i - 1), j - 1), k - 1) ||
         At(At(At(d_.RandKnoopZr, i - 1), j - 1), k - 1));
    if (setFlag) At(d_.TekenenKnopen, n - 1) = true;
    const TColor colour = At(d_.CategorieKleuren, static_cast<long long>(At(d_.CategorieNummer, n)) - 1);
    MarkerAt(At(d_.Points, n), n, colour, transition);
  } catch (...) {
    // This node gets no marker; the others go on.
  }
}

// True when every node's marker is a plain one whose look follows from its
// category alone and whose look-ups cannot fail: no transition symbols and
// no node numbers, the per-node arrays as long as the mesh, every node's
// category one the colour and visibility lists hold. Then PlainNodeMarker
// draws exactly what DrawNodeMarker does, without its checks per node.
bool Drawer::PlainMarkersPossible() const {
  if (m_.CalculationMethod == 1 && d_.OvergangSymbolenTonen) return false;
  if (d_.KnoopnummersPlotten) return false;
  const std::size_t n = d_.Vertices;
  if (d_.TekenenKnopen.size() < n || d_.CategorieNummer.size() < n + 1 || d_.Points.size() < n + 1) return false;
  if (v_.NodeScreenPos.X.size() < n || v_.NodeScreenPos.Y.size() < n) return false;
  const std::size_t categories = std::min(d_.TekenenCategorie.size(), d_.CategorieKleuren.size());
  const uint8_t* cat = d_.CategorieNummer.data();
  uint8_t lo = 255, hi = 0;
  for (std::size_t p = 1; p <= n; ++p) {
    lo = std::min(lo, cat[p]);
    hi = std::max(hi, cat[p]);
  }
  return n == 0 || (lo >= 1 && hi <= categories);
}

// The marker of node n as DrawNodeMarker draws it when PlainMarkersPossible
// holds: the same pixel (MarkerPixel), the same circle and the same
// recorded position, without the checks per node.
void Drawer::PlainNodeMarker(int n, bool setFlag) {
  if (setFlag) d_.TekenenKnopen[n - 1] = true;
  else if (!d_.TekenenKnopen[n - 1]) return;
  int px, py;
  if (!MarkerPixel(v_, d_.Points[n], px, py)) return;
  const int cat = d_.CategorieNummer[n];
  if (!d_.KnoopnummersIndicatie || !d_.TekenenCategorie[cat - 1]) return;
  const TColor pen = TemperaturePicture() ? kBlack : d_.CategorieKleuren[cat - 1];
  const int diameter = v_.Printing ? 10 * d_.DiameterKnopen : d_.DiameterKnopen;
  const int width = v_.Printing ? 10 : 3;
  if (!coverage_.Active() || !coverage_.Covered(px, py, pen, width, diameter)) {
    CanvasPen(c_, pen, kPenStyleSolid, kPenModeCopy, width);
    CanvasCircle(c_, px, py, diameter);
  }
  v_.NodeScreenPos.X[n - 1] = px;
  v_.NodeScreenPos.Y[n - 1] = py;
}

// The markers of step 3, in node-number order, each circle that would change
// no pixel left out.
void Drawer::MarkNodes() {
  const int nx = d_.NX, ny = d_.NY, nz = d_.NZ;
  coverage_.Start(width_, height_);
  struct EndCoverage {
    Drawer& drawer;
    ~EndCoverage() {
      int x, y, width, diameter;
      TColor pen;
      if (!drawer.coverage_.Finish(x, y, pen, width, diameter)) return;
      try {
        CanvasPen(drawer.c_, pen, kPenStyleSolid, kPenModeCopy, width);
        CanvasCircle(drawer.c_, x, y, diameter);
      } catch (...) {
      }
    }
  } end{*this};
  const bool plain = PlainMarkersPossible();
  const auto marker = [&](int i, int j, int k, int n, bool setFlag) {
    if (plain) PlainNodeMarker(n, setFlag);
    else DrawNodeMarker(i, j, k, n, setFlag);
  };
  if (d_.SelectieKnopen) {
    int n = 1;
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j)
        for (int k = 1; k <= nz; ++k, ++n)
          if (d_.TekenenKnopen[n - 1]) marker(i, j, k, n, false);
  } else if (d_.KeuzePlotVlak >= 0 && d_.KeuzePlotVlak <= 2) {
    std::fill(d_.TekenenKnopen.begin(), d_.TekenenKnopen.end(), false);
    int n = 1;
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j)
        for (int k = 1; k <= nz; ++k, ++n) {
          const bool in = d_.KeuzePlotVlak == 0   ? (i >= d_.MinICd && i <= d_.MaxICd)
                          : d_.KeuzePlotVlak == 1 ? (j >= d_.MinJCd && j <= d_.MaxJCd)
                                                  : (k >= d_.MinKCd && k <= d_.MaxKCd);
          if (in) marker(i, j, k, n, true);
        }
  } else {
    const bool onePlane = d_.AlleenBuitenOmtrek || TemperaturePicture();
    const int plane = d_.WelkVlakKnopenZichtbaar;
    int n = 1;
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j)
        for (int k = 1; k <= nz; ++k, ++n) {
          bool mark = true;
          if (onePlane) {
            switch (plane) {
              case 0: mark = k == 1; break;
              case 1: mark = k == nz; break;
              case 2: mark = j == 1; break;
              case 3: mark = j == ny; break;
              case 4: mark = i == 1; break;
              case 5: mark = i == nx; break;
              case 6: mark = i == 1 || i == nx || j == 1 || j == ny || k == 1 || k == nz; break;
              default: mark = false; break;
            }
          }
          if (mark) marker(i, j, k, n, true);
        }
  }
}

void Drawer::DrawGridNodesAndLines() {
  try {
    if (d_.AlleenBuitenOmtrek || !d_.KnoopnummersIndicatie) DrawModelOutlineBox();
    std::fill(v_.NodeScreenPos.X.begin(), v_.NodeScreenPos.X.end(), -1);
    std::fill(v_.NodeScreenPos.Y.begin(), v_.NodeScreenPos.Y.end(), -1);
    // The flags follow the mesh (added nodes unflagged), so no marker is
    // lost to a flag list of an older mesh.
    d_.TekenenKnopen.resize(d_.Vertices, false);
    MarkNodes();
    if (d_.SelectieKnopen && d_.TekenDeelOppervl && d_.KeuzePlotVlak >= 0 && d_.KeuzePlotVlak <= 5) {
      const int f = d_.KeuzePlotVlak;
      const auto lerp = [](double lo, double hi, double t) { return lo + t * (hi - lo); };
      VectorType q[5];
      for (int c = 1; c <= 4; ++c) {
        const double al = d_.Alfa[c][f], be = d_.Beta[c][f];
        switch (f) {
          case 0:
          case 1:
            q[c] = {lerp(v_.BoxMinX, v_.BoxMaxX, al), lerp(v_.BoxMinY, v_.BoxMaxY, be), f == 0 ? v_.BoxMinZ : v_.BoxMaxZ};
            break;
          case 2:
          case 3:
            q[c] = {f == 2 ? v_.BoxMinX : v_.BoxMaxX, lerp(v_.BoxMinY, v_.BoxMaxY, al), lerp(v_.BoxMinZ, v_.BoxMaxZ, be)};
            break;
          default:
            q[c] = {lerp(v_.BoxMinX, v_.BoxMaxX, al), f == 4 ? v_.BoxMinY : v_.BoxMaxY, lerp(v_.BoxMinZ, v_.BoxMaxZ, be)};
            break;
        }
      }
      Line3D(q[1], q[2], 1, kRed, "D", false);
      Line3D(q[2], q[3], 1, kRed, "D", false);
      Line3D(q[3], q[4], 1, kRed, "D", false);
      Line3D(q[4], q[1], 1, kRed, "D", false);
    }
  } catch (...) {
    // What was drawn stays; the scene goes on with the grid lines.
  }
}

void Drawer::DrawGridLines() {
  const auto& rc = d_.RasterCoordinaten;
  for (int i = 1; i <= d_.NX - 1; ++i)
    for (int j = 1; j <= d_.NY; ++j)
      for (int k = 1; k <= d_.NZ; ++k) Line3D(rc[i - 1][j - 1][k - 1], rc[i][j - 1][k - 1], 1, 0, "L", true);
  for (int i = 1; i <= d_.NX; ++i)
    for (int j = 1; j <= d_.NY - 1; ++j)
      for (int k = 1; k <= d_.NZ; ++k) Line3D(rc[i - 1][j - 1][k - 1], rc[i - 1][j][k - 1], 1, 0, "L", true);
  for (int i = 1; i <= d_.NX; ++i)
    for (int j = 1; j <= d_.NY; ++j)
      for (int k = 1; k <= d_.NZ - 1; ++k) Line3D(rc[i - 1][j - 1][k - 1], rc[i - 1][j - 1][k], 1, 0, "L", true);
}

// ---- title block, legend, temperature range -----------------------------------------

void Drawer::UpdateTemperatureRange(int row) {
  const auto& values = At(d_.TN3D, row);
  const long long n = static_cast<long long>(d_.NX) * d_.NY * d_.NZ;
  for (long long p = 1; p <= n; ++p) {
    const double t = At(values, p);
    if (t > v_.TemperatureRangeMax) v_.TemperatureRangeMax = t;
    if (v_.TemperatureRangeMin > t) v_.TemperatureRangeMin = t;
  }
}

void Drawer::DrawTemperatureRangeLabels() {
  v_.TemperatureRangeMax = -1e20;
  v_.TemperatureRangeMin = 1e20;
  if (d_.OverallesSchalen) {
    for (int r = 0; r <= m_.OutputTimeCount; ++r) UpdateTemperatureRange(r);
  } else {
    UpdateTemperatureRange(v_.Layout.CurrentTimeIndex);
  }
}

// The two range labels in the title band, written by the title block over
// its white band (the range itself comes first, for the colours of the
// scene).
void Drawer::WriteTemperatureRangeLabels() {
  const Layout3D& l = v_.Layout;
  const int x = Rnd(0.55 * l.PictureWidth), d = Rnd(0.0175 * l.PictureHeight), y = Rnd(0.1 * l.ViewportTop);
  const int size = Rnd(v_.ZoomFactor3D * (v_.AlgemeneFontGrootte - 3)) - 1;
  // Four lines a step d apart, up to the separator of the file name: a
  // small picture takes a smaller font rather than write them over each
  // other.
  const std::string low = LoadTextTableEntry(845), high = LoadTextTableEntry(846);
  const std::string lowValue = FormatNumber(v_.TemperatureRangeMin, 8, 8, 2) + " °C",
                    highValue = FormatNumber(v_.TemperatureRangeMax, 8, 8, 2) + " °C";
  const int room = l.PictureOriginX + Rnd(0.8 * (l.ViewportRight - l.ViewportLeft)) - 2 - x;
  std::string widest = low;
  for (const std::string* t : {&high, &lowValue, &highValue})
    if (t->size() > widest.size()) widest = *t;
  const int points = FittingFont("Courier new", size, SpectrumColourValue(0), widest, room, d, 4);
  CanvasText(c_, x, y, low);
  CanvasText(c_, x, y + d, lowValue);
  CanvasFont(c_, "Courier new", points, SpectrumColourValue(1), true);
  CanvasText(c_, x, y + 2 * d, high);
  CanvasText(c_, x, y + 3 * d, highValue);
}

void Drawer::DrawTitleBlock(int w) {
  const Layout3D& l = v_.Layout;
  const int b = l.ViewportTop, ox = l.PictureOriginX, oy = l.PictureOriginY;
  const int viewWidth = l.ViewportRight - l.ViewportLeft;
  CanvasPen(c_, kRed, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
  // Filled white, like the legend strip: no part of the model shows in it.
  CanvasBrush(c_, kBrushSolid, 0xFFFFFF);
  CanvasRectangle(c_, ox, oy, w - 4, b - 1);
  if (TemperaturePicture() && !v_.DragInProgress) WriteTemperatureRangeLabels();
  CanvasPen(c_, kRed, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
  CanvasLine(c_, ox, b - 1, w - 2, b - 1);
  const int a = Rnd(0.8 * viewWidth);
  CanvasLine(c_, ox + a, oy, ox + a, b - 1);
  // The title ends before the range labels of the temperature picture, or
  // before the separator of the file name: a narrow picture takes a smaller
  // font rather than write one text over another.
  const std::string title = LoadTextTableEntry(TemperaturePicture() ? 851 : 852);
  const int titleX = Rnd(1.2 * l.LegendWidth);
  const int gap = std::max(4, Rnd(0.01 * w));
  const int titleEnd = (TemperaturePicture() ? Rnd(0.55 * l.PictureWidth) : ox + a) - gap;
  const int titleY = oy + Rnd(0.3 * (b - oy)), subtitleY = oy + Rnd(0.6 * (b - oy));
  FittingFont("Times New Roman", FontSize(1), kRed, title, titleEnd - titleX,
              (TemperaturePicture() ? b - 2 : subtitleY) - titleY, 4);
  CanvasText(c_, titleX, titleY, title);
  if (!TemperaturePicture()) {
    const long long n = static_cast<long long>(d_.NX) * d_.NY * d_.NZ;
    const std::string count = "(" + LoadTextTableEntry(989) + " " + std::to_string(n) + ")";
    FittingFont("Times New Roman", FontSize(-3), kRed, count, titleEnd - titleX, b - 2 - subtitleY, 4);
    CanvasText(c_, titleX, subtitleY, count);
  }
  CanvasFont(c_, "Times New Roman", FontSize(-2), kBlue, true);
  if (!IsUntitled(m_.ProjectName)) {
    const int x = ox + Rnd(0.85 * viewWidth);
    // The view shows a 3D model: the name of its 3D project file, as the
    // main window's caption gives it also while the name still carries the
    // extension of a 1D project the problem was switched from.
    std::string name = FileNameOf(ChangeExtension(m_.ProjectName, kProjectExtension3D));
    const std::string caption = LoadTextTableEntry(857);
    const int captionY = oy + Rnd(0.25 * (b - oy)), nameY = oy + Rnd(0.45 * (b - oy));
    const int room = w - 6 - x;
    FittingFont("Times New Roman", FontSize(-2), kBlue, c_.TextWidth(caption) > c_.TextWidth(name) ? caption : name,
                room, nameY - captionY, 4);
    // A name too long even for the smallest font keeps its end, the
    // extension with the last part of the name.
    if (c_.TextWidth(name) > room) {
      std::string tail = name;
      while (!tail.empty() && c_.TextWidth("…" + tail) > room) {
        std::size_t cut = 1;
        while (cut < tail.size() && (static_cast<unsigned char>(tail[cut]) & 0xC0) == 0x80) ++cut;
        tail.erase(0, cut);
      }
      name = "…" + tail;
    }
    CanvasText(c_, x, captionY, caption);
    CanvasText(c_, x, nameY, name);
  }
}

void Drawer::DrawLegendStrip(int h) {
  try {
    const Layout3D& l = v_.Layout;
    const int lw = l.LegendWidth, b = l.ViewportTop;
    CanvasPen(c_, kRed, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
    // The strip is filled white: no part of the model drawn under it shows
    // between its entries.
    CanvasBrush(c_, kBrushSolid, 0xFFFFFF);
    CanvasRectangle(c_, 0, 0, lw, b);
    CanvasRectangle(c_, 0, b, lw, h - 4);
    CanvasLine(c_, 0, Rnd(1.6 * b), lw, Rnd(1.6 * b));
    // The texts take their sizes where the strip has room for them; in a
    // small picture (the report's figure) a smaller font keeps each line
    // off the next one and within the strip.
    legendBottom_ = b;
    const int textRoom = std::max(8, lw - 4);
    const auto wider = [this](const std::string& a, const std::string& z) {
      return c_.TextWidth(a) >= c_.TextWidth(z) ? a : z;
    };
    const bool temp = TemperaturePicture();
    const std::string heading1 = LoadTextTableEntry(temp ? 848 : 847), heading2 = LoadTextTableEntry(temp ? 850 : 849);
    CanvasFont(c_, "Times New Roman", 10, kRed, true);
    FittingFont("Times New Roman", 10, kRed, wider(heading1, heading2), textRoom, Rnd(1.3 * b) - Rnd(1.05 * b), 4);
    LegendText(2, Rnd(1.05 * b), heading1);
    LegendText(2, Rnd(1.3 * b), heading2);
    const int step = Rnd(h / 40.0);
    if (!temp) {
      int y = Rnd(1.9 * b);
      std::string widest;
      for (int cat = 1; cat <= d_.NCategorien; ++cat) {
        const std::string line = LoadTextTableEntry(782) + " " + std::to_string(cat);
        if (line.size() > widest.size()) widest = line;
      }
      const int points = FittingFont("Times New Roman", 9, kBlack, widest, textRoom, step, 4);
      for (int cat = 1; cat <= d_.NCategorien; ++cat) {
        CanvasFont(c_, "Times New Roman", points, At(d_.CategorieKleuren, cat - 1), true);
        LegendText(2, y, LoadTextTableEntry(782) + " " + std::to_string(cat));
        y += step;
      }
      return;
    }
    const int x = Rnd(0.005 * l.PictureWidth);
    const std::string time = LoadTextTableEntry(161),
                      caption = TimeTabCaption(l.CurrentTimeIndex, m_.OutputTimes.data(), m_.OutputTimeCount),
                      scale = LoadTextTableEntry(856);
    CanvasFont(c_, "Times New Roman", 10, kBlue, true);
    const int timePoints = FittingFont("Times New Roman", 10, kBlue, wider(wider(time, caption), scale),
                                       textRoom - x, Rnd(1.9 * b) - Rnd(1.7 * b), 4);
    LegendText(x, Rnd(1.7 * b), time);
    LegendText(x, Rnd(1.9 * b), caption);
    CanvasFont(c_, "Times New Roman", timePoints, kBlack, true);
    LegendText(x, Rnd(2.4 * b), scale);
    int y = Rnd(2.6 * b);
    const int penWidth = Rnd(0.0075 * l.PictureHeight);
    for (int i = 1; i <= 8; ++i) {
      const double f = (i - 1) / 7.0;
      y += step;
      const TColor colour = SpectrumColourValue(f);
      CanvasPen(c_, colour, kPenStyleSolid, kPenModeCopy, penWidth);
      CanvasLine(c_, x, y, x + Rnd(0.015 * l.PictureWidth), y);
      const double t = v_.TemperatureRangeMin + f * (v_.TemperatureRangeMax - v_.TemperatureRangeMin);
      const std::string value = " " + FormatNumber(t, 7, 7, 2) + "°C";
      const int valueX = x + Rnd(0.02 * l.PictureWidth);
      FittingFont("Courier New", Rnd(v_.ZoomFactor3D * (v_.AlgemeneFontGrootte - 3)), colour, value,
                  std::max(8, lw - 2 - valueX), step, 4);
      LegendText(valueX, y - 5, value);
    }
  } catch (...) {
    // What the legend had drawn stays.
  }
}

void Drawer::LoadPlotIcon() {
  // The icon travels inside the program: no file beside it to go missing.
  const Layout3D& l = v_.Layout;
  const int x2 = Rnd(0.1 * l.PictureWidth) - 2, y2 = Rnd(0.08 * l.PictureHeight);
  if (x2 > 2 && y2 > 2) c_.DrawPlotIcon(2, 2, x2, y2);
}

// ---- axes --------------------------------------------------------------------------

void Drawer::DrawAxes() {
  const double lx = std::fabs(d_.MaxXCoord - d_.MinXCoord), ly = std::fabs(d_.MaxYCoord - d_.MinYCoord),
               lz = std::fabs(d_.MaxZCoord - d_.MinZCoord);
  const double cx = v_.BoxMinX > 0 ? v_.BoxMinX : 0, cy = v_.BoxMinY > 0 ? v_.BoxMinY : 0,
               cz = v_.BoxMinZ > 0 ? v_.BoxMinZ : 0;
  Line3D({v_.BoxMinX, cy, cz}, {v_.BoxMinX + lx, cy, cz}, 1, kRed, "X", true);
  Line3D({cx, v_.BoxMinY, cz}, {cx, v_.BoxMinY + ly, cz}, 1, kRed, "Y", true);
  Line3D({cx, cy, v_.BoxMinZ}, {cx, cy, v_.BoxMinZ + lz}, 1, kRed, "Z", true);
}

void Drawer::DrawAxisAnnotation(int x1, int y1, int x2, int y2, TColor colour, char letter,
                                const std::string& label) {
  try {
    const int w = v_.Layout.PictureWidth, h = v_.Layout.PictureHeight;
    CanvasPen(c_, colour, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
    const int dx = x2 - x1, dy = y2 - y1;
    const int xe = x2 + Rnd(0.1 * dx), ye = y2 + Rnd(0.1 * dy);
    CanvasLine(c_, x1, y1, xe, ye);
    DrawArrowHead(x1, y1, xe, ye);
    CanvasFont(c_, "Courier new", FontSize(-2), kBlue, true);
    // The legend strip, drawn later, would hide a caption that falls in it:
    // such a caption keeps to the right of the strip.
    const int labelX = std::max(xe + Rnd(0.0075 * w), Rnd(0.1 * w) + 2);
    CanvasText(c_, labelX, ye + Rnd(0.0075 * h) - 5, label);
    double lo = d_.MinXCoord, hi = d_.MaxXCoord;
    if (letter == 'Y') lo = d_.MinYCoord, hi = d_.MaxYCoord;
    if (letter == 'Z') lo = d_.MinZCoord, hi = d_.MaxZCoord;
    constexpr int AxisTickCount = 10;
    const double valueStep = (hi - lo) / AxisTickCount;
    const double sx = static_cast<double>(dx) / AxisTickCount, sy = static_cast<double>(dy) / AxisTickCount;
    CanvasPen(c_, kBlue, kPenStyleSolid, kPenModeCopy, Wide(1, 3));
    CanvasFont(c_, "Courier new", FontSize(-4), kRed, false);
    if (!v_.AsVerdeling3D) return;
    double px = x1, py = y1, value = lo;
    for (int t = 0; t < AxisTickCount; ++t) {
      px += sx;
      py += sy;
      const int x = Rnd(px), y = Rnd(py);
      CanvasCircle(c_, x, y, 6);
      CanvasFloodFill(c_, x, y, kBlue, kFloodFillBorder, kRed, kBrushSolid);
      value += valueStep;
      CanvasText(c_, x, y - 4, FormatNumber(value, 8, 8, 3));
    }
  } catch (...) {
    // This axis stays as far as it was annotated.
  }
}

void Drawer::DrawArrowHead(int x1, int y1, int x2, int y2) {
  try {
    const auto barbs = ArrowHeadBarbs(x1, y1, x2, y2, v_.Layout.PictureWidth);
    CanvasLine(c_, x2, y2, barbs[0][0], barbs[0][1]);
    CanvasLine(c_, x2, y2, barbs[1][0], barbs[1][1]);
  } catch (...) {
  }
}

// ---- volumes and outline ------------------------------------------------------------

void Drawer::Rectangle3D(const VectorType& q1, const VectorType& q2, const VectorType& q3, const VectorType& q4,
                         TColor colour, const char* kind) {
  Line3D(q1, q2, 1, colour, kind, false);
  Line3D(q4, q3, 1, colour, kind, false);
  Line3D(q1, q4, 1, colour, kind, false);
  Line3D(q3, q2, 1, colour, kind, false);
}

// The colour of a volume's category; false for a category the model does not have.
static bool VolumeColour(const TData3D& d, const std::vector<uint8_t>& categories, int i, TColor& colour) {
  if (i < 0 || i >= static_cast<int>(categories.size())) return false;
  const int cat = categories[i];
  if (cat < 1 || cat > d.NCategorien || cat > static_cast<int>(d.CategorieKleuren.size())) return false;
  colour = d.CategorieKleuren[cat - 1];
  return true;
}

void Drawer::DrawEightPointVolumes() {
  static constexpr int kEdges[12][2] = {{1, 4}, {2, 3}, {5, 8}, {6, 7}, {1, 5}, {2, 6},
                                        {4, 8}, {3, 7}, {1, 2}, {5, 6}, {4, 3}, {8, 7}};
  for (int i = 0; i < d_.NVolumes8Point; ++i) {
    TColor colour;
    if (!VolumeColour(d_, d_.PrismaVormCategorie, i, colour)) continue;
    const auto& p = At(d_.PrismaVorm, i);
    for (const auto& e : kEdges) Line3D(p[e[0]], p[e[1]], 1, colour, "V", false);
  }
}

void Drawer::DrawCylinderVolumes() {
  for (int i = 0; i < d_.NVolumesCilinder; ++i) {
    TColor colour;
    if (!VolumeColour(d_, d_.CilinderCategorie, i, colour)) continue;
    const auto& ends = At(d_.CilinderVorm.Coordinaten, i);
    const double r = At(d_.CilinderVorm.Straal, i);
    const VectorType a = ends[0], b = ends[1];
    VectorType u, w;
    CylinderFrame(a, b, u, w);
    const auto at = [&](const VectorType& o, double t) {
      const double cs = std::cos(t), sn = std::sin(t);
      return VectorType{o.x + r * (cs * u.x + sn * w.x), o.y + r * (cs * u.y + sn * w.y), o.z + r * (cs * u.z + sn * w.z)};
    };
    for (int s = 0; s < 36; ++s) {
      const double t = s * M_PI / 18, t2 = t + M_PI / 18;
      Line3D(at(a, t), at(b, t), 1, colour, "V", false);
      Line3D(at(a, t), at(a, t2), 1, colour, "V", false);
      Line3D(at(b, t), at(b, t2), 1, colour, "V", false);
    }
  }
}

void Drawer::DrawLayerVolumes() {
  const double mx = d_.MaxXCoord, my = d_.MaxYCoord, mz = d_.MaxZCoord;
  for (int i = 0; i < d_.NVolumesLagen; ++i) {
    TColor colour;
    if (!VolumeColour(d_, d_.LagenVormCategorie, i, colour)) continue;
    const int r = At(d_.LagenVorm.Richting, i);
    for (double c : {At(d_.LagenVorm.LaagsteWaarde, i), At(d_.LagenVorm.HoogsteWaarde, i)}) {
      if (r == 0) Rectangle3D({c, my, 0}, {c, 0, 0}, {c, 0, mz}, {c, my, mz}, colour, "V");
      else if (r == 1) Rectangle3D({mx, c, 0}, {0, c, 0}, {0, c, mz}, {mx, c, mz}, colour, "V");
      else if (r == 2) Rectangle3D({mx, 0, c}, {0, 0, c}, {0, my, c}, {mx, my, c}, colour, "V");
    }
  }
}

void Drawer::DrawModelOutlineBox() {
  const double mx = d_.MaxXCoord, my = d_.MaxYCoord, mz = d_.MaxZCoord;
  Rectangle3D({0, 0, 0}, {0, my, 0}, {0, my, mz}, {0, 0, mz}, kBlack, "v");
  Rectangle3D({mx, 0, 0}, {mx, my, 0}, {mx, my, mz}, {mx, 0, mz}, kBlack, "v");
  Rectangle3D({0, 0, 0}, {mx, 0, 0}, {mx, 0, mz}, {0, 0, mz}, kBlack, "v");
  Rectangle3D({0, my, 0}, {mx, my, 0}, {mx, my, mz}, {0, my, mz}, kBlack, "v");
  Rectangle3D({0, 0, 0}, {mx, 0, 0}, {mx, my, 0}, {0, my, 0}, kBlack, "v");
  Rectangle3D({0, 0, mz}, {mx, 0, mz}, {mx, my, mz}, {0, my, mz}, kBlack, "v");
}

}  // namespace

void Draw3D(Canvas3D& canvas, int width, int height, ViewState3D& view, ProblemModel& model) {
  Drawer(canvas, view, model).Draw(width, height);
}

void Draw3D(Canvas3D& canvas, int width, int height, ViewState3D& view) {
  Draw3D(canvas, width, height, view, Model());
}

bool DrawNodeMarkSquare(Canvas3D& canvas, const ViewState3D& view, int node) {
  const auto& pos = view.NodeScreenPos;
  if (node < 1 || node > static_cast<int>(pos.X.size()) || node > static_cast<int>(pos.Y.size())) return false;
  const int x = pos.X[node - 1], y = pos.Y[node - 1];
  if (x == -1 && y == -1) return false;
  CanvasPen(canvas, kBlue, kPenStyleSolid, kPenModeCopy, 2);
  CanvasBrush(canvas, kBrushSolid, kBlue);
  CanvasRectangle(canvas, x - 4, y - 4, x + 4, y + 4);
  return true;
}

void PrepareNewView(ViewState3D& view, ProblemModel& model) {
  TData3D& d = model.Data3D;
  d.KeuzePlotVlak = -1;
  d.SelectieKnopen = false;
  view.ViewLocks.fill(false);
  view.ViewLocks[kLockWriteEdits] = true;
  view.DragInProgress = false;
  view.ZoomFactor3D = 1.0;
  view.PanAtHome = true;
  view.PanOffsetX = 0;
  view.PanOffsetY = 0;
  view.Printing = false;
  view.SelectedTimeTab = 0;
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), true);
}

}  // namespace kalorvisto
