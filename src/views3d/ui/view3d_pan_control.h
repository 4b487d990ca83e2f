#pragma once
// The four-way pan control of the 3D view: four direction buttons in a
// rhomb. It takes the focus as one control (its buttons take none), steps
// once when an arrow key is released while it has the focus, and tells when
// it gets the focus.
#include <QWidget>
#include <functional>

class QFocusEvent;
class QKeyEvent;
class QPaintEvent;
class QToolButton;

namespace kalorvisto {

class PanControl : public QWidget {
 public:
  // `step` takes the direction: 0 up, 1 down, 2 left, 3 right.
  PanControl(std::function<void(int)> step, std::function<void()> entered);
  QToolButton* Button(int dir) const { return buttons_[dir]; }

 protected:
  static int Direction(int key);
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void paintEvent(QPaintEvent*) override;

 private:
  std::function<void(int)> step_;
  std::function<void()> entered_;
  QToolButton* buttons_[4] = {};
};

}  // namespace kalorvisto
