#pragma once
// The main window's workspace: a calm gradient with the program's name, or
// the chosen background picture stretched over the whole area.
#include <QImage>
#include <QMdiArea>
#include <functional>

namespace kalorvisto {

class WorkspaceArea : public QMdiArea {
  Q_OBJECT
 public:
  explicit WorkspaceArea(QWidget* parent = nullptr);
  // A null image shows the plain workspace.
  void SetBackgroundPicture(const QImage& picture);
  const QImage& BackgroundPicture() const { return picture_; }
  // A right-button press on the empty workspace.
  std::function<void()> onRightClick;
  // The pointer moved over the empty workspace: its place and the size of
  // the picture.
  std::function<void(QPoint, QSize)> onMouseMove;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QImage picture_;
};

}  // namespace kalorvisto
