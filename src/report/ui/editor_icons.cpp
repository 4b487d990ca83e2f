/*
 * Paints the tool bar pictures by hand with QPainter on a 32 x 32 pixel canvas and hands each out
 * as a QIcon. EditorIcon picks the glyph by its enum value and composes it from literal
 * coordinates and the shared helpers for a sheet, text lines, a word band, a flame and a graph.
 * Shapes are painted back to front, so the order of the calls decides what covers what. The
 * helpers leave their own pen and brush set on the painter, so code that draws after one of them
 * sets its own first.
 */
#include "report/ui/editor_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kalorvisto {
namespace {

const QColor kInk(40, 40, 60);

// A sheet of paper with a folded corner.
void Sheet(QPainter& p, const QRectF& r, const QColor& fill = QColor(255, 255, 250)) {
  // The outline leaves out the top right corner, and the two lines drawn after it add the
  // turned-down flap inside the cut.
  QPainterPath path;
  // The fold is a third of the width: for QRectF(5, 3, 18, 25) it is 6, so the cut runs from (17,
  // 3) to (23, 9).
  const double fold = r.width() / 3;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - fold, r.top());
  path.lineTo(r.right(), r.top() + fold);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(fill);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
  p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Draws lines from y1 down to y2, both included when the step meets them: 23 to 27 by 2.5 gives
// lines at 23 and 25.5. The step must be positive, or the loop does not end.
void TextLines(QPainter& p, double x1, double x2, double y1, double y2, double step) {
  p.setPen(QPen(QColor(110, 110, 130), 1.0));
  for (double y = y1; y <= y2; y += step) p.drawLine(QPointF(x1, y), QPointF(x2, y));
}

// A coloured band with a short word across the lower half of a sheet.
void Band(QPainter& p, const QRectF& r, const QColor& colour, const QString& word) {
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawRoundedRect(r, 2, 2);
  QFont f("DejaVu Sans");
  // The size is set in pixels, so the word keeps its proportion to the band whatever the
  // resolution: a band 10 high gets letters of 8 pixels.
  f.setPixelSize(static_cast<int>(r.height() * 0.8));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(r, Qt::AlignCenter, word);
}

// One closed outline in fractions of r: from the bottom centre up the left side to the tip, down
// into a notch at the right, and back round to the bottom. Some control points lie outside r to
// make the sides bulge.
void Flame(QPainter& p, const QRectF& r) {
  QPainterPath flame;
  const double x = r.left(), y = r.top(), w = r.width(), h = r.height();
  flame.moveTo(x + w * 0.5, y + h);
  flame.cubicTo(x - w * 0.1, y + h * 0.85, x + w * 0.1, y + h * 0.4, x + w * 0.45, y);
  flame.cubicTo(x + w * 0.45, y + h * 0.35, x + w * 0.75, y + h * 0.35, x + w * 0.7, y + h * 0.2);
  flame.cubicTo(x + w * 1.1, y + h * 0.5, x + w * 1.05, y + h * 0.9, x + w * 0.5, y + h);
  // The gradient runs upwards in the painter's coordinates, position 0 (red) at the bottom of r
  // and 1 (yellow) at its top.
  QLinearGradient g(0, y + h, 0, y);
  g.setColorAt(0, QColor(200, 30, 20));
  g.setColorAt(1, QColor(250, 190, 40));
  p.setPen(QPen(QColor(160, 40, 10), 1.0));
  p.setBrush(g);
  p.drawPath(flame);
}

// A small graph: axes and a curve.
void Graph(QPainter& p, const QRectF& r, const QColor& curve) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(255, 255, 255));
  p.drawRect(r);
  p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.right() - 2, r.bottom() - 3));
  p.drawLine(QPointF(r.left() + 3, r.bottom() - 3), QPointF(r.left() + 3, r.top() + 2));
  QPainterPath c;
  c.moveTo(r.left() + 4, r.bottom() - 4);
  c.cubicTo(r.left() + r.width() * 0.35, r.top() + 2, r.left() + r.width() * 0.6, r.top() + 3, r.right() - 3,
            r.top() + r.height() * 0.35);
  p.setPen(QPen(curve, 2.0));
  // Without this the white brush of the frame would still be set, and drawPath would fill the open
  // curve as if it were closed, over the axes.
  p.setBrush(Qt::NoBrush);
  p.drawPath(c);
}

}  // namespace

