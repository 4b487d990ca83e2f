#pragma once
// The world map of the number-format dialog: where the point and where the
// comma is the usual decimal separator, drawn in code from rough outlines
// of the land. A press on the map tells its owner to uncover it.
#include <QWidget>
#include <functional>

namespace kalorvisto {

class SeparatorMap : public QWidget {
 public:
  explicit SeparatorMap(QWidget* parent = nullptr);
  std::function<void()> onMouseDown, onMouseUp;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
};

}  // namespace kalorvisto
