/*
 * Puts the 3D picture on a Qt device through two canvases that Draw3D can draw on.
 * QPainterCanvas3D sends each call to a QPainter and keeps pen, brush and font state of its own,
 * so that an unchanged pen or font is not set again. QImageCanvas3D derives from it and writes
 * shaded triangles, small ellipses and flood fills straight into the pixels of a 32-bit image,
 * falling back on the painter for ellipses it cannot copy. DrawViewImage uses the image canvas and
 * DrawViewOnPainter the plain one; both canvases shade with FillGouraudTriangle.
 */
#include "views3d/ui/qt_canvas3d.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <QFontMetrics>
#include <QLinearGradient>
#include <QString>

#include "views3d/draw3d.h"

namespace kalorvisto {

// A TColor holds red in its lowest byte, then green, then blue: 0x0000FF becomes pure red and
// 0xFF0000 pure blue. QRgb pixels have red and blue the other way round.
QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The icon is drawn once, on the first call; later calls return a reference to the same image.
const QImage& PlotIcon3D() {
  static const QImage icon = [] {
    QImage im(48, 40, QImage::Format_ARGB32_Premultiplied);
    im.fill(Qt::transparent);
    QPainter p(&im);
    p.setRenderHint(QPainter::Antialiasing);
    // The three faces share corners, and the depth edges all run by (12, -11), for example from
    // (30, 14) to (42, 3). Moving one corner means moving it in the other faces too.
    const QPointF front[] = {{4, 14}, {30, 14}, {30, 37}, {4, 37}};
    const QPointF top[] = {{4, 14}, {16, 3}, {42, 3}, {30, 14}};
    const QPointF side[] = {{30, 14}, {42, 3}, {42, 26}, {30, 37}};
    // The heated face: hot at the bottom, cooler upwards, as a temperature
    // picture of the view colours it.
    QLinearGradient heat(0, 37, 0, 14);
    heat.setColorAt(0.0, QColor(170, 20, 10));
    heat.setColorAt(0.45, QColor(240, 110, 20));
    heat.setColorAt(1.0, QColor(250, 215, 70));
    p.setPen(QPen(Qt::black, 1.2));
    p.setBrush(heat);
    p.drawPolygon(front, 4);
    p.setBrush(QColor(120, 170, 230));
    p.drawPolygon(top, 4);
    p.setBrush(QColor(60, 100, 170));
    p.drawPolygon(side, 4);
    // The mesh lines on the heated face.
    p.setPen(QPen(QColor(0, 0, 0, 110), 0.8));
    // The lines cut the front face into thirds: it is 26 wide from x = 4, so 4 + 26/3 = 12.67 and
    // 4 + 52/3 = 21.33; its height of 23 from y = 14 gives the two y values likewise.
    for (double x : {12.67, 21.33}) p.drawLine(QPointF(x, 14), QPointF(x, 37));
    for (double y : {21.67, 29.33}) p.drawLine(QPointF(4, y), QPointF(30, y));
    return im;
  }();
  return icon;
}

namespace {

// Liang-Barsky clip of a segment to a rectangle; false when nothing is left.
// Keeps coordinates far outside the device away from the painter.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double left, double top, double right,
                 double bottom) {
  // The part kept runs from t0 to t1 along the segment. From x = -10 to 30 with limits 0 and 20,
  // dx is 40: the left side raises t0 to 10/40 = 0.25, the right side lowers t1 to 30/40 = 0.75,
  // and the new ends are 0 and 20.
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment runs parallel to this side, so there is no crossing to divide for: it is either
    // wholly outside or not limited by the side.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double r = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, r);
    else t1 = std::min(t1, r);
    if (t0 > t1) return false;
  }
  // Both ends are computed from the old start point, which the next line overwrites.
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx, y1 = oy + t0 * dy;
  x2 = ox + t1 * dx, y2 = oy + t1 * dy;
  return true;
}

inline uint32_t Channel(TColor c, int shift) { return (c >> shift) & 0xFF; }

}  // namespace

