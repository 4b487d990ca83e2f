#pragma once
// The label whose text runs down the right edge of the main window's
// workspace (the e-mail label): shown while the pointer is at that edge; a
// click on it is the e-mail command.
#include <QString>
#include <QWidget>
#include <functional>

namespace kalorvisto {

class RotatedLabel : public QWidget {
 public:
  explicit RotatedLabel(QWidget* parent);
  void SetText(const QString& text);
  std::function<void()> onClick;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent* e) override;

 private:
  QString text_;
};

}  // namespace kalorvisto
