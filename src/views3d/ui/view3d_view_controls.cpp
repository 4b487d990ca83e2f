// The view controls of the 3D view: the camera edits and their track bars,
// the up-vector edits, the eye-angle bar, the plane presets and the pan
// steps. Each stores what it sets into the camera and redraws.
#include <QApplication>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include "input/field_value.h"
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

double& TPlotGeometrie3D::CameraValue(int e) {
  switch (e) {
    case 1: return view_.ViewPoint.x;
    case 2: return view_.ViewPoint.y;
    case 3: return view_.ViewPoint.z;
    case 4: return view_.EyePoint.x;
    case 5: return view_.EyePoint.y;
    case 6: return view_.EyePoint.z;
    case 7: return view_.UpVector.x;
    case 8: return view_.UpVector.y;
    case 9: return view_.UpVector.z;
    default: return view_.EyeAngle;
  }
}

QString TPlotGeometrie3D::CameraText(int e) { return Fmt(e == 10 ? CameraValue(e) * 180 / M_PI : CameraValue(e), 3); }

void TPlotGeometrie3D::ApplyEdit(int e) {
  if (e < 1 || (e > 6 && e != 10)) return;
  QLineEdit* edit = Edit[e];
  // A text the window writes (the drawing, a track bar, the rotation, a
  // preset) settles the edit; the first key typed after it notes what the
  // camera held.
  if (!edit->isModified())
    typedFrom_[e].reset();
  else if (!typedFrom_[e])
    typedFrom_[e] = CameraBeforeTyping{CameraValue(e), view_.ViewLocks[kLockAllView]};
  // While typing, only text that holds a number takes effect ("-" or "1,"
  // on its way to a number passes by); the rest is judged when the typing
  // ends.
  const std::optional<double> v = EditValue(edit);
  if (!v) return;
  CameraValue(e) = e == 10 ? ClampEyeAngleDegrees(*v) / 180.0 * M_PI : *v;
  view_.ViewLocks[kLockAllView] = true;
  RedrawIfOpen();
}

void TPlotGeometrie3D::EndCameraEdit(int e) {
  QLineEdit* edit = Edit[e];
  const std::optional<double> v = EditValue(edit);
  if (v) {
    if (e != 10) {
      ApplyEdit(e);
    } else {
      // Leaving the edit shows the angle as the projection takes it.
      const double kept = ClampEyeAngleDegrees(*v);
      if (kept != *v) edit->setText(Fmt(kept, 3));
    }
    typedFrom_[e].reset();
    return;
  }
  // Text that holds no number is refused: the camera goes back to what it
  // held before the typing began, and the edit shows it.
  const std::string text = edit->text().toStdString();
  if (const std::optional<CameraBeforeTyping> before = std::exchange(typedFrom_[e], std::nullopt)) {
    CameraValue(e) = before->value;
    view_.ViewLocks[kLockAllView] = before->allViewLocked;
    RedrawIfOpen();
  }
  {
    const QSignalBlocker quiet(edit);
    edit->setText(CameraText(e));
  }
  // Said once the edit shows the value kept, so that the message taking the
  // focus ends no edit a second time.
  RefuseNoNumber(text);
}

void TPlotGeometrie3D::ApplyUpVectorEdit(int e) {
  const std::optional<double> typed = EditValue(Edit[e]);
  if (!typed) {
    // Nothing is applied: the edit shows the component the camera holds.
    const std::string text = Edit[e]->text().toStdString();
    Edit[e]->setText(CameraText(e));
    RefuseNoNumber(text);
    return;
  }
  const QString shown = Fmt(std::clamp(*typed, -1.0, 1.0), 3);
  Edit[e]->setText(shown);
  const double v = WrittenValue(shown);
  const int lock = kLockUpX + (e - 7);
  CameraValue(e) = v;
  const auto zero = [this](int i) { return EditValue(Edit[i]) == std::optional<double>(0.0); };
  if (zero(7) && zero(8) && zero(9)) Edit[9]->setText(Fmt(0.001, 3));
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
    const QString shown = Fmt((p - 5) / 5.0, 3);
    Edit[e]->setText(shown);
    CameraValue(e) = WrittenValue(shown);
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
  // An edit whose typed text holds no number leaves its camera value as it
  // is: the end of its typing refuses the text.
  for (int e = 1; e <= 10; ++e)
    if (const std::optional<double> v = EditValue(Edit[e]))
      CameraValue(e) = e == 10 ? ClampEyeAngleDegrees(*v) * M_PI / 180 : *v;
  view_.ViewLocks[kLockAllView] = true;
  view_.ViewLocks[kLockUpX] = view_.ViewLocks[kLockUpY] = view_.ViewLocks[kLockUpZ] = true;
  RedrawIfOpen();
  view_.ViewLocks[kLockUpX] = view_.ViewLocks[kLockUpY] = view_.ViewLocks[kLockUpZ] = false;
}

void TPlotGeometrie3D::PlanePreset(int which) {
  const QString tiny = Fmt(1.0E-5, 6);
  const QString angle = Fmt(ClampEyeAngleDegrees(WrittenValue(alfaOorspr_) * 1.8), 3);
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
