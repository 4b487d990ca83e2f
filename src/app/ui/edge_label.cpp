/*
 * Paints a text turned a quarter clockwise and calls onClick on a left press.
 */
#include "app/ui/edge_label.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

namespace kalorvisto {

RotatedLabel::RotatedLabel(QWidget* parent) : QWidget(parent) { setCursor(Qt::PointingHandCursor); }

void RotatedLabel::SetText(const QString& text) {
  text_ = text;
  resize(sizeHint());
  update();
}

QSize RotatedLabel::sizeHint() const {
  const QFontMetrics fm(font());
  // Height and width trade places: text 80 wide and 14 high needs 22 by 96.
  return {fm.height() + 8, fm.horizontalAdvance(text_) + 16};
}

void RotatedLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), QColor(255, 255, 225));
  p.setPen(QColor(110, 110, 120));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(QColor(0, 0, 170));
  // With the origin at the top right, x runs down and y runs left, hence the swapped rectangle
  // below.
  p.translate(width(), 0);
  p.rotate(90);
  p.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, text_);
}

void RotatedLabel::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton && onClick) onClick();
}

}  // namespace kalorvisto
