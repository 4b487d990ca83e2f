/*
 * Draws a simplified world map in which each region has the colour of its decimal separator, with
 * a key at the lower left. The outlines are fixed tables in degrees, which Paint converts to the
 * widget's current size at every repaint; nothing is cached, so a resize needs no extra work. The
 * widget passes presses and releases of the left button to two optional callbacks and does not
 * react to them itself.
 */
#include "app/ui/separator_map.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <vector>

namespace kalorvisto {
namespace {

enum class Sep { Point, Comma };

// One closed shape: drawPolygon joins the last point to the first, so the first is not repeated.
// East and north are positive. An outline may not cross the 180 degree meridian, because the
// conversion to pixels is linear and would draw it back across the whole map; the outline of
// Russia therefore stops at 180.
struct Region {
  Sep separator;
  std::vector<QPointF> outline;  // (longitude, latitude) in degrees
};

// Rough outlines, drawn in this order: a region later in the list lies over
// the larger one it is cut from.
const Region kRegions[] = {
    {Sep::Point, {{-168, 66}, {-140, 70}, {-95, 72}, {-80, 63}, {-62, 60}, {-55, 50}, {-66, 44}, {-76, 35},
                  {-81, 25}, {-82, 30}, {-97, 27}, {-97, 20}, {-87, 21}, {-88, 15}, {-83, 9}, {-78, 8},
                  {-85, 12}, {-92, 14}, {-105, 20}, {-110, 24}, {-117, 32}, {-124, 40}, {-124, 48},
                  {-135, 58}, {-150, 60}, {-165, 60}}},
    {Sep::Comma, {{-55, 60}, {-43, 60}, {-20, 70}, {-18, 80}, {-60, 83}, {-72, 77}}},  // Greenland
    {Sep::Comma, {{-24, 64}, {-14, 64}, {-14, 66}, {-22, 66.5}}},                     // Iceland
    {Sep::Comma, {{-78, 8}, {-60, 10}, {-50, 0}, {-35, -6}, {-40, -22}, {-48, -28}, {-58, -38}, {-65, -55},
                  {-72, -50}, {-74, -40}, {-70, -18}, {-80, -5}, {-80, 2}}},           // South America
    // Europe, Russia and the rest of Asia; the regions of the point follow.
    {Sep::Comma, {{-9, 37},  {-9, 43},   {-2, 44},  {-4, 48},  {2, 51},   {8, 54},   {8, 57},  {5, 62},
                  {14, 68},  {25, 71},   {40, 68},  {60, 70},  {80, 73},  {100, 77}, {130, 72}, {160, 70},
                  {180, 68}, {180, 62},  {160, 60}, {142, 52}, {135, 43}, {128, 35}, {122, 30}, {120, 22},
                  {108, 20}, {105, 10},  {100, 13}, {98, 8},   {100, 2},  {104, 1},  {98, 16},  {92, 22},
                  {88, 22},  {80, 15},   {77, 8},   {72, 20},  {67, 25},  {58, 25},  {56, 27},  {50, 30},
                  {48, 29},  {52, 24},   {56, 24},  {59, 22},  {52, 16},  {44, 12},  {43, 16},  {35, 28},
                  {34, 31},  {36, 36},   {28, 37},  {26, 40},  {22, 36},  {16, 38},  {12, 44},  {8, 44},
                  {3, 42},   {-5, 36}}},
    {Sep::Point, {{-6, 50}, {2, 51}, {-2, 56}, {-3, 59}, {-6, 58}, {-5, 55}, {-10, 54}, {-10, 51.5}}},  // Britain, Ireland
    {Sep::Point, {{75, 38}, {80, 45}, {88, 49}, {100, 43}, {112, 45}, {120, 50}, {127, 53}, {135, 48},
                  {131, 42}, {122, 40}, {122, 30}, {120, 22}, {108, 20}, {100, 22}, {98, 28}, {88, 28},
                  {78, 32}}},                                                          // China
    {Sep::Point, {{125, 38}, {129, 38}, {129, 35}, {126, 34}}},                         // Korea
    {Sep::Point, {{130, 31}, {135, 34}, {140, 36}, {142, 40}, {141, 45}, {145, 44}, {141, 41}, {140, 35},
                  {133, 33}}},                                                         // Japan
    {Sep::Point, {{68, 24}, {72, 20}, {77, 8}, {80, 15}, {88, 22}, {92, 22}, {97, 28}, {88, 28}, {80, 31},
                  {74, 35}, {70, 30}}},                                                // India
    {Sep::Point, {{98, 20}, {100, 13}, {98, 8}, {100, 2}, {104, 1}, {103, 10}, {105, 15}, {101, 20}}},
    {Sep::Point, {{35, 28}, {43, 16}, {44, 12}, {52, 16}, {59, 22}, {56, 24}, {52, 24}, {48, 29}, {40, 32},
                  {36, 32}}},                                                          // Arabia
    {Sep::Point, {{120, 18}, {122, 18}, {126, 7}, {122, 7}}},                           // the Philippines
    {Sep::Comma, {{95, 5}, {106, -6}, {115, -8}, {120, -9}, {125, -8}, {140, -9}, {141, -2}, {130, 0},
                  {118, 5}, {110, 2}, {100, -2}}},                                     // Indonesia
    {Sep::Point, {{114, -22}, {114, -34}, {118, -35}, {130, -32}, {140, -38}, {150, -37}, {153, -28},
                  {145, -15}, {142, -11}, {136, -12}, {130, -12}, {122, -17}}},        // Australia
    {Sep::Point, {{167, -46}, {174, -41}, {178, -38}, {173, -35}, {172, -41}}},        // New Zealand
    {Sep::Comma, {{-17, 15}, {-17, 21}, {-10, 30}, {-6, 36}, {10, 37}, {20, 32}, {32, 31}, {34, 28}, {43, 12},
                  {51, 12}, {42, -2}, {40, -15}, {35, -25}, {30, -32}, {20, -35}, {18, -30}, {12, -18},
                  {13, -5}, {9, 4}, {-8, 5}, {-15, 10}}},                              // Africa
    {Sep::Comma, {{44, -25}, {47, -25}, {50, -15}, {49, -12}, {44, -17}}},              // Madagascar
    {Sep::Point, {{25, 31}, {32, 31}, {35, 28}, {35, 22}, {25, 22}}},                   // Egypt
    {Sep::Point, {{-3, 5}, {1, 6}, {4, 6}, {9, 4}, {14, 7}, {14, 13}, {4, 13}, {-3, 11}}},  // Ghana, Nigeria
    {Sep::Point, {{34, 4}, {42, -2}, {40, -10}, {30, -10}, {30, 0}}},                  // East Africa
};

// Shared by the land and the key, so the two cannot come to differ.
QColor Colour(Sep s) { return s == Sep::Point ? QColor(230, 160, 40) : QColor(70, 160, 90); }

void Paint(QPainter& p, QSizeF size) {
  p.setRenderHint(QPainter::Antialiasing);
  const QRectF box(0, 0, size.width(), size.height());
  QLinearGradient sea(0, 0, 0, box.height());
  sea.setColorAt(0, QColor(150, 195, 235));
  sea.setColorAt(1, QColor(95, 150, 210));
  p.fillRect(box, sea);
  // Longitude -180..180 and latitude 84..-58 over the whole box.
  const double top = 84, bottom = -58;
  // Longitude and latitude are scaled separately, so the map stretches with the box instead of
  // keeping its proportions. Latitude is subtracted from the top because y runs downwards on the
  // screen. In a box of 720 by 284, the point (90, 13) lands at x = 270 / 360 * 720 = 540 and y =
  // 71 / 142 * 284 = 142. An outline point north of 84 or south of -58 would fall outside the box.
  auto at = [&](QPointF lonLat) {
    return QPointF((lonLat.x() + 180) / 360 * box.width(), (top - lonLat.y()) / (top - bottom) * box.height());
  };
  p.setPen(QPen(QColor(255, 255, 255, 60), 0.8));
  // The grid goes in before the land, which covers it. The lines at -180 and 180 are left out, as
  // they would lie on the edges. The casts are required: int to double inside braces is a
  // narrowing conversion.
  for (int lon = -150; lon < 180; lon += 30) p.drawLine(at({double(lon), top}), at({double(lon), bottom}));
  for (int lat = -30; lat <= 60; lat += 30) p.drawLine(at({-180, double(lat)}), at({180, double(lat)}));
  p.setPen(QPen(QColor(40, 50, 40, 150), 0.8));
  for (const Region& r : kRegions) {
    QPolygonF poly;
    for (const QPointF& q : r.outline) poly << at(q);
    p.setBrush(Colour(r.separator));
    p.drawPolygon(poly);
  }
  // The key: the separator each colour stands for.
  QFont f("DejaVu Sans Mono");
  f.setBold(true);
  // The key grows with the map, but its digits never go below 9 pixels. At a height of 250 the
  // font is 16 pixels and s is 20.8.
  f.setPixelSize(std::max(9, int(box.height() / 15)));
  p.setFont(f);
  const double s = f.pixelSize() * 1.3;
  // The two rows take 2.25 * s (two swatches and a gap of a quarter), so starting 2.6 * s above
  // the bottom leaves 0.35 * s free, about 7 pixels at a height of 250.
  const QPointF key(box.width() * 0.02, box.height() - 2.6 * s);
  const Sep order[] = {Sep::Point, Sep::Comma};
  for (int i = 0; i < 2; ++i) {
    const QRectF swatch(key.x(), key.y() + i * 1.25 * s, s, s);
    p.setPen(QPen(QColor(40, 40, 40), 1));
    p.setBrush(Colour(order[i]));
    p.drawRect(swatch);
    p.setPen(Qt::black);
    // The same number written both ways explains the colours without any text to translate.
    p.drawText(QRectF(swatch.right() + 4, swatch.top(), 3 * s, s), Qt::AlignLeft | Qt::AlignVCenter,
               order[i] == Sep::Point ? "1.5" : "1,5");
  }
}

}  // namespace

SeparatorMap::SeparatorMap(QWidget* parent) : QWidget(parent) {
  setMinimumSize(520, 250);
  setCursor(Qt::PointingHandCursor);
}

// The painter lives on the stack, so it has finished before the handler returns, as Qt requires.
void SeparatorMap::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p, size());
}

// The base handler, which would ignore the event, is not called. The press thus stays accepted and
// Qt sends the matching release here too, even if the pointer has left the map by then. An unset
// callback is skipped, since calling it would throw.
void SeparatorMap::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onMouseDown) onMouseDown();
}

// button() is the button that was let go, so releasing the right one while the left is still held
// does not call onMouseUp.
void SeparatorMap::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && onMouseUp) onMouseUp();
}

}  // namespace kalorvisto
