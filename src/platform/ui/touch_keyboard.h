#pragma once
// An on-screen keyboard of our own: a grid of keys that types into the
// field that has the keyboard focus, without taking the focus itself.
#include <QWidget>

namespace kalorvisto {

class TouchKeyboard : public QWidget {
  Q_OBJECT
 public:
  explicit TouchKeyboard(QWidget* parent = nullptr);
  // Sends the key of a key's text to the focused widget ("Bksp", "Enter",
  // "Tab", "Space", "Shift" or one character).
  void Press(const QString& key);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool shift_ = false;
};

}  // namespace kalorvisto
