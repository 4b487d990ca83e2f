/*
 * Paints its image unscaled from the top left and hands mouse and wheel events to the owner,
 * positions rounded to whole pixels.
 */
#include "views3d/ui/view3d_picture.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "views3d/ui/view3d_window.h"

namespace kalorvisto {

ViewPicture::ViewPicture(TPlotGeometrie3D* owner) : QWidget(nullptr), owner_(owner) {
  setObjectName("Image1");
  // Without tracking, Qt reports moves only while a button is held; the node read-out needs the
  // others too.
  setMouseTracking(true);
}

void ViewPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  if (!image.isNull()) p.drawImage(0, 0, image);
}

void ViewPicture::mouseMoveEvent(QMouseEvent* e) {
  owner_->PictureMouseMove(qRound(e->position().x()), qRound(e->position().y()));
}

void ViewPicture::mousePressEvent(QMouseEvent* e) {
  owner_->PictureMousePress(qRound(e->position().x()), qRound(e->position().y()));
}

void ViewPicture::mouseReleaseEvent(QMouseEvent*) { owner_->PictureMouseRelease(); }

void ViewPicture::mouseDoubleClickEvent(QMouseEvent*) { owner_->OpenNodeAction(); }

void ViewPicture::wheelEvent(QWheelEvent* e) {
  // A sideways scroll has y 0 and must not count as down.
  if (e->angleDelta().y() != 0) owner_->PictureWheel(e->angleDelta().y() > 0);
  e->accept();
}

}  // namespace kalorvisto
