#pragma once
// The pictures of the category wizard: an 8-point volume with its corner
// numbers (two views that alternate) and a cylinder with its axis points.
// A click on a picture is the wizard's.
#include <QWidget>
#include <functional>

namespace kalorvisto {

class VolumePicture : public QWidget {
 public:
  VolumePicture(bool cylinder, QWidget* parent);
  // The hint and the point captions in the language shown.
  void ApplyTexts();
  // The second view of the 8-point volume, with its top face leaning.
  void SetAlternate(bool on);
  std::function<void()> clicked;

 protected:
  void mousePressEvent(QMouseEvent*) override;
  void paintEvent(QPaintEvent*) override;

 private:
  bool cylinder_;
  bool alternate_ = false;
};

}  // namespace kalorvisto