// Blends the three corner colours across the triangle and overwrites the pixels it covers, opaque.
// (ox, oy) is the canvas position of the buffer's first pixel, and stride counts pixels, not
// bytes. The box of the triangle is cut to the buffer, so corners may lie outside it.
void FillGouraudTriangle(uint32_t* pixels, int width, int height, qsizetype stride, int ox, int oy,
                         const ShadedVertex& a, const ShadedVertex& b, const ShadedVertex& c) {
  const double ax = a.x - ox, ay = a.y - oy, bx = b.x - ox, by = b.y - oy, cx = c.x - ox, cy = c.y - oy;
  // Twice the signed area. Dividing the weights by it makes them positive inside for either
  // winding; a triangle without area would divide by zero and draws nothing.
  const double area = (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
  if (area == 0 || !std::isfinite(area)) return;
  const int x0 = std::max(0, static_cast<int>(std::floor(std::min({ax, bx, cx}))));
  const int x1 = std::min(width - 1, static_cast<int>(std::ceil(std::max({ax, bx, cx}))));
  const int y0 = std::max(0, static_cast<int>(std::floor(std::min({ay, by, cy}))));
  const int y1 = std::min(height - 1, static_cast<int>(std::ceil(std::max({ay, by, cy}))));
  if (x0 > x1 || y0 > y1) return;
  const double inv = 1.0 / area;
  const double r[3] = {double(Channel(a.colour, 0)), double(Channel(b.colour, 0)), double(Channel(c.colour, 0))};
  const double g[3] = {double(Channel(a.colour, 8)), double(Channel(b.colour, 8)), double(Channel(c.colour, 8))};
  const double bl[3] = {double(Channel(a.colour, 16)), double(Channel(b.colour, 16)), double(Channel(c.colour, 16))};
  // Barycentric weights at the pixel centre, stepped along each row.
  const double e0dx = (by - cy) * inv, e1dx = (cy - ay) * inv;
  for (int y = y0; y <= y1; ++y) {
    const double py = y + 0.5, px = x0 + 0.5;
    // For corners (0,0), (4,0), (0,4) the area is 16. At the centre of pixel (0,0) w0 is (3.5·3.5
    // - 0.5·0.5)/16 = 0.75 and w1 is 0.125, leaving 0.125 for w2. One pixel to the right w0 falls
    // by 0.25 and w1 rises by 0.25.
    double w0 = ((bx - px) * (cy - py) - (by - py) * (cx - px)) * inv;
    double w1 = ((cx - px) * (ay - py) - (cy - py) * (ax - px)) * inv;
    uint32_t* row = pixels + static_cast<qsizetype>(y) * stride;
    // The small tolerance keeps rounding from opening gaps along an edge shared by two triangles.
    // A pixel centre exactly on such an edge is written by both, and the later one stays.
    constexpr double eps = -1e-9;
    for (int x = x0; x <= x1; ++x, w0 += e0dx, w1 += e1dx) {
      const double w2 = 1.0 - w0 - w1;
      if (w0 < eps || w1 < eps || w2 < eps) continue;
      const auto mix = [&](const double (&ch)[3]) {
        const double v = w0 * ch[0] + w1 * ch[1] + w2 * ch[2];
        return static_cast<uint32_t>(std::clamp(v + 0.5, 0.0, 255.0));
      };
      // Red moves from the low byte of TColor to bits 16 to 23 of the pixel.
      row[x] = 0xFF000000u | (mix(r) << 16) | (mix(g) << 8) | mix(bl);
    }
  }
}

// ---- painter canvas ------------------------------------------------------------------

QPainterCanvas3D::QPainterCanvas3D(QPainter& painter, int width, int height)
    : painter_(painter), width_(width), height_(height) {
  // Without smoothing, shapes keep plain pen colours at their edges. QImageCanvas3D depends on
  // this: its stamps are used only with smoothing off, and its flood fill stops at exact border
  // colours.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setRenderHint(QPainter::TextAntialiasing, true);
  // SetPen returns early when nothing changes, so the starting values have to reach the painter
  // here.
  ApplyPen();
  ApplyBrush();
}

void QPainterCanvas3D::ApplyPen() {
  QPen pen(ToQColor(penColour_));
  pen.setWidth(std::max(1, penWidth_));
  pen.setCapStyle(penWidth_ > 1 ? Qt::RoundCap : Qt::FlatCap);
  pen.setJoinStyle(Qt::RoundJoin);
  painter_.setPen(pen);
}

void QPainterCanvas3D::ApplyBrush() {
  painter_.setBrush(brushSolid_ ? QBrush(ToQColor(brushColour_)) : QBrush(Qt::NoBrush));
}

void QPainterCanvas3D::SetPen(TColor colour, int width) {
  // The comparison trusts the members to match the painter. Code that changes the painter's pen
  // directly must put it back, as Text and FloodFillToBorder do.
  if (colour == penColour_ && width == penWidth_) return;
  penColour_ = colour;
  penWidth_ = width;
  ApplyPen();
}

void QPainterCanvas3D::SetBrush(int style, TColor colour) {
  // Styles other than kBrushSolid mean no filling. The flag also decides whether Text paints a
  // background.
  brushSolid_ = style == kBrushSolid;
  brushColour_ = colour;
  ApplyBrush();
}

void QPainterCanvas3D::SetFont(const std::string& name, int points, TColor colour, bool bold) {
  // Stored ahead of the early return, because a change of colour alone needs no new font: Text
  // reads the colour when it draws.
  fontColour_ = colour;
  if (fontSet_ && name == fontName_ && points == fontPoints_ && bold == fontBold_) return;
  fontSet_ = true;
  fontName_ = name;
  fontPoints_ = points;
  fontBold_ = bold;
  QFont font(QString::fromStdString(name));
  font.setPointSize(std::clamp(points, 1, 2000));
  font.setBold(bold);
  painter_.setFont(font);
}

void QPainterCanvas3D::Line(int x1, int y1, int x2, int y2) {
  // The clip limits lie beyond the canvas by more than the pen width, so the ends made by
  // clipping, with their caps, stay out of sight.
  const double margin = penWidth_ + 2.0;
  double ax = x1, ay = y1, bx = x2, by = y2;
  if (!ClipSegment(ax, ay, bx, by, -margin, -margin, width_ + margin, height_ + margin)) return;
  painter_.drawLine(QPointF(ax, ay), QPointF(bx, by));
}

void QPainterCanvas3D::Rectangle(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  // Keep the rectangle near the device: the parts far outside are not seen.
  const int l = std::max(x1, -10), t = std::max(y1, -10);
  const int r = std::min(x2, width_ + 10), b = std::min(y2, height_ + 10);
  if (r <= l || b <= t) return;
  // x2 and y2 are exclusive, while drawRect outlines one pixel beyond the given size. From 10 to
  // 20 the width passed is 9, and a thin outline covers pixels 10 to 19.
  painter_.drawRect(QRect(l, t, r - l - 1, b - t - 1));
}

void QPainterCanvas3D::Ellipse(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  if (x2 < -100 || y2 < -100 || x1 > width_ + 100 || y1 > height_ + 100) return;
  // Recorded for FloodFillToBorder, which has no pixels to look at. An ellipse skipped as too far
  // outside leaves the earlier record in place.
  lastEllipse_ = QRect(x1, y1, x2 - x1, y2 - y1);
  lastEllipsePen_ = penColour_;
  haveEllipse_ = true;
  // A box of one pixel is a dot as wide as the pen.
  if (x2 - x1 <= 1 && y2 - y1 <= 1) painter_.drawPoint(x1, y1);
  else painter_.drawEllipse(QRect(x1, y1, x2 - x1 - 1, y2 - y1 - 1));
}

int QPainterCanvas3D::TextWidth(const std::string& text) {
  return painter_.fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

int QPainterCanvas3D::TextHeight() { return painter_.fontMetrics().height(); }

// y is the top of the line, so the ascent is added to reach the baseline that drawText expects. A
// solid brush first fills the text's box with the brush colour.
void QPainterCanvas3D::Text(int x, int y, const std::string& text) {
  if (text.empty() || x > width_ || y > height_) return;
  const QString s = QString::fromStdString(text);
  const QFontMetrics metrics = painter_.fontMetrics();
  if (brushSolid_) {
    const QRect box(x, y, metrics.horizontalAdvance(s), metrics.height());
    painter_.fillRect(box, ToQColor(brushColour_));
  }
  const QPen kept = painter_.pen();
  painter_.setPen(ToQColor(fontColour_));
  painter_.drawText(QPoint(x, y + metrics.ascent()), s);
  painter_.setPen(kept);
}

void QPainterCanvas3D::FloodFillToBorder(int x, int y, TColor border) {
  // Without pixels to search, the area around the point is the circle that
  // was drawn last with the border colour.
  if (!haveEllipse_ || lastEllipsePen_ != border || !lastEllipse_.contains(x, y) || !brushSolid_) return;
  painter_.save();
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(ToQColor(brushColour_));
  // The box shrinks by one pixel at the top left and two at the bottom right, so the fill stays
  // within a thin outline: a box 10 wide gives a fill 7 wide.
  painter_.drawEllipse(lastEllipse_.adjusted(1, 1, -2, -2));
  painter_.restore();
}

void QPainterCanvas3D::ShadedTriangles(const ShadedVertex (&v)[6]) {
  for (int t = 0; t < 2; ++t) {
    const ShadedVertex& a = v[3 * t];
    const ShadedVertex& b = v[3 * t + 1];
    const ShadedVertex& c = v[3 * t + 2];
    const int l = std::max(0, std::min({a.x, b.x, c.x}));
    const int r = std::min(width_ - 1, std::max({a.x, b.x, c.x}));
    const int top = std::max(0, std::min({a.y, b.y, c.y}));
    const int bottom = std::min(height_ - 1, std::max({a.y, b.y, c.y}));
    if (l > r || top > bottom) continue;
    // Each triangle is shaded in a transparent patch covering only its visible box and then drawn
    // as an image, which needs no access to the device's pixels. Pixels outside the triangle stay
    // transparent and leave the picture as it was.
    QImage patch(r - l + 1, bottom - top + 1, QImage::Format_ARGB32);
    patch.fill(Qt::transparent);
    FillGouraudTriangle(reinterpret_cast<uint32_t*>(patch.bits()), patch.width(), patch.height(),
                        patch.bytesPerLine() / 4, l, top, a, b, c);
    painter_.drawImage(l, top, patch);
  }
}

void QPainterCanvas3D::DrawPlotIcon(int x1, int y1, int x2, int y2) {
  if (x2 <= x1 || y2 <= y1) return;
  painter_.save();
  painter_.setRenderHint(QPainter::SmoothPixmapTransform);
  painter_.drawImage(QRect(x1, y1, x2 - x1, y2 - y1), PlotIcon3D());
  painter_.restore();
}

// ---- image canvas -----------------------------------------------------------------

QImageCanvas3D::QImageCanvas3D(QPainter& painter, QImage& image)
    : QPainterCanvas3D(painter, image.width(), image.height()),
      bits_(image.bits()),
      stride_(image.bytesPerLine() / 4) {}

namespace {

// Boxes up to this side are copied from a stamp.
constexpr int kStampSide = 64;

}  // namespace

// Returns the pixels of an ellipse of this size in the current pen and brush, drawing it once and
// reusing it afterwards. Unusable results are stored too, so the test is not repeated; they give
// null and the caller paints normally. Use the pointer before the next call, which may add to
// stamps_.
const QImageCanvas3D::EllipseStamp* QImageCanvas3D::StampFor(int width, int height) {
  for (const EllipseStamp& s : stamps_)
    if (s.pen == penColour_ && s.penWidth == penWidth_ && s.brushSolid == brushSolid_ &&
        (!brushSolid_ || s.brush == brushColour_) && s.width == width && s.height == height)
      return s.usable ? &s : nullptr;
  EllipseStamp s;
  s.pen = penColour_;
  s.penWidth = penWidth_;
  s.brushSolid = brushSolid_;
  s.brush = brushColour_;
  s.width = width;
  s.height = height;
  // The patch leaves a margin wider than the pen all round; a circle that
  // reaches its edge, or sets a pixel only in part, is not copied.
  const int margin = std::max(1, penWidth_) + 2;
  QImage patch(width + 2 * margin, height + 2 * margin, QImage::Format_ARGB32);
  patch.fill(Qt::transparent);
  {
    QPainter p(&patch);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(painter_.pen());
    p.setBrush(painter_.brush());
    // Must match the rectangle QPainterCanvas3D::Ellipse draws, or copied and painted circles
    // would differ. With a pen of 1 the margin is 3, so a box 8 wide fills patch columns 3 to 10,
    // stored as offsets 0 to 7.
    p.drawEllipse(QRect(margin, margin, width - 1, height - 1));
  }
  s.usable = true;
  for (int y = 0; y < patch.height() && s.usable; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(patch.constScanLine(y));
    for (int x = 0; x < patch.width(); ++x) {
      const uint32_t alpha = row[x] >> 24;
      if (alpha == 0) continue;
      const bool edge = x == 0 || y == 0 || x == patch.width() - 1 || y == patch.height() - 1;
      if (alpha != 255 || edge) {
        s.usable = false;
        break;
      }
      s.dx.push_back(x - margin);
      s.dy.push_back(y - margin);
      s.value.push_back(row[x]);
    }
  }
  stamps_.push_back(std::move(s));
  return stamps_.back().usable ? &stamps_.back() : nullptr;
}

void QImageCanvas3D::Ellipse(int x1, int y1, int x2, int y2) {
  const int w = x2 - x1, h = y2 - y1;
  // Only a painter that paints straight into the pixels, without a
  // transform, a clip or smoothing, paints what the stamp holds.
  const bool plain = w >= 2 && h >= 2 && w <= kStampSide && h <= kStampSide &&
                     !painter_.testRenderHint(QPainter::Antialiasing) && !painter_.hasClipping() &&
                     painter_.worldTransform().isIdentity() && painter_.opacity() == 1.0 &&
                     painter_.compositionMode() == QPainter::CompositionMode_SourceOver;
  if (!plain) {
    QPainterCanvas3D::Ellipse(x1, y1, x2, y2);
    return;
  }
  if (x2 < -100 || y2 < -100 || x1 > width_ + 100 || y1 > height_ + 100) return;
  const EllipseStamp* s = StampFor(w, h);
  if (!s) {
    QPainterCanvas3D::Ellipse(x1, y1, x2, y2);
    return;
  }
  lastEllipse_ = QRect(x1, y1, w, h);
  lastEllipsePen_ = penColour_;
  haveEllipse_ = true;
  auto* pixels = reinterpret_cast<uint32_t*>(bits_);
  const std::size_t n = s->value.size();
  for (std::size_t p = 0; p < n; ++p) {
    const int x = x1 + s->dx[p], y = y1 + s->dy[p];
    // Direct writes bypass the painter's clipping to the image, so each pixel is checked here.
    if (x < 0 || y < 0 || x >= width_ || y >= height_) continue;
    pixels[static_cast<qsizetype>(y) * stride_ + x] = s->value[p];
  }
}

void QImageCanvas3D::ShadedTriangles(const ShadedVertex (&v)[6]) {
  // Writes without the painter, so a transform or clip set on it has no effect on the shading.
  auto* pixels = reinterpret_cast<uint32_t*>(bits_);
  FillGouraudTriangle(pixels, width_, height_, stride_, 0, 0, v[0], v[1], v[2]);
  FillGouraudTriangle(pixels, width_, height_, stride_, 0, 0, v[3], v[4], v[5]);
}

void QImageCanvas3D::FloodFillToBorder(int x, int y, TColor border) {
  if (!brushSolid_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  auto* pixels = reinterpret_cast<uint32_t*>(bits_);
  const uint32_t stop = ToQColor(border).rgb() & 0xFFFFFF;
  const uint32_t fill = ToQColor(brushColour_).rgb() | 0xFF000000u;
  // Every pixel that is not of the border colour is open, the fill colour
  // included; the marks keep each pixel to one visit.
  visited_.resize(static_cast<std::size_t>(width_) * height_, 0);
  std::vector<std::size_t> filled;
  const auto index = [&](int px, int py) { return static_cast<std::size_t>(py) * width_ + px; };
  const auto at = [&](int px, int py) -> uint32_t& { return pixels[static_cast<qsizetype>(py) * stride_ + px]; };
  const auto open = [&](int px, int py) { return !visited_[index(px, py)] && (at(px, py) & 0xFFFFFF) != stop; };
  // Scanline fill: each run of open pixels is filled, and the rows above and
  // below it are searched for further runs.
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // Another run may have filled this pixel since it was put on the stack.
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(l - 1, sy)) --l;
    while (r < width_ - 1 && open(r + 1, sy)) ++r;
    for (int px = l; px <= r; ++px) {
      at(px, sy) = fill;
      visited_[index(px, sy)] = 1;
      filled.push_back(index(px, sy));
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= height_) continue;
      bool inRun = false;
      for (int px = l; px <= r; ++px) {
        const bool o = open(px, ny);
        // One seed per run is enough, since it is widened both ways when taken from the stack.
        // Open, open, border, open gives seeds at the first and fourth pixel. Searching only from
        // l to r keeps the fill from slipping diagonally through a border.
        if (o && !inRun) stack.emplace_back(px, ny);
        inRun = o;
      }
    }
  }
  // Clearing just the filled pixels costs as much as the fill, not as much as the whole picture.
  for (std::size_t i : filled) visited_[i] = 0;
}

// ---- whole pictures ----------------------------------------------------------------

QImage DrawViewImage(int width, int height, ViewState3D& view, ProblemModel& model) {
  // A QImage without width or height is null and cannot be painted on, hence at least one pixel.
  // The direct writes of QImageCanvas3D need a format of 32 bits per pixel.
  QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    // The inner block ends the painter before the image is returned.
    QPainter painter(&image);
    QImageCanvas3D canvas(painter, image);
    Draw3D(canvas, width, height, view, model);
  }
  return image;
}

// The canvas changes the painter's hints, pen, brush and font and does not restore them; a caller
// that needs the old state has to save it.
void DrawViewOnPainter(QPainter& painter, int width, int height, ViewState3D& view, ProblemModel& model) {
  QPainterCanvas3D canvas(painter, width, height);
  Draw3D(canvas, width, height, view, model);
}

}  // namespace kalorvisto
