#include "app/ui/workspace_area.h"

#include <QLinearGradient>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>

namespace kalorvisto {

WorkspaceArea::WorkspaceArea(QWidget* parent) : QMdiArea(parent) {
  // Moves without a pressed button reach the workspace too.
  viewport()->setMouseTracking(true);
  // A window that closes gives the front back to the one the user had
  // there before it (the model form after its wizard), not to the oldest
  // window of the workspace.
  setActivationOrder(QMdiArea::ActivationHistoryOrder);
}

void WorkspaceArea::mouseMoveEvent(QMouseEvent* event) {
  QMdiArea::mouseMoveEvent(event);
  if (onMouseMove) onMouseMove(event->position().toPoint(), viewport()->size());
}

void WorkspaceArea::SetBackgroundPicture(const QImage& picture) {
  picture_ = picture;
  viewport()->update();
}

void WorkspaceArea::paintEvent(QPaintEvent* event) {
  QMdiArea::paintEvent(event);
  QPainter p(viewport());
  if (!picture_.isNull()) {
    // Stretched to the full area; its proportions are not kept.
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(viewport()->rect(), picture_);
    return;
  }
  QLinearGradient g(0, 0, 0, viewport()->height());
  g.setColorAt(0, QColor(58, 84, 122));
  g.setColorAt(1, QColor(18, 30, 52));
  p.fillRect(viewport()->rect(), g);
  QFont f("DejaVu Sans");
  f.setPixelSize(std::max(24, viewport()->height() / 12));
  f.setBold(true);
  p.setFont(f);
  p.setPen(QColor(255, 255, 255, 40));
  p.drawText(viewport()->rect().adjusted(0, 0, -40, -30), Qt::AlignRight | Qt::AlignBottom, "Kalorvisto");
}

void WorkspaceArea::mousePressEvent(QMouseEvent* event) {
  QMdiArea::mousePressEvent(event);
  bool childOpen = false;
  for (QMdiSubWindow* w : subWindowList())
    if (w->isVisible()) childOpen = true;
  if (event->button() == Qt::RightButton && !childOpen && onRightClick) onRightClick();
}

}  // namespace kalorvisto