QIcon EditorIcon(EditorGlyph glyph) {
  QPixmap pm(32, 32);
  // A new pixmap has undefined contents, so it is cleared before the first shape; what no shape
  // covers stays see-through.
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  // There is no default case: a value without a case of its own gives an empty, transparent icon.
  switch (glyph) {
    case EditorGlyph::Print: {
      Sheet(p, QRectF(9, 3, 14, 12));
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(QColor(170, 175, 190));
      // The body starts at y 12 and covers the last 3 pixels of the sheet, which ends at 15, so
      // the paper seems to stick out of the printer.
      p.drawRoundedRect(QRectF(3, 12, 26, 12), 2, 2);
      p.setBrush(QColor(255, 255, 250));
      p.drawRect(QRectF(8, 20, 16, 9));
      TextLines(p, 10, 22, 23, 27, 2.5);
      p.setBrush(QColor(60, 200, 80));
      p.setPen(Qt::NoPen);
      p.drawEllipse(QRectF(24, 15, 3, 3));
      break;
    }
    case EditorGlyph::Paper: {
      Sheet(p, QRectF(5, 3, 18, 25));
      TextLines(p, 8, 19, 9, 22, 3.5);
      // A set square: the settings of the printed page.
      p.setPen(QPen(QColor(30, 90, 200), 1.6));
      // Alpha 200 lets the sheet and its text lines show faintly through the set square; the lens
      // of Preview does the same.
      p.setBrush(QColor(200, 220, 255, 200));
      QPolygonF square;
      square << QPointF(17, 14) << QPointF(29, 28) << QPointF(17, 28);
      p.drawPolygon(square);
      break;
    }
    case EditorGlyph::Preview: {
      Sheet(p, QRectF(4, 3, 18, 25));
      TextLines(p, 7, 18, 9, 24, 3.5);
      p.setPen(QPen(kInk, 2.0));
      p.setBrush(QColor(210, 235, 255, 200));
      p.drawEllipse(QRectF(14, 13, 11, 11));
      p.setPen(QPen(kInk, 3.0, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(23.5, 22.5), QPointF(28.5, 27.5));
      break;
    }
    case EditorGlyph::Undo: {
      QPainterPath arc;
      arc.moveTo(9, 12);
      arc.cubicTo(16, 5, 28, 9, 26, 19);
      arc.cubicTo(25, 24, 20, 27, 14, 26);
      p.setPen(QPen(QColor(30, 90, 200), 3.0, Qt::SolidLine, Qt::RoundCap));
      p.setBrush(Qt::NoBrush);
      p.drawPath(arc);
      // The arrow head lies over the start of the arc at (9, 12) and hides its round cap, so it is
      // painted last.
      QPolygonF head;
      head << QPointF(4, 7) << QPointF(13, 7) << QPointF(6, 16);
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(30, 90, 200));
      p.drawPolygon(head);
      break;
    }
    case EditorGlyph::Cut: {
      p.setPen(QPen(kInk, 1.8));
      p.drawLine(QPointF(11, 4), QPointF(20, 20));
      p.drawLine(QPointF(21, 4), QPointF(12, 20));
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(200, 40, 30), 2.2));
      p.drawEllipse(QRectF(6, 19, 8, 8));
      p.drawEllipse(QRectF(18, 19, 8, 8));
      break;
    }
    case EditorGlyph::Copy: {
      Sheet(p, QRectF(4, 3, 15, 20));
      TextLines(p, 6, 14, 9, 19, 3);
      // The second sheet is filled and overlaps the first, so it has to come after the first
      // sheet's text lines to hide them.
      Sheet(p, QRectF(13, 9, 15, 20));
      TextLines(p, 15, 24, 15, 25, 3);
      break;
    }
    case EditorGlyph::Paste: {
      p.setPen(QPen(kInk, 1.2));
      p.setBrush(QColor(190, 140, 80));
      p.drawRoundedRect(QRectF(4, 5, 18, 24), 2, 2);
      p.setBrush(QColor(170, 175, 190));
      p.drawRoundedRect(QRectF(9, 2, 8, 6), 1.5, 1.5);
      Sheet(p, QRectF(14, 11, 14, 18));
      TextLines(p, 16, 24, 17, 26, 3);
      break;
    }
    case EditorGlyph::Pdf:
      Sheet(p, QRectF(5, 2, 20, 28));
      TextLines(p, 8, 20, 8, 14, 3);
      Band(p, QRectF(2, 17, 26, 10), QColor(200, 30, 30), "PDF");
      break;
    case EditorGlyph::Html: {
      p.setPen(QPen(QColor(20, 80, 160), 1.4));
      p.setBrush(QColor(150, 200, 250));
      p.drawEllipse(QRectF(3, 3, 26, 26));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(QRectF(10, 3, 12, 26));
      p.drawLine(QPointF(16, 3), QPointF(16, 29));
      p.drawLine(QPointF(3, 16), QPointF(29, 16));
      // At this height the circle of radius 13 round (16, 16) reaches from about 4.7 to 27.3, so
      // the line from 5.5 to 26.5 stays inside it; the line at 22.5 mirrors it.
      p.drawLine(QPointF(5.5, 9.5), QPointF(26.5, 9.5));
      p.drawLine(QPointF(5.5, 22.5), QPointF(26.5, 22.5));
      break;
    }
    case EditorGlyph::Word:
      Sheet(p, QRectF(5, 2, 20, 28));
      TextLines(p, 8, 20, 8, 14, 3);
      Band(p, QRectF(2, 17, 26, 10), QColor(40, 90, 180), "W");
      break;
    case EditorGlyph::Writer:
      Sheet(p, QRectF(5, 2, 20, 28));
      TextLines(p, 8, 20, 8, 14, 3);
      Band(p, QRectF(2, 17, 26, 10), QColor(20, 130, 150), "Wr");
      break;
    case EditorGlyph::BoundaryFigures:
      Graph(p, QRectF(2, 6, 22, 22), QColor(210, 40, 30));
      Flame(p, QRectF(19, 2, 11, 16));
      break;
    case EditorGlyph::LayerFigures: {
      Graph(p, QRectF(2, 8, 20, 20), QColor(30, 90, 200));
      const QColor colours[] = {QColor(190, 190, 190), QColor(205, 160, 110), QColor(150, 150, 150)};
      p.setPen(QPen(kInk, 1.0));
      for (int i = 0; i < 3; ++i) {
        p.setBrush(colours[i]);
        // The three layers stand side by side at x 21, 24.5 and 28 and end at 31.5, just inside
        // the canvas.
        p.drawRect(QRectF(21 + i * 3.5, 2, 3.5, 18));
      }
      break;
    }
    case EditorGlyph::ResultFigures:
      Graph(p, QRectF(3, 3, 26, 26), QColor(210, 40, 30));
      p.setPen(QPen(QColor(30, 90, 200), 2.0));
      p.drawLine(QPointF(7, 25), QPointF(26, 20));
      break;
    case EditorGlyph::AllFigures:
      // Painted from the rearmost graph to the front one, each shifted 4 left and 5 down, so the
      // white frames cover the graphs behind.
      Graph(p, QRectF(10, 2, 20, 17), QColor(30, 90, 200));
      Graph(p, QRectF(6, 7, 20, 17), QColor(20, 150, 60));
      Graph(p, QRectF(2, 12, 20, 17), QColor(210, 40, 30));
      break;
    case EditorGlyph::Help: {
      p.setPen(QPen(QColor(20, 80, 160), 1.4));
      p.setBrush(QColor(60, 130, 220));
      p.drawEllipse(QRectF(3, 3, 26, 26));
      QFont f("DejaVu Sans");
      f.setPixelSize(20);
      f.setBold(true);
      p.setFont(f);
      p.setPen(Qt::white);
      p.drawText(QRectF(3, 3, 26, 26), Qt::AlignCenter, "?");
      break;
    }
    case EditorGlyph::Close: {
      p.setPen(QPen(QColor(150, 20, 20), 1.4));
      p.setBrush(QColor(220, 60, 50));
      p.drawEllipse(QRectF(3, 3, 26, 26));
      p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(QPointF(11, 11), QPointF(21, 21));
      p.drawLine(QPointF(21, 11), QPointF(11, 21));
      break;
    }
  }
  return QIcon(pm);
}

}  // namespace kalorvisto
