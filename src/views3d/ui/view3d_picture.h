#pragma once
// The picture of the 3D view: shows the last drawing and hands the mouse to
// the window.
#include <QImage>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QWheelEvent;

namespace kalorvisto {

class TPlotGeometrie3D;

class ViewPicture : public QWidget {
 public:
  explicit ViewPicture(TPlotGeometrie3D* owner);
  QImage image;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void mouseDoubleClickEvent(QMouseEvent*) override;
  void wheelEvent(QWheelEvent* e) override;

 private:
  TPlotGeometrie3D* owner_;
};

}  // namespace kalorvisto
