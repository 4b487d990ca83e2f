#pragma once
// The arithmetic of the 3D view without a canvas: rounding, vectors, the
// picture layout, the default camera and the view transform, the viewing
// pyramid with its clipping, the colour scale, the shown slab of the mesh,
// node spacings, contour levels and the contour cell, arrowheads and the
// circle frame of a cylinder.
#include <array>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "model3d/data3d.h"
#include "views3d/view_state.h"

namespace kalorvisto {

// A drawing step that cannot go on (an index outside an array, a value that
// is no number); the guard of the step drops it.
struct DrawFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Pixel values beyond this are clamped, so sums of a few of them stay integers.
constexpr int kPixelLimit = 1 << 28;

// Round to the nearest integer, halves to the even neighbour, clamped to
// ±kPixelLimit; a value that is no number is a DrawFault.
int Rnd(double x);

// ---- vectors ----
double Dot(const VectorType& a, const VectorType& b);
double VectorLength(const VectorType& a);
void VectorDifference(const VectorType& a, const VectorType& b, VectorType& r);  // r = a - b
void CrossProduct(const VectorType& a, const VectorType& b, VectorType& r);
// r = v / d; r keeps its value when d is 0.
void DivideVector(const VectorType& v, double d, VectorType& r);
// r = v / |v|, or v when |v| is 0.
void NormalizeVector(const VectorType& v, VectorType& r);

// ---- layout ----
// Layout values for a canvas of w × h: origin from the previous legend
// width, title band, viewport and its centre, the new legend width.
void LayoutValues(Layout3D& l, int w, int h);
// The default up vector per component not locked by the user.
void DefaultUpVector(ViewState3D& v);

// ---- camera ----
// points[1..count] (element 0 holds no node).
void ComputeBoundingBox(ViewState3D& v, const std::vector<VectorType>& points, int count);
void DefaultViewPoint(ViewState3D& v, const std::vector<VectorType>& points, int count);
void DefaultEyePointAndAngle(ViewState3D& v);
void BuildViewTransform(ViewState3D& v);
// Writes the camera into the window's edits when asked to (ViewLocks[11]),
// each value by the number-format setting with 3 decimals.
void WriteViewToEdits(ViewState3D& v);

// How the points (model coordinates) stand in the room from (left, top) to
// (right, bottom) in pixels of the current layout and view transform: the
// pan that puts the middle of their projected extent in the middle of the
// room, and the factor (at most 1) by which the perspective scale must
// shrink for them to fit in it. False when a point lies at or behind the
// eye, where no pan or scale brings it into the picture.
struct PictureFit {
  double panX = 0, panY = 0;
  double scale = 1;
};
bool FitPointsToRoom(const ViewState3D& v, const std::vector<VectorType>& points, double left, double top,
                     double right, double bottom, PictureFit& fit);

// Model point to view coordinates (x, y scaled by the perspective).
VectorType ToView(const ViewState3D& v, const VectorType& p);
void ViewportToPixel(const Layout3D& l, double u, double vv, int& px, int& py);

// ---- viewing pyramid ----
constexpr unsigned char OutCodeInside = 0, OutCodeLeft = 1, OutCodeRight = 2, OutCodeBottom = 4,
                        OutCodeTop = 8;
unsigned char OutCode(double x, double y, double z);
// Clips the segment to -z <= x, y <= z; false when it lies wholly outside.
bool ClipToPyramid(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2);
// Projected point: (x / z, y / z), or (x, y) at depth 0.
void Project(double x, double y, double z, double& u, double& vv);

// ---- colour scale ----
constexpr int SpectrumMinWavelength = 400;
constexpr int SpectrumMaxWavelength = 730;
double PowerChecked(double base, double exponent);
unsigned char GammaChannel(double channel, double intensity);
void WavelengthToRGB(double w, unsigned char& r, unsigned char& g, unsigned char& b);
void SpectrumColour(double fraction, unsigned char& r, unsigned char& g, unsigned char& b);
TColor RGBToColor(unsigned char r, unsigned char g, unsigned char b);
TColor SpectrumColourValue(double fraction);

// ---- shown part of the mesh ----
// The inclusive range of planes coord[1..n] (ascending, coord[0] unused) that
// a slab from lo to hi shows, with maxCoord the last plane's coordinate.
// last stays within 1..n; a lower bound beyond the last plane gives
// first = n + 1, an empty range (first > last) that shows nothing.
void SlabRange(const std::vector<double>& coord, int n, double lo, double hi, double maxCoord,
               int& first, int& last);
// Node spacing at node (I, J, K), indices from 0: to the next node, or from
// the one before at the last node; 0 along an axis with one node.
void NodeGridSteps(const TData3D& d, int I, int J, int K, double& dx, double& dy, double& dz);

// ---- contour lines ----
constexpr int ContourLevelCount = 15;
// Levels from lo in equal steps of the range over 14; the last is hi.
void FillContourLevels(double lo, double hi, std::vector<double>& levels);
struct ContourPoint {
  double u = 0, v = 0;
};
// Traces one cell with corners 1..4 at t[1..4], (u[m], v[m]) (element 0
// unused), for every level with cell minimum < level <= cell maximum, in
// ascending order; segment(level index, P1, P2) for each piece.
void TraceContourCell(const std::array<double, 5>& t, const std::array<double, 5>& u,
                      const std::array<double, 5>& v, const std::vector<double>& levels,
                      const std::function<void(int, const ContourPoint&, const ContourPoint&)>& segment);

// ---- axes and volumes ----
// The two barb ends of an arrow at (x2, y2) for the line from (x1, y1), with
// picture width w.
std::array<std::array<int, 2>, 2> ArrowHeadBarbs(int x1, int y1, int x2, int y2, int w);
// Unit vectors across the axis from a to b. The construction from the origin
// fails for an axis line through the origin; a fixed direction across the
// axis takes its place then.
void CylinderFrame(const VectorType& a, const VectorType& b, VectorType& u, VectorType& w);

// Caption of time tab r: "  0 min" or the output time with " min.", in the
// number format's pattern (4, 4, 0), with more digits where that would not
// tell the output times apart.
std::string TimeTabCaption(int row, const double* outputTimes, int outputTimeCount);

}  // namespace kalorvisto
