// The view controls of the 3D view: the camera edits and their track bars,
// the up-vector edits, the eye-angle bar, the plane presets and the pan
// steps. Each stores what it sets into the camera and redraws.
#include <QApplication>
#include <QLineEdit>
#include <QSlider>
#include <algorithm>
#include <cmath>

#include "shell/number_text.h"
#include "views3d/ui/view3d_control_text.h"
#include "views3d/ui/view3d_window.h"
#include "views3d/view_session.h"

namespace kalorvisto {

using namespace view3d;

namespace {

struct HourGlass {
  HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

void TPlotGeometrie3D::ApplyEdit(int e) {
  const double v = Num(Edit[e]);
  switch (e) {
    case 1: view_.ViewPoint.x = v; break;
    case 2: view_.ViewPoint.y = v; break;
    case 3: view_.ViewPoint.z = v; break;
    case 4: view_.EyePoint.x = v; break;
    case 5: view_.EyePoint.y = v; break;
    case 6: view_.EyePoint.z = v; break;
    case 10: view_.EyeAngle = ClampEyeAngleDegrees(v) / 180.0 * M_PI; break;
    default: return;
  }
  view_.ViewLocks[kLockAllView] = true;
  RedrawIfOpen();
}

void TPlotGeometrie3D::ApplyUpVectorEdit(int e) {
  double v = std::clamp(Num(Edit[e]), -1.0, 1.0);
  Edit[e]->setText(Fmt(v, 3));
  v = Num(Edit[e]);
  const int lock = kLockUpX + (e - 7);
  (e == 7 ? view_.UpVector.x : e == 8 ? view_.UpVector.y : view_.UpVector.z) = v;
  if (Num(Edit[7]) == 0 && Num(Edit[8]) == 0 && Num(Edit[9]) == 0) Edit[9]->setText(Fmt(0.001, 3));
  view_.ViewLocks[static_cast<std::size_t>(lock)] = true;
  view_.ViewLocks[kLockAllView] = true;
  RedrawIfOpen();
  view_.ViewLocks[static_cast<std::size_t>(lock)] = false;
}

void TPlotGeometrie3D::TrackBarChanged(int b) {
  HourGlass busy;
  const int p = TrackBar[b]->value();
  if (b >= 6 && b <= 11) {
    const VectorType& ref = b <= 8 ? view_.ViewPointReference : view_.EyePointReference;
    const int axis = (b - 6) % 3;
    const double r = axis == 0 ? ref.x : axis == 1 ? ref.y : ref.z;
    Edit[b - 5]->setText(Fmt(r + p * r, 3));
  } else if (b >= 3 && b <= 5) {
    const int e = b + 4;
    Edit[e]->setText(Fmt((p - 5) / 5.0, 3));
    const double v = Num(Edit[e]);
    (e == 7 ? view_.UpVector.x : e == 8 ? view_.UpVector.y : view_.UpVector.z) = v;
    const std::size_t lock = static_cast<std::size_t>(kLockUpX + (e - 7));
    view_.ViewLocks[lock] = true;
    view_.ViewLocks[kLockAllView] = true;
    RedrawIfOpen();
    view_.ViewLocks[lock] = false;
  }
}

void TPlotGeometrie3D::SetEyeAngleBar(int p) {
  HourGlass busy;
  const double ref = view_.EyeAngleReference;
  if (ref <= 0) return;
  const double step = ref / 16;
  double angle = ref;
  if (p <= 15) {
    angle = ref - (15 - p) * step;
    if (step >= angle) angle = step;
  } else {
    angle = ref + (p - 15) * step;
    if (step >= std::fabs(angle)) angle = step;
  }
  Edit[10]->setText(Fmt(ClampEyeAngleDegrees(angle * 180 / M_PI), 3));
}

void TPlotGeometrie3D::ApplyViewEdits() {
  view_.ViewPoint = {Num(Edit[1]), Num(Edit[2]), Num(Edit[3])};
  view_.EyePoint = {Num(Edit[4]), Num(Edit[5]), Num(Edit[6])};
  view_.UpVector = {Num(Edit[7]), Num(Edit[8]), Num(Edit[9])};
  view_.EyeAngle = ClampEyeAngleDegrees(Num(Edit[10])) * M_PI / 180;
  view_.ViewLocks[kLockAllView] = true;
  view_.ViewLocks[kLockUpX] = view_.ViewLocks[kLockUpY] = view_.ViewLocks[kLockUpZ] = true;
  RedrawIfOpen();
  view_.ViewLocks[kLockUpX] = view_.ViewLocks[kLockUpY] = view_.ViewLocks[kLockUpZ] = false;
}

void TPlotGeometrie3D::PlanePreset(int which) {
  const QString tiny = Fmt(1.0E-5, 6);
  const QString angle = Fmt(ClampEyeAngleDegrees(TextToNumber(alfaOorspr_.toStdString()) * 1.8), 3);
  if (which == 1) {  // X-Z
    Edit[4]->setText(tiny);
    Edit[5]->setText(edit5Oorspr_);
    Edit[6]->setText(tiny);
    Edit[10]->setText(angle);
  } else if (which == 2) {  // Y-Z
    Edit[4]->setText(edit4Oorspr_);
    Edit[5]->setText(tiny);
    Edit[6]->setText(tiny);
    Edit[10]->setText(angle);
  } else {  // X-Y
    Edit[4]->setText(Fmt(0.0, 4));
    Edit[5]->setText(Fmt(0.0, 4));
    Edit[6]->setText(edit6Oorspr_);
    Edit[10]->setText(angle);
    Edit[3]->setText(tiny);
    Edit[7]->setText("0");
    Edit[8]->setText("-1");
    Edit[9]->setText("1");
    ApplyViewEdits();
  }
}

void TPlotGeometrie3D::PanStep(int dir) {
  HourGlass busy;
  for (int i = 0; i < 4; ++i)
    if (i != dir) tellerKlik_[i] = 1;
  const int n = tellerKlik_[dir]++;
  // The step moves the picture from where it stands.
  view_.PanAtHome = false;
  switch (dir) {
    case 0: view_.PanOffsetY -= n * view_.PanStepY; break;
    case 1:
      view_.PanOffsetY += n * view_.PanStepY;
      view_.ViewLocks[kLockAllView] = true;
      break;
    case 2: view_.PanOffsetX -= n * view_.PanStepX; break;
    default: view_.PanOffsetX += n * view_.PanStepX; break;
  }
  RedrawIfOpen();
}

void TPlotGeometrie3D::SetUpVectorEdits(double x, double y, double z) {
  Edit[7]->setText(Fmt(x, 3));
  Edit[8]->setText(Fmt(y, 3));
  Edit[9]->setText(Fmt(z, 3));
}

}  // namespace kalorvisto
