/*
 * Turns mesh geometry and temperatures into what a picture needs: camera, clipped and projected
 * points, pixels, colours and contour lines. The default camera is built in a fixed order,
 * DefaultViewPoint filling the bounding box and the view point, DefaultEyePointAndAngle reading
 * both, and BuildViewTransform deriving the view rows, the translations and the perspective scale
 * from the result. ToView then carries a point into view space, where ClipToPyramid, Project and
 * ViewportToPixel can take it on to the screen. ViewState3D holds the state these steps share;
 * colours, contours and arrow heads are computed from arguments alone.
 */
#include "views3d/view_maths.h"

#include <algorithm>
#include <cmath>

#include "shell/number_text.h"

namespace kalorvisto {

// Infinite and huge values end at plus or minus kPixelLimit, so the cast to int cannot overflow.
// NaN has to be caught first, because it fails both limit comparisons and would reach the cast.
// For example 2.5 gives 2 and 3.5 gives 4.
int Rnd(double x) {
  if (std::isnan(x)) throw DrawFault("a drawn value is no number");
  const double r = std::nearbyint(x);  // the default mode rounds halves to even
  if (r > kPixelLimit) return kPixelLimit;
  if (r < -kPixelLimit) return -kPixelLimit;
  return static_cast<int>(r);
}

// ---- vectors ------------------------------------------------------------------

double Dot(const VectorType& a, const VectorType& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double VectorLength(const VectorType& a) { return std::sqrt(Dot(a, a)); }

// The right-hand side is complete before r is assigned, so r may be the same object as an input,
// here as well as in the three functions below.
void VectorDifference(const VectorType& a, const VectorType& b, VectorType& r) {
  r = {a.x - b.x, a.y - b.y, a.z - b.z};
}

void CrossProduct(const VectorType& a, const VectorType& b, VectorType& r) {
  r = {a.y * b.z - b.y * a.z, a.z * b.x - b.z * a.x, a.x * b.y - b.x * a.y};
}

// A zero divisor leaves r as it was instead of filling it with infinities; BuildViewTransform
// thereby keeps its former row when a direction has no length.
void DivideVector(const VectorType& v, double d, VectorType& r) {
  if (d == 0) return;
  r = {v.x / d, v.y / d, v.z / d};
}

// A vector of length zero comes back unchanged, so the result has length 1 or 0.
void NormalizeVector(const VectorType& v, VectorType& r) {
  const double l = VectorLength(v);
  r = l == 0 ? v : VectorType{v.x / l, v.y / l, v.z / l};
}

// ---- layout -------------------------------------------------------------------

void LayoutValues(Layout3D& l, int w, int h) {
  l.PictureOriginX = -l.LegendWidth;
  l.PictureOriginY = 0;
  l.PictureWidth = w;
  l.PictureHeight = h;
  l.ViewportLeft = l.PictureOriginX + 1;
  l.TitleBandHeight = Rnd(0.082 * h);
  l.ViewportTop = l.TitleBandHeight + l.PictureOriginY;
  l.ViewportRight = w + l.PictureOriginX - 1;
  l.ViewportBottom = h + l.PictureOriginY - l.ViewportTop - 1;
  l.LegendWidth = Rnd(0.1 * w);
  l.ViewportHalfWidth = (l.ViewportRight - l.ViewportLeft) / 2.0;
  l.ViewportCentreX = l.ViewportLeft + l.ViewportHalfWidth;
  // Pixels count downwards, so top is less than bottom and this half height is negative; that sign
  // turns the picture upright in ViewportToPixel. With h = 1000 the title band is 82, the bottom
  // 917, the half height -417.5 and the centre 499.5.
  l.ViewportHalfHeight = (l.ViewportTop - l.ViewportBottom) / 2.0;
  l.ViewportCentreY = l.ViewportBottom + l.ViewportHalfHeight;
}

// A locked component keeps the value it has; the others get 1 or -1 from the axis flags, whose
// indices run from 1 to 3.
void DefaultUpVector(ViewState3D& v) {
  // y has the opposite sense of x and z.
  if (!v.ViewLocks[kLockUpX]) v.UpVector.x = v.NormaleRichtingAssen[1] ? 1 : -1;
  if (!v.ViewLocks[kLockUpY]) v.UpVector.y = v.NormaleRichtingAssen[2] ? -1 : 1;
  if (!v.ViewLocks[kLockUpZ]) v.UpVector.z = v.NormaleRichtingAssen[3] ? 1 : -1;
}

// ---- camera -------------------------------------------------------------------

void ComputeBoundingBox(ViewState3D& v, const std::vector<VectorType>& points, int count) {
  v.BoxMinX = v.BoxMinY = v.BoxMinZ = 1e32;
  v.BoxMaxX = v.BoxMaxY = v.BoxMaxZ = -1e32;
  // Points are counted from 1 and entry 0 is skipped, so the last usable index is size - 1. An
  // empty vector gives -1 here and leaves the box inverted, from 1e32 down to -1e32.
  const int n = std::min<int>(count, static_cast<int>(points.size()) - 1);
  for (int i = 1; i <= n; ++i) {
    const VectorType& p = points[i];
    // Both limits are tested separately, since the first point has to set the minimum as well as
    // the maximum.
    if (p.x > v.BoxMaxX) v.BoxMaxX = p.x;
    if (v.BoxMinX > p.x) v.BoxMinX = p.x;
    if (p.y > v.BoxMaxY) v.BoxMaxY = p.y;
    if (v.BoxMinY > p.y) v.BoxMinY = p.y;
    if (p.z > v.BoxMaxZ) v.BoxMaxZ = p.z;
    if (v.BoxMinZ > p.z) v.BoxMinZ = p.z;
  }
}

void DefaultViewPoint(ViewState3D& v, const std::vector<VectorType>& points, int count) {
  ComputeBoundingBox(v, points, count);
  const VectorType mid{(v.BoxMinX + v.BoxMaxX) / 2, (v.BoxMinY + v.BoxMaxY) / 2,
                       (v.BoxMinZ + v.BoxMaxZ) / 2};
  if (v.GeheleScherm3D) {
    v.ViewPoint = mid;
  } else {
    // Without GeheleScherm3D the view point lies on the line x = y = z: a middle of (3, 6, 9)
    // becomes (6, 6, 6).
    const double m = (mid.x + mid.y + mid.z) / 3;
    v.ViewPoint = {m, m, m};
  }
}

// Reads the box and the view point, so DefaultViewPoint has to run first. A diagonal of 10 gives e
// = 500 and the eye point (500, 400, 500), or about (583, 467, 467) without GeheleScherm3D.
void DefaultEyePointAndAngle(ViewState3D& v) {
  const double dx = v.BoxMaxX - v.BoxMinX, dy = v.BoxMaxY - v.BoxMinY, dz = v.BoxMaxZ - v.BoxMinZ;
  const double diagonal = std::sqrt(dx * dx + dy * dy + dz * dz);
  double e = 50 * diagonal;
  // The inverted box of an empty mesh has a diagonal of about 3.5e32; the cap keeps the eye at a
  // usable distance.
  if (std::fabs(e) > 1e10) e = 1e10;
  // Values up to 1 stay unrounded, as 0.4 would become 0 and put the eye in the origin.
  if (e > 1) e = std::nearbyint(e);  // whole metres
  v.EyePoint = {e, 0.8 * e, e};
  if (!v.GeheleScherm3D) {
    const double m = (v.EyePoint.x + v.EyePoint.y + v.EyePoint.z) / 3;
    v.EyePoint = {1.25 * m, m, m};
  }
  // A locked eye angle is kept only once a reference exists; the first call computes one
  // regardless of the lock.
  if (v.ViewLocks[kLockEyeAngle] && v.EyeAngleReference != 0) return;
  VectorType f;
  VectorDifference(v.EyePoint, v.ViewPoint, f);
  double d = 0.85 * VectorLength(f);
  // The eye can coincide with the view point; 1 then stands in for the distance and avoids a
  // division by zero.
  if (d == 0) d = 1;
  v.EyeAngle = std::atan(diagonal / d);
  v.EyeAngleReference = v.EyeAngle;
}

void BuildViewTransform(ViewState3D& v) {
  // The scale below divides by the sine of half the angle, so an angle of practically zero is
  // replaced, in the state itself, by 0.087 radians, about 5 degrees.
  if (std::fabs(v.EyeAngle) < 1e-10) v.EyeAngle = 0.087;
  // This is the cotangent of half the eye angle: 90 degrees gives 1, and a narrower angle gives a
  // larger scale and so a larger picture.
  v.PerspectiveScale = std::cos(v.EyeAngle / 2) / std::sin(v.EyeAngle / 2);
  VectorType f, c;
  VectorDifference(v.ViewPoint, v.EyePoint, f);
  DivideVector(f, VectorLength(f), v.ViewRowZ);
  // Row X points to the right of the line of sight, and row Y, made from X and Z, points up. An up
  // vector parallel to the line of sight makes this product zero, and row X then keeps its former
  // value.
  CrossProduct(f, v.UpVector, c);
  DivideVector(c, VectorLength(c), v.ViewRowX);
  CrossProduct(v.ViewRowX, v.ViewRowZ, c);
  DivideVector(c, VectorLength(c), v.ViewRowY);
  v.ViewTranslationX = -Dot(v.ViewRowX, v.EyePoint);
  v.ViewTranslationY = -Dot(v.ViewRowY, v.EyePoint);
  v.ViewTranslationZ = -Dot(v.ViewRowZ, v.EyePoint);
}

// Works once per request: the lock must be true on entry and is false afterwards. It is cleared
// before the first write, so that a nested call from the edits' change handling returns at once.
void WriteViewToEdits(ViewState3D& v) {
  if (!v.WriteEdit || !v.ViewLocks[kLockWriteEdits]) return;
  v.ViewLocks[kLockWriteEdits] = false;
  // The edits' change handling may redraw and move the camera; each value
  // is read at the moment it is written, as the edits show them in turn.
  // They show every value by the number-format setting, as the rotation,
  // the track bars and the presets write them afterwards.
  const auto write = [&](int edit, double value) { v.WriteEdit(edit, FormatNumber(value, 8, 8, 3)); };
  try {
    write(1, v.ViewPoint.x);
    write(2, v.ViewPoint.y);
    write(3, v.ViewPoint.z);
    write(4, v.EyePoint.x);
    write(5, v.EyePoint.y);
    write(6, v.EyePoint.z);
    write(7, v.UpVector.x);
    write(8, v.UpVector.y);
    write(9, v.UpVector.z);
    // The state holds radians, the edit shows degrees: 0.087 appears as about 4.98.
    write(10, v.EyeAngle * 180 / M_PI);
    // The references are taken after the last write, so they include camera moves made by the
    // change handling, and they stay old when a write throws.
    v.ViewPointReference = v.ViewPoint;
    v.EyePointReference = v.EyePoint;
  } catch (...) {
    // An edit that fails to take its text leaves the rest as they were.
  }
  v.ViewLocks[kLockWriteEdits] = false;
}

// Needs a current BuildViewTransform. The eye maps to (0, 0, 0) and z is the unscaled depth in
// front of it; x and y carry the perspective scale, so the visible pyramid is simply |x| <= z and
// |y| <= z.
VectorType ToView(const ViewState3D& v, const VectorType& p) {
  return {v.PerspectiveScale * (Dot(v.ViewRowX, p) + v.ViewTranslationX),
          v.PerspectiveScale * (Dot(v.ViewRowY, p) + v.ViewTranslationY),
          Dot(v.ViewRowZ, p) + v.ViewTranslationZ};
}

// Finds the pan that centres the points in the given pixel rectangle and the scale that makes them
// fit. Here the points count from 0. The early returns leave fit untouched, while the last check
// can return false after fit has been written.
bool FitPointsToRoom(const ViewState3D& v, const std::vector<VectorType>& points, double left, double top,
                     double right, double bottom, PictureFit& fit) {
  const Layout3D& l = v.Layout;
  if (points.empty() || l.ViewportHalfWidth <= 0 || l.ViewportHalfHeight >= 0 || right <= left || bottom <= top)
    return false;
  std::vector<VectorType> view;
  view.reserve(points.size());
  for (const VectorType& p : points) {
    const VectorType q = ToView(v, p);
    // Written as a negation so that a NaN depth is refused too; a point at or behind the eye has
    // no usable projection.
    if (!(q.z > 0) || !std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    view.push_back(q);
  }
  const VectorType centre = ToView(v, v.ViewPoint);
  const double depth = centre.z > 0 ? centre.z : view.front().z;
  // The pan is added before the division by each point's depth, so one
  // pan moves near points a little more than far ones: a few rounds bring
  // the middle of the extent onto the middle of the room.
  double panX = 0, panY = 0, width = 0, height = 0;
  for (int round = 0; round < 4; ++round) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    for (const VectorType& q : view) {
      const double px = l.ViewportHalfWidth * (q.x + panX) / q.z + l.ViewportCentreX;
      const double py = l.ViewportHalfHeight * (q.y - panY) / q.z + l.ViewportCentreY;
      x0 = std::min(x0, px), x1 = std::max(x1, px), y0 = std::min(y0, py), y1 = std::max(y1, py);
    }
    // The extent is measured before any pan is applied; later rounds only correct the middle.
    if (round == 0) width = x1 - x0, height = y1 - y0;
    // A pan moves a point by half width * pan / depth pixels, and this inverts it at the view
    // point's depth: a shift of 50 pixels at depth 800 and half width 400 needs a pan of 100. The
    // y line negates the half height because that is negative.
    panX += ((left + right) / 2 - (x0 + x1) / 2) * depth / l.ViewportHalfWidth;
    panY += ((top + bottom) / 2 - (y0 + y1) / 2) * depth / -l.ViewportHalfHeight;
  }
  fit.panX = panX;
  fit.panY = panY;
  // The scale only shrinks, and the tighter direction decides: an extent 800 wide in a room of 400
  // gives 0.5.
  fit.scale = 1;
  if (width > right - left) fit.scale = (right - left) / width;
  if (height > bottom - top) fit.scale = std::min(fit.scale, (bottom - top) / height);
  return std::isfinite(panX) && std::isfinite(panY);
}

// Maps -1..1 onto the viewport: u = -1 is its left side and, through the negative half height, vv
// = 1 its top. A NaN coordinate throws in Rnd.
void ViewportToPixel(const Layout3D& l, double u, double vv, int& px, int& py) {
  px = Rnd(l.ViewportHalfWidth * u + l.ViewportCentreX);
  py = Rnd(l.ViewportHalfHeight * vv + l.ViewportCentreY);
}

// ---- viewing pyramid ---------------------------------------------------------------

unsigned char OutCode(double x, double y, double z) {
  // A point exactly on a side counts as inside. Behind the eye opposite bits can be set together:
  // (0, 0, -1) is both left and right.
  unsigned char c = OutCodeInside;
  if (-z > x) c |= OutCodeLeft;
  if (x > z) c |= OutCodeRight;
  if (-z > y) c |= OutCodeBottom;
  if (y > z) c |= OutCodeTop;
  return c;
}

// Shortens the segment in place, so the ends may have moved even when the result is false.
bool ClipToPyramid(double& x1, double& y1, double& z1, double& x2, double& y2, double& z2) {
  unsigned char c1 = OutCode(x1, y1, z1), c2 = OutCode(x2, y2, z2);
  // Each pass moves one end onto a side; a few passes always suffice, a
  // degenerate segment that keeps moving counts as outside.
  for (int pass = 0; (c1 | c2) != 0; ++pass) {
    // A bit common to both codes means that both ends lie beyond the same side, so nothing of the
    // segment is visible.
    if ((c1 & c2) != 0 || pass > 16) return false;
    const unsigned char c = c1 != 0 ? c1 : c2;
    double t, x, y, z;
    if (c & OutCodeLeft) {
      // t runs from end 1 to end 2 whichever end is moved, and a zero denominator means no single
      // crossing with this side. From (-20, 0, 10) to (0, 0, 10) it is -20, t is 0.5 and the new
      // end is (-10, 0, 10).
      const double den = (x1 - x2) - (z2 - z1);
      if (den == 0) return false;
      t = (z1 + x1) / den;
      z = z1 + t * (z2 - z1);
      // Set from z rather than interpolated, so that rounding cannot leave the new end just
      // outside the same side.
      x = -z;
      y = y1 + t * (y2 - y1);
    } else if (c & OutCodeRight) {
      const double den = (x2 - x1) - (z2 - z1);
      if (den == 0) return false;
      t = (z1 - x1) / den;
      z = z1 + t * (z2 - z1);
      x = z;
      y = y1 + t * (y2 - y1);
    } else if (c & OutCodeBottom) {
      const double den = (y1 - y2) - (z2 - z1);
      if (den == 0) return false;
      t = (z1 + y1) / den;
      z = z1 + t * (z2 - z1);
      x = x1 + t * (x2 - x1);
      y = -z;
    } else {
      const double den = (y2 - y1) - (z2 - z1);
      if (den == 0) return false;
      t = (z1 - y1) / den;
      z = z1 + t * (z2 - z1);
      x = x1 + t * (x2 - x1);
      y = z;
    }
    if (c == c1) {
      x1 = x, y1 = y, z1 = z;
      c1 = OutCode(x1, y1, z1);
    } else {
      x2 = x, y2 = y, z2 = z;
      c2 = OutCode(x2, y2, z2);
    }
  }
  return true;
}

void Project(double x, double y, double z, double& u, double& vv) {
  // Depth zero has no quotient; the coordinates pass through undivided.
  if (z != 0) {
    u = x / z;
    vv = y / z;
  } else {
    u = x;
    vv = y;
  }
}

// ---- colour scale ----------------------------------------------------------------

double PowerChecked(double base, double exponent) {
  if (base <= 0) return 0;
  const double y = exponent * std::log(base);
  // Results beyond the range of exponents -70 to 70 become 0, at the large end too.
  if (y >= 70 || y < -70) return 0;
  return std::exp(y);
}

unsigned char GammaChannel(double channel, double intensity) {
  if (channel == 0) return 0;
  const double value = PowerChecked(channel * intensity, 0.8) * 255;
  // Checked before the cast, as a ramp can slightly exceed 1: at w = 489.6 blue is 1.02, which
  // would give about 259.
  if (value > 255) return 255;
  return static_cast<unsigned char>(std::nearbyint(value));
}

void WavelengthToRGB(double w, unsigned char& r, unsigned char& g, unsigned char& b) {
  // The band is chosen by the rounded wavelength, leaving no gap between 439 and 440, while the
  // ramps use w itself. For w = 475 green is 0.7 and blue 1, which gives (0, 192, 255). Outside
  // 380 to 780 the colour is black.
  const double n = std::nearbyint(w);
  double cr = 0, cg = 0, cb = 0;
  if (n >= 380 && n <= 439) {
    cr = -(w - 440) / 60, cb = 1;
  } else if (n >= 440 && n <= 489) {
    cg = (w - 440) / 50, cb = 1;
  } else if (n >= 490 && n <= 509) {
    cg = 1, cb = -(w - 510) / 20;
  } else if (n >= 510 && n <= 579) {
    cr = (w - 510) / 70, cg = 1;
  } else if (n >= 580 && n <= 644) {
    cr = 1, cg = -(w - 645) / 65;
  } else if (n >= 645 && n <= 780) {
    cr = 1;
  }
  // Brightness falls off to 0.3 at both ends of the spectrum: 400 gets 0.65.
  double intensity = 0;
  if (n >= 380 && n <= 419) intensity = 0.3 + 0.7 * (w - 380) / 40;
  else if (n >= 420 && n <= 700) intensity = 1.0;
  else if (n >= 701 && n <= 780) intensity = 0.3 + 0.7 * (780 - w) / 80;
  r = GammaChannel(cr, intensity);
  g = GammaChannel(cg, intensity);
  b = GammaChannel(cb, intensity);
}

void SpectrumColour(double fraction, unsigned char& r, unsigned char& g, unsigned char& b) {
  // The sign is dropped, so -0.25 has the colour of 0.25, and anything above 1 takes the top
  // colour.
  double f = std::fabs(fraction);
  if (f > 1.0) f = 1.0;
  double w = SpectrumMinWavelength + f * (SpectrumMaxWavelength - SpectrumMinWavelength);
  // A fraction that is no number gives the bottom of the scale.
  if (!(w >= SpectrumMinWavelength)) w = SpectrumMinWavelength;
  if (w > SpectrumMaxWavelength) w = SpectrumMaxWavelength;
  WavelengthToRGB(w, r, g, b);
}

TColor RGBToColor(unsigned char r, unsigned char g, unsigned char b) { return RGBColor(r, g, b); }

TColor SpectrumColourValue(double fraction) {
  unsigned char r, g, b;
  SpectrumColour(fraction, r, g, b);
  return RGBToColor(r, g, b);
}

// ---- shown part of the mesh --------------------------------------------------------

void SlabRange(const std::vector<double>& coord, int n, double lo, double hi, double maxCoord,
               int& first, int& last) {
  // Planes are numbered from 1 and must ascend, because counting the planes below a bound serves
  // as finding its index.
  first = 1;
  last = 1;
  for (int i = 1; i <= n; ++i) {
    const double x = coord.at(i);
    // A plane on the lower bound counts as inside, one on the upper does not.
    if (0.999999 * lo > x) ++first;
    if (hi > x) ++last;
  }
  // The count has run one past the last plane below hi; that step is taken back unless hi reaches
  // the greatest coordinate. Planes 0, 1, 2, 3 with lo = 1 and hi = 2 give 2..2, with hi = 3 they
  // give 2..4. A range of one plane is kept.
  if (maxCoord > hi && last > first) --last;
  if (last > n) last = n;
  // A lower bound beyond the last plane leaves first at n + 1: an empty
  // range, in which no node is marked and no face is shaded.
}

// Indices count from 0 here. The step looks to the next node, the last node repeats the step
// before it, and a single node gets 0: x at 0, 2, 5 gives 2, 3, 3.
void NodeGridSteps(const TData3D& d, int I, int J, int K, double& dx, double& dy, double& dz) {
  const auto& rc = d.RasterCoordinaten;
  const VectorType& p = rc.at(I).at(J).at(K);
  if (I < d.NX - 1) dx = rc.at(I + 1).at(J).at(K).x - p.x;
  else dx = d.NX > 1 ? std::fabs(p.x - rc.at(I - 1).at(J).at(K).x) : 0;
  if (J < d.NY - 1) dy = rc.at(I).at(J + 1).at(K).y - p.y;
  else dy = d.NY > 1 ? std::fabs(p.y - rc.at(I).at(J - 1).at(K).y) : 0;
  if (K < d.NZ - 1) dz = rc.at(I).at(J).at(K + 1).z - p.z;
  else dz = d.NZ > 1 ? std::fabs(p.z - rc.at(I).at(J).at(K - 1).z) : 0;
}

// ---- contour lines ---------------------------------------------------------------

void FillContourLevels(double lo, double hi, std::vector<double>& levels) {
  levels.assign(ContourLevelCount, 0.0);
  // The levels ascend even when hi is below lo: 30 and 10 climb from 30 to about 50.
  const double step = std::fabs(hi - lo) / (ContourLevelCount - 1);
  levels[0] = lo;
  for (int k = 1; k < ContourLevelCount; ++k) levels[k] = levels[k - 1] + step;
  // The running sum can miss the maximum by rounding; the top level is it.
  if (hi >= lo) levels[ContourLevelCount - 1] = hi;
}

namespace {

// Case of a triangle by the signs of (m1, centre, m3), each -1, 0, +1 -> 0, 1, 2.
constexpr int kContourCase[27] = {0, 0, 8, 0, 2, 5, 7, 6, 9, 0, 3, 4, 1, 3,
                                  1, 4, 3, 0, 9, 6, 7, 5, 2, 0, 8, 0, 0};

}  // namespace

// Corners 1 to 4 go round the cell and index 0 is its centre, the mean of the corners. Each level
// is traced through the four triangles between the centre and a side, and segment receives the
// level's index with both ends.
void TraceContourCell(const std::array<double, 5>& t, const std::array<double, 5>& u,
                      const std::array<double, 5>& v, const std::vector<double>& levels,
                      const std::function<void(int, const ContourPoint&, const ContourPoint&)>& segment) {
  if (levels.empty()) return;
  const double lo = std::min({t[1], t[2], t[3], t[4]});
  const double hi = std::max({t[1], t[2], t[3], t[4]});
  if (hi < levels.front() || lo > levels.back()) return;
  std::array<double, 5> h{}, hu = u, hv = v;
  hu[0] = (u[1] + u[2] + u[3] + u[4]) / 4;
  hv[0] = (v[1] + v[2] + v[3] + v[4]) / 4;
  std::array<int, 5> s{};
  const auto crossing = [&](int p, int q) {
    // Linear interpolation to height zero, used only between ends of opposite sign, so the divisor
    // is not zero. Heights -1 and 3 at u = 0 and 8 give u = 2.
    return ContourPoint{(h[q] * hu[p] - h[p] * hu[q]) / (h[q] - h[p]),
                        (h[q] * hv[p] - h[p] * hv[q]) / (h[q] - h[p])};
  };
  const auto vertex = [&](int m) { return ContourPoint{hu[m], hv[m]}; };
  for (int k = 0; k < static_cast<int>(levels.size()); ++k) {
    const double level = levels[k];
    // The lower bound is exclusive, so a cell of one even temperature draws nothing, even when it
    // lies exactly on a level.
    if (!(lo < level && level <= hi)) continue;
    for (int m = 1; m <= 4; ++m) h[m] = t[m] - level;
    h[0] = (h[1] + h[2] + h[3] + h[4]) / 4;
    for (int m = 0; m <= 4; ++m) s[m] = h[m] > 0 ? 1 : (h[m] < 0 ? -1 : 0);
    for (int m = 1; m <= 4; ++m) {
      const int m1 = m, m3 = m == 4 ? 1 : m + 1;
      // The signs form a base-3 index: (-1, -1, 1) gives 0 + 0 + 2 = 2, hence case 8, a line that
      // cuts off corner m3.
      const int c = kContourCase[9 * (s[m1] + 1) + 3 * (s[0] + 1) + (s[m3] + 1)];
      switch (c) {
        case 1: segment(k, vertex(m1), vertex(0)); break;
        case 2: segment(k, vertex(0), vertex(m3)); break;
        case 3: segment(k, vertex(m3), vertex(m1)); break;
        case 4: segment(k, vertex(m1), crossing(0, m3)); break;
        case 5: segment(k, vertex(0), crossing(m3, m1)); break;
        case 6: segment(k, vertex(m3), crossing(m1, 0)); break;
        case 7: segment(k, crossing(m1, 0), crossing(0, m3)); break;
        case 8: segment(k, crossing(0, m3), crossing(m3, m1)); break;
        case 9: segment(k, crossing(m3, m1), crossing(m1, 0)); break;
        default: break;
      }
    }
  }
}

// ---- axes and volumes --------------------------------------------------------------

std::array<std::array<int, 2>, 2> ArrowHeadBarbs(int x1, int y1, int x2, int y2, int w) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  double l = std::sqrt(dx * dx + dy * dy);
  if (l == 0) l = 0.001;
  const double barb = 0.01 * w;
  double a;
  // The arctangent covers only -90 to 90 degrees, so a vertical line is handled apart and the
  // returns below flip the signs for a line running left. From (0, 0) to (100, 0) with w = 1000
  // the barbs end at (93, -7) and (93, 7).
  if (dx / l != 0) a = std::atan((dy / l) / (dx / l));
  else a = y2 > y1 ? M_PI / 2 : -M_PI / 2;
  const int sm = Rnd(barb * std::sin(a - M_PI / 4));
  const int sp = Rnd(barb * std::sin(a + M_PI / 4));
  if (dx >= 0) return {{{x2 + sm, y2 - sp}, {x2 - sp, y2 - sm}}};
  return {{{x2 - sm, y2 + sp}, {x2 + sp, y2 + sm}}};
}

// Gives two unit vectors across the axis from a to b and at right angles to each other. If a
// equals b both come out as zero vectors.
void CylinderFrame(const VectorType& a, const VectorType& b, VectorType& u, VectorType& w) {
  VectorType d, toOrigin, c;
  VectorDifference(b, a, d);
  VectorDifference(VectorType{}, a, toOrigin);
  CrossProduct(toOrigin, d, c);
  // The tolerance grows with the size of the coordinates, so that rounding far from the origin is
  // not taken for a real distance from it.
  const double scale = std::max(1.0, VectorLength(a) * VectorLength(d));
  if (VectorLength(c) <= 1e-12 * scale) {
    // The axis line passes through the origin: build the frame on the
    // coordinate axis that lies most across the axis.
    const double ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
    VectorType e{};
    if (ax <= ay && ax <= az) e.x = 1;
    else if (ay <= az) e.y = 1;
    else e.z = 1;
    // Crossing with the axis of the smallest component keeps the product well away from zero: an
    // axis running up z from the origin takes e = x and gives u = (0, -1, 0), w = (-1, 0, 0).
    CrossProduct(e, d, c);
  }
  VectorType cw;
  CrossProduct(c, d, cw);
  NormalizeVector(c, u);
  NormalizeVector(cw, w);
}

std::string TimeTabCaption(int row, const double* outputTimes, int outputTimeCount) {
  if (row == 0) return "  0 min";
  if (row < 0 || row > outputTimeCount) return "";
  // The pattern is derived from all output times, so the captions share one number of decimals.
  // The times start at index 1, and the array needs outputTimeCount + 1 entries.
  const NumberPattern p =
      PatternShowingEach(std::vector<double>(outputTimes + 1, outputTimes + 1 + outputTimeCount), {4, 4, 0});
  return FormatNumber(outputTimes[row], p.widthCode, p.width, p.decimals) + " min.";
}

}  // namespace kalorvisto
