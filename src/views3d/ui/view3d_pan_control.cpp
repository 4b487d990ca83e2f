/*
 * Turns clicks on the arrow buttons and releases of the arrow keys into one step callback with a
 * direction from 0 to 3. The constructor's tables and Direction share that numbering, so a change
 * to one must reach the other. Focus changes trigger a repaint that shows or clears the dotted
 * frame.
 */
#include "views3d/ui/view3d_pan_control.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QToolButton>

namespace kalorvisto {

PanControl::PanControl(std::function<void(int)> step, std::function<void()> entered)
    : step_(std::move(step)), entered_(std::move(entered)) {
  setFocusPolicy(Qt::StrongFocus);
  // Three buttons of 20 pixels and two gaps of 1 make 62.
  setFixedSize(62, 62);
  auto* grid = new QGridLayout(this);
  grid->setSpacing(1);
  grid->setContentsMargins(0, 0, 0, 0);
  const Qt::ArrowType arrows[] = {Qt::UpArrow, Qt::DownArrow, Qt::LeftArrow, Qt::RightArrow};
  // Row and column by direction: left, 2, goes to row 1, column 0.
  const int places[4][2] = {{0, 1}, {2, 1}, {1, 0}, {1, 2}};
  for (int dir = 0; dir < 4; ++dir) {
    auto* b = new QToolButton(this);
    b->setArrowType(arrows[dir]);
    b->setObjectName(QString("Pan") + (dir == 0 ? "Up" : dir == 1 ? "Down" : dir == 2 ? "Left" : "Right"));
    b->setFixedSize(20, 20);
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet("QToolButton { background: maroon; border: none; }");
    connect(b, &QToolButton::clicked, this, [this, dir] { step_(dir); });
    grid->addWidget(b, places[dir][0], places[dir][1]);
    buttons_[dir] = b;
  }
}

int PanControl::Direction(int key) {
  switch (key) {
    case Qt::Key_Up: return 0;
    case Qt::Key_Down: return 1;
    case Qt::Key_Left: return 2;
    case Qt::Key_Right: return 3;
    default: return -1;
  }
}

void PanControl::keyPressEvent(QKeyEvent* e) {
  // Accepted so that the arrow does not pass on to the parent widget.
  if (Direction(e->key()) >= 0) e->accept();
  else QWidget::keyPressEvent(e);
}

void PanControl::keyReleaseEvent(QKeyEvent* e) {
  const int dir = Direction(e->key());
  if (dir < 0) {
    QWidget::keyReleaseEvent(e);
    return;
  }
  e->accept();
  // A held key repeats its press; the step comes with the real release.
  if (!e->isAutoRepeat()) step_(dir);
}

void PanControl::focusInEvent(QFocusEvent* e) {
  QWidget::focusInEvent(e);
  entered_();
  update();
}

void PanControl::focusOutEvent(QFocusEvent* e) {
  QWidget::focusOutEvent(e);
  update();
}

void PanControl::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  QPainter p(this);
  p.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
  // A pen of width 1 draws the right and bottom edges one pixel outside the rectangle, hence the
  // -1.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kalorvisto
