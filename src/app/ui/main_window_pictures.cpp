// The pictures the main window draws itself: the flame, the glyphs of the
// tool buttons that the style has no picture for, the help picture of the
// tool bar and the program's icon.
#include "app/ui/main_window_pictures.h"

#include <QAction>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "app/ui/main_window.h"
#include "platform/ui/form_scaling.h"

namespace kalorvisto {

namespace {

// A flame filling the box, yellow at its tip, red at its foot.
void PaintFlame(QPainter& p, const QRectF& box) {
  // The curves stay inside their control points, so the flame is narrower than its box: halfway
  // along, the right side lies 0.375 * (0.5 + 0.45) = 0.36 of the width from the centre, the left
  // side 0.34. The pen is the caller's: an outline for the Boundary glyph, none for the program
  // icon.
  const double cx = box.center().x(), w = box.width(), top = box.top(), bottom = box.bottom();
  QPainterPath flame;
  flame.moveTo(cx, top);
  flame.cubicTo(cx + w / 2, top + box.height() * 0.35, cx + w * 0.45, top + box.height() * 0.7, cx, bottom);
  flame.cubicTo(cx - w / 2, top + box.height() * 0.7, cx - w * 0.4, top + box.height() * 0.35, cx, top);
  QLinearGradient g(cx, top, cx, bottom);
  g.setColorAt(0, QColor(255, 225, 70));
  g.setColorAt(1, QColor(222, 50, 20));
  p.setBrush(g);
  p.drawPath(flame);
}

// The glyph in its 32 by 32 box; drawn again at every size the buttons take.
void PaintGlyphShape(QPainter& p, Glyph glyph) {
  const QPen outline(QColor(40, 40, 60), 1.5);
  switch (glyph) {
    case Glyph::Layers: {
      const QColor colours[] = {QColor(190, 190, 190), QColor(205, 160, 110), QColor(150, 150, 150)};
      for (int i = 0; i < 3; ++i) {
        p.setPen(outline);
        p.setBrush(colours[i]);
        // Three bars 8 wide at x = 4, 12 and 20 end at 28, which leaves a margin of 4 on both
        // sides of the 32 box.
        p.drawRect(QRectF(4 + i * 8, 4, 8, 24));
      }
      break;
    }
    case Glyph::Boundary:
      p.setPen(QPen(QColor(160, 40, 10), 1.2));
      PaintFlame(p, QRectF(6, 3, 20, 26));
      break;
    case Glyph::Control: {
      p.setPen(outline);
      p.setBrush(QColor(235, 235, 245));
      p.drawEllipse(QRectF(4, 4, 24, 24));
      p.setPen(QPen(QColor(30, 60, 160), 2.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(16, 16), QPointF(16, 8));
      p.drawLine(QPointF(16, 16), QPointF(22, 19));
      break;
    }
    case Glyph::Graph: {
      p.setPen(QPen(QColor(40, 40, 60), 1.5));
      p.drawLine(5, 27, 28, 27);
      p.drawLine(5, 27, 5, 4);
      p.setPen(QPen(QColor(210, 40, 30), 2.2));
      QPainterPath curve;
      curve.moveTo(6, 25);
      curve.cubicTo(10, 6, 16, 6, 27, 9);
      // drawPath also fills an open path with the current brush, and this case sets none, so it
      // counts on a painter that arrives without a brush.
      p.drawPath(curve);
      p.setPen(QPen(QColor(30, 90, 200), 2.2));
      QPainterPath low;
      low.moveTo(6, 26);
      low.cubicTo(14, 22, 20, 16, 27, 18);
      p.drawPath(low);
      break;
    }
    case Glyph::Grid: {
      p.setPen(QPen(QColor(30, 90, 160), 1.4));
      p.setBrush(QColor(220, 232, 250));
      p.drawRect(QRectF(5, 5, 22, 22));
      // A side of 22 in four parts gives the step of 5.5, so the inner lines lie at 10.5, 16 and
      // 21.5.
      for (int i = 1; i < 4; ++i) {
        p.drawLine(QPointF(5 + i * 5.5, 5), QPointF(5 + i * 5.5, 27));
        p.drawLine(QPointF(5, 5 + i * 5.5), QPointF(27, 5 + i * 5.5));
      }
      break;
    }
    case Glyph::Calculate: {
      p.setPen(QPen(QColor(20, 110, 40), 1.5));
      p.setBrush(QColor(60, 180, 80));
      QPolygonF play;
      play << QPointF(9, 5) << QPointF(27, 16) << QPointF(9, 27);
      p.drawPolygon(play);
      break;
    }
    case Glyph::Description: {
      p.setPen(outline);
      p.setBrush(QColor(255, 255, 240));
      p.drawRect(QRectF(7, 3, 18, 26));
      p.setPen(QPen(QColor(90, 90, 110), 1.2));
      // Lines at y = 9, 13, 17 and 21; the next, 25, is past the limit.
      for (int y = 9; y <= 23; y += 4) p.drawLine(10, y, 22, y);
      break;
    }
    case Glyph::Numbers: {
      p.setPen(outline);
      p.setBrush(QColor(250, 250, 255));
      p.drawRect(QRectF(4, 4, 24, 24));
      QFont f("DejaVu Sans Mono");
      // A pixel size counts in units of the 32 box and so follows the painter's scale; a point
      // size would bring in the device's density as well.
      f.setPixelSize(9);
      f.setBold(true);
      p.setFont(f);
      p.setPen(QColor(30, 60, 160));
      p.drawText(QRectF(5, 5, 22, 11), Qt::AlignCenter, "1.5");
      p.drawText(QRectF(5, 16, 22, 11), Qt::AlignCenter, "20");
      break;
    }
  }
}

}  // namespace

void SetGlyph(QAction* action, Glyph glyph) {
  // The glyph is captured by value, so the painting function stays valid after this call has
  // returned.
  SetPaintedGlyph(action, [glyph](QPainter& p) { PaintGlyphShape(p, glyph); });
}

// The help picture of the tool bar: a blue disc with a question mark.
QPixmap HelpPicture(int side, qreal ratio) {
  // Real pixels, not logical ones: side 24 at ratio 1.25 gives 30. At least 1, because a pixmap
  // without size cannot be painted on.
  const int pixels = std::max(1, static_cast<int>(std::lround(side * ratio)));
  QPixmap pm(pixels, pixels);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // The drawing below keeps to 32 by 32 units; for 30 pixels the scale is 0.9375.
  p.scale(pixels / 32.0, pixels / 32.0);
  // The light centre sits up and left of the disc's own centre (16, 16), which makes the disc look
  // round.
  QRadialGradient g(QPointF(12, 10), 20);
  g.setColorAt(0, QColor(120, 170, 245));
  g.setColorAt(1, QColor(20, 70, 170));
  p.setPen(QPen(QColor(15, 40, 110), 1.2));
  p.setBrush(g);
  p.drawEllipse(QRectF(2, 2, 28, 28));
  QFont f("DejaVu Sans");
  f.setPixelSize(22);
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRectF(2, 2, 28, 28), Qt::AlignCenter, "?");
  // The ratio is set only after painting has ended. Set before, it would scale the painter a
  // second time on top of the scale above.
  p.end();
  pm.setDevicePixelRatio(ratio);
  return pm;
}

QIcon ProgramIcon() {
  QPixmap pm(64, 64);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(150, 150, 155));
  p.drawRoundedRect(QRectF(36, 6, 22, 52), 3, 3);
  p.setBrush(QColor(200, 160, 110));
  p.drawRect(QRectF(44, 6, 6, 52));
  // The flame's box reaches x = 38, past the wall's edge at 36, but the flame itself ends near 20
  // + 0.36 * 36 = 33 and stays clear of the wall.
  PaintFlame(p, QRectF(2, 6, 36, 52));
  return QIcon(pm);
}

}  // namespace kalorvisto
