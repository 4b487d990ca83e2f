/*
 * Draws either a cylinder with its axis or an 8-point volume with numbered corners, scaled to the
 * size of the widget. Both shapes are given in unit coordinates, and paintEvent projects them to
 * pixels. The setters only store state and call update(), so the drawing itself follows in a later
 * paint event.
 */
#include "model3d/ui/volume_picture.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/text_table.h"

namespace kalorvisto {

namespace {
QString T(int id) { return QString::fromStdString(LoadTextTableEntry(id)); }
}  // namespace

VolumePicture::VolumePicture(bool cylinder, QWidget* parent) : QWidget(parent), cylinder_(cylinder) {
  setMinimumSize(120, 100);
  ApplyTexts();
}

void VolumePicture::ApplyTexts() {
  setToolTip(T(840));
  update();
}

void VolumePicture::SetAlternate(bool on) {
  alternate_ = on;
  update();
}

void VolumePicture::mousePressEvent(QMouseEvent*) {
  // The callback is optional: without one a click does nothing.
  if (clicked) clicked();
}

void VolumePicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.fillRect(rect(), QColor(250, 250, 240));
  const double w = width() * 0.5, h = height() * 0.45, dx = width() * 0.2, dy = -height() * 0.18;
  const QPointF o(width() * 0.12, height() * 0.88);
  // Oblique projection: x runs right, z up, and y slants right and up as depth. At 200 by 100
  // pixels the origin is (24, 88) and the point (1, 1, 1) lands on (164, 25).
  auto P = [&](double x, double y, double z) { return o + QPointF(x * w + y * dx, -z * h + y * dy); };
  if (cylinder_) {
    const QPointF a = P(0.5, 0.5, 0), b = P(0.5, 0.5, 1);
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(QColor(200, 220, 240));
    const double rx = w * 0.35, ry = h * 0.18;
    p.drawRect(QRectF(a.x() - rx, b.y(), 2 * rx, a.y() - b.y()));
    p.drawEllipse(a, rx, ry);
    p.drawEllipse(b, rx, ry);
    p.setPen(QPen(Qt::red, 2, Qt::DashLine));
    p.drawLine(a, b);
    p.setPen(Qt::black);
    p.drawText(a + QPointF(rx + 4, 4), T(812) + " 1");
    p.drawText(b + QPointF(rx + 4, 4), T(812) + " 2");
    p.drawLine(b, b + QPointF(rx, 0));
    p.drawText(b + QPointF(rx * 0.25, ry + 12), "R");
    return;
  }
  // Entry 0 is a filler, so that the index equals the corner number drawn.
  static const double c[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  QPointF q[9];
  for (int m = 1; m <= 8; ++m) {
    // The second view leans the top face: a general 8-point volume.
    const double lean = alternate_ && c[m][2] > 0 ? 0.25 : 0;
    q[m] = P(c[m][0] + lean, c[m][1], c[m][2]);
  }
  static const int edges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                   {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};
  for (const auto& e : edges) {
    // Corner 4 is the far lower left one, so its three edges lie behind the volume and are dashed.
    const bool hidden = e[0] == 4 || e[1] == 4;
    p.setPen(QPen(Qt::darkBlue, 1.5, hidden ? Qt::DashLine : Qt::SolidLine));
    p.drawLine(q[e[0]], q[e[1]]);
  }
  p.setPen(Qt::red);
  for (int m = 1; m <= 8; ++m) p.drawText(q[m] + QPointF(-10, m <= 4 ? 14 : -4), QString::number(m));
}

}  // namespace kalorvisto
