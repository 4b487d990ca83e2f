// The animations of the 3D view: the eye circling around an axis, the time
// animation through the output times with its animated GIF recording, the
// tab animation, and the one-second timer that blinks the visibility button
// and takes the eye snapshots the plane presets and the reset read.
#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

#include "platform/message_box.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "views3d/ui/view3d_control_text.h"
#include "views3d/ui/view3d_picture.h"
#include "views3d/ui/view3d_window.h"
#include "views3d/view_maths.h"
#include "views3d/view_session.h"

namespace kalorvisto {

using namespace view3d;

void TPlotGeometrie3D::SetRotation(int axis, bool down) {
  // One group with the time-animation button: pressing one raises the other.
  for (int a = 0; a < 3; ++a)
    if (a != axis) RotationButton[a]->setChecked(false);
  if (down) SpeedButton1->setChecked(false);
  if (down) {
    rotationAxis_ = axis;
    const int ea = axis == 0 ? 5 : 4, eb = axis == 2 ? 5 : 6;
    // An edit whose typed text holds no number (refused when its typing
    // ends) starts the circle from the camera's value.
    rotation_ =
        StartRotation(EditValue(Edit[ea]).value_or(CameraValue(ea)), EditValue(Edit[eb]).value_or(CameraValue(eb)));
    Label17->setEnabled(true);
    TrackBar[1]->setEnabled(true);
    rotationTimer_->start(250);
  } else {
    rotationAxis_ = -1;
    rotationTimer_->stop();
    if (!AnimatieTijdstippen) {
      Label17->setEnabled(false);
      TrackBar[1]->setEnabled(false);
    }
  }
}

void TPlotGeometrie3D::RotationTick() {
  if (rotationAxis_ < 0) return;
  try {
    rotationTimer_->setInterval(AnimationInterval(TrackBar[1]->value()));
    double a = 0, b = 0;
    StepRotation(rotation_, a, b);
    const int ea = rotationAxis_ == 0 ? 5 : 4, eb = rotationAxis_ == 2 ? 5 : 6;
    const QString shownA = Fmt(a, 3), shownB = Fmt(b, 3);
    Edit[ea]->setText(shownA);
    Edit[eb]->setText(shownB);
    CameraValue(ea) = WrittenValue(shownA);
    CameraValue(eb) = WrittenValue(shownB);
    view_.ViewLocks[kLockAllView] = true;
    RedrawIfOpen();
  } catch (...) {
  }
}

void TPlotGeometrie3D::SetTimeAnimation(bool down) {
  ProblemModel& m = Model();
  if (down && m.Data3D.GifAnimatie && !GifFileName(m.ProjectName).empty()) {
    // A recording writes a picture file of the problem: an input form
    // holding input its OK has not taken is settled first; back at the
    // form, the button comes up again.
    const QPointer<TPlotGeometrie3D> self(this);
    const bool ran = RunViewCommand(ProblemCommand::Record3DAnimation, [](TPlotGeometrie3D& view) {
      // A view opened in this one's place shows the button down as well.
      {
        const QSignalBlocker quiet(view.SpeedButton1);
        view.SpeedButton1->setChecked(true);
      }
      view.StartTimeAnimation();
    });
    if (!ran && self) {
      const QSignalBlocker quiet(SpeedButton1);
      SpeedButton1->setChecked(false);
    }
    return;
  }
  if (down) {
    StartTimeAnimation();
  } else {
    CheckBox1->setEnabled(true);
    AnimatieTijdstippen = false;
    timeTimer_->stop();
    TrackBar[1]->setEnabled(false);
    Label17->setEnabled(false);
    if (gif_) SaveGifRecording();
    timeAnimation_.recording = false;
  }
}

void TPlotGeometrie3D::StartTimeAnimation() {
  ProblemModel& m = Model();
  for (auto* b : RotationButton)
    if (b->isChecked()) b->setChecked(false);
  // Rotation stops acting once its button is up.
  rotationAxis_ = -1;
  rotationTimer_->stop();
  CheckBox1->setEnabled(false);
  AnimatieTijdstippen = true;
  TrackBar[1]->setEnabled(true);
  Label17->setEnabled(true);
  bool record = m.Data3D.GifAnimatie;
  if (record && GifFileName(m.ProjectName).empty()) {
    ShowMessageBox(Txt(9901), MsgKind::Information, MbOK);
    record = false;
  }
  timeAnimation_.outputTimes = m.OutputTimeCount;
  timeAnimation_.Start(record);
  if (record) StartGifRecording();
  timeTimer_->start(250);
}

void TPlotGeometrie3D::TimeAnimationTick() {
  if (!AnimatieTijdstippen) return;
  try {
    timeTimer_->setInterval(AnimationInterval(TrackBar[1]->value()));
    const TimeAnimation::Step step = timeAnimation_.Tick();
    if (TabSet1->currentIndex() == step.tab)
      RedrawIfOpen();
    else
      TabSet1->setCurrentIndex(step.tab);
    if (step.addFrame && gif_) AddGifFrame();
    if (step.endRecording && gif_) EndOfRecordedRun();
  } catch (...) {
  }
}

void TPlotGeometrie3D::StartGifRecording() {
  gif_ = std::make_unique<GifRecording>();
  // The frames change as fast as the screen at the speed chosen now.
  delayGif_ = GifFrameDelay(TrackBar[1]->value());
}

void TPlotGeometrie3D::AddGifFrame() {
  QImage frame = Image1->image.convertToFormat(QImage::Format_RGB32);
  if (gif_->FrameCount() > 0 && frame.size() != QSize(gif_->Width(), gif_->Height()))
    frame = frame.scaled(gif_->Width(), gif_->Height(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  if (frame.isNull()) return;
  std::vector<uint32_t> pixels(static_cast<std::size_t>(frame.width()) * frame.height());
  for (int y = 0; y < frame.height(); ++y) {
    const auto* line = reinterpret_cast<const uint32_t*>(frame.constScanLine(y));
    std::copy(line, line + frame.width(), pixels.begin() + static_cast<std::ptrdiff_t>(y) * frame.width());
  }
  // The flat colours of the picture stay exact: the white ground, the black
  // and red frame and texts, the blue texts and the legend's swatches.
  std::vector<uint32_t> exact{0xFFFFFFu, 0x000000u, 0xFF0000u, 0x0000FFu};
  for (int i = 0; i < 8; ++i) {
    const TColor c = SpectrumColourValue(i / 7.0);  // red in the low byte
    exact.push_back((c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu));
  }
  gif_->AddFrame(pixels.data(), frame.width(), frame.height(), delayGif_, exact);
}

bool TPlotGeometrie3D::SaveGifRecording() {
  if (!gif_) return false;
  std::unique_ptr<GifRecording> gif = std::move(gif_);
  const std::string file = GifFileName(Model().ProjectName);
  if (file.empty() || gif->FrameCount() == 0) return false;
  // Another picture of that name (an earlier run's, or a file of the
  // user's) is replaced only when the user says so.
  std::error_code missing;
  if (std::filesystem::exists(file, missing) &&
      ShowMessageBox(Txt(9340) + file + "\n" + Txt(9341), MsgKind::Confirmation, MbYes | MbNo) != mrYes)
    return false;
  std::string error;
  if (!gif->Save(file, error)) {
    ShowMessageBox(Txt(9902) + file + " (" + error + ")", MsgKind::Error, MbOK);
    return false;
  }
  return true;
}

void TPlotGeometrie3D::EndOfRecordedRun() {
  CheckBox1->setEnabled(true);
  AnimatieTijdstippen = false;
  timeTimer_->stop();
  TrackBar[1]->setEnabled(false);
  Label17->setEnabled(false);
  const std::string file = GifFileName(Model().ProjectName);
  if (!SaveGifRecording()) return;
  if (ShowMessageBox(Txt(1053), MsgKind::Information, MbYes | MbNo) == mrYes) {
    // The desktop's own program for GIF pictures; no shell is involved.
    // Without one the picture is there all the same: the message says
    // that no program shows it, and where it is.
    constexpr int kTxtNoGifViewer = 2200;
    constexpr int kTxtCannotFindFile = 1054, kTxtCannotFindFileEnd = 1055;
    if (!QFileInfo::exists(Q(file)))  // taken away while the question stood
      ShowMessageBox(Txt(kTxtCannotFindFile) + file + Txt(kTxtCannotFindFileEnd), MsgKind::Error, MbOK);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(Q(file))))
      ShowMessageBox(Txt(kTxtNoGifViewer) + file, MsgKind::Error, MbOK);
  }
}

void TPlotGeometrie3D::SetTabAnimation(bool down) {
  if (down) {
    tellerTabSet1_ = 0;
    if (TabSet1->count() > 2) {
      tabTimer_->start(250);
    } else {
      tabTimer_->stop();
      SpeedButton29->setChecked(false);
    }
  } else {
    tabTimer_->stop();
  }
}

void TPlotGeometrie3D::TabAnimationTick() {
  if (!SpeedButton29->isChecked()) return;
  if (tellerTabSet1_ < TabSet1->count()) {
    TabSet1->setCurrentIndex(tellerTabSet1_);
  } else {
    tabTimer_->stop();
    SpeedButton29->setChecked(false);
  }
  ++tellerTabSet1_;
}

void TPlotGeometrie3D::SecondTick() {
  SpeedButton7->setLayoutDirection(blink_ ? Qt::LeftToRight : Qt::RightToLeft);
  blink_ = !blink_;
  TakeEyeSnapshots();
}

void TPlotGeometrie3D::TakeEyeSnapshots() {
  // The presets and the reset write a snapshot back into its edit, where it
  // reads as the window's own text: a text being typed that holds no number
  // yet (or may group thousands) is not taken, the last one stays.
  const auto take = [](QString& snapshot, const QLineEdit* e) {
    if (EditValue(e)) snapshot = e->text();
  };
  take(edit4Oorspr_, Edit[4]);
  take(edit5Oorspr_, Edit[5]);
  take(edit6Oorspr_, Edit[6]);
  take(alfaOorspr_, Edit[10]);
}

}  // namespace kalorvisto
