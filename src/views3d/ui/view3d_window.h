#pragma once
// The 3D view window: the picture of the block model or of its temperature
// field in a scroll box, with zoom, print, clipboard copy, the camera
// column, the eye-angle bar, the time tabs, picking and marking of nodes,
// the eye rotation and the time animation with its animated GIF. The window
// itself is view3d_window.cpp; its panels, camera controls, picking and
// marking, and animations each have a file of their own beside it.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/window_texts.h"
#include "shell/problem_commands.h"

#include "views3d/gif_writer.h"
#include "views3d/view_session.h"

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMenu;
class QAction;
class QPushButton;
class QScrollArea;
class QSlider;
class QTabBar;
class QTimer;
class QToolButton;
class QVBoxLayout;

namespace kalorvisto {

class ViewPicture;

class TPlotGeometrie3D : public QWidget {
  Q_OBJECT
 public:
  explicit TPlotGeometrie3D(QWidget* parent = nullptr);
  ~TPlotGeometrie3D() override;

  // Redraws the whole picture.
  void Plotten3DUitvoeren();
  // The first drawing (what the start timer runs).
  void FirstDrawing();

  // ---- commands ----
  void ZoomIn();
  void ZoomOut();
  void CopyToClipboard();
  void Print();
  void Reset();
  void MarkByNumber();
  void MarkByCoordinates();
  // The typing of a coordinate to mark ended (Enter, Tab, the focus gone):
  // text that holds no number is refused there, and the edit shows the
  // coordinate kept again.
  void EndMarkCoordinateEdit(int axis);
  void PanStep(int direction);  // 0 up, 1 down, 2 left, 3 right
  void PlanePreset(int which);  // 0 X-Y, 1 X-Z, 2 Y-Z
  void SetEyeAngleBar(int position);
  void OpenNodeAction();        // double click on the picked node
  void SetUpVectorEdits(double x, double y, double z);

  // ---- picture mouse handling (picture pixels) ----
  void PictureMouseMove(int x, int y);
  void PictureMousePress(int x, int y);
  void PictureMouseRelease();
  void PictureWheel(bool up);

  // ---- animations ----
  void SetRotation(int axis, bool down);  // 0 x, 1 y, 2 z
  void RotationTick();
  void SetTimeAnimation(bool down);
  void TimeAnimationTick();

  bool SchermGeopend = false;
  bool GevondenKnoop = false;
  uint32_t KnoopNr = 0;
  bool AnimatieTijdstippen = false;
  QImage Picture() const;
  // The window height at which the control column needs no scroll bar.
  int HeightForWholeColumn() const;
  // The part of the window its control column takes, in the coordinates of
  // `to` (an ancestor of the window).
  QRect ControlsIn(const QWidget* to) const;
  const GifRecording* Recording() const { return gif_.get(); }

  QLineEdit* Edit[15] = {};  // Edit[1]..Edit[14]
  QSlider* TrackBar[13] = {};  // TrackBar[1], [3]..[12]
  QTabBar* TabSet1 = nullptr;
  QComboBox* ComboBox1 = nullptr;
  QLabel* Label9 = nullptr;
  QLabel* Label15 = nullptr;
  QCheckBox* CheckBox1 = nullptr;
  QToolButton* SpeedButton1 = nullptr;  // time animation
  QToolButton* RotationButton[3] = {};
  QToolButton* SpeedButton29 = nullptr;  // tab animation
  QToolButton *SpeedButton8 = nullptr, *SpeedButton9 = nullptr;
  QWidget* EnhRombButtons1 = nullptr;     // the four-way pan control
  QToolButton* PanButton[4] = {};         // its up, down, left and right button
  QPushButton* BitBtn3 = nullptr;         // reset
  QAction *INzoemen1 = nullptr, *UITzoemen1 = nullptr;
  // The triggers of Ctrl+P and Ctrl+F1, which print.
  QAction* PrintKeys[2] = {};

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // The widgets, one function per panel, in the order they are built
  // (view3d_window_panels.cpp).
  void BuildControls();
  void BuildMenuBar(QVBoxLayout* left);
  void BuildToolRow(QVBoxLayout* left);
  void BuildPictureBox(QVBoxLayout* left);
  void BuildTimeRow(QVBoxLayout* left);
  QVBoxLayout* BuildControlColumn(QHBoxLayout* outer);
  void BuildCameraPanel(QVBoxLayout* col);
  void BuildEyeAnglePanel(QVBoxLayout* col);
  void BuildMarkPanel(QVBoxLayout* col);
  void BuildVisibilityButton(QVBoxLayout* col);
  void BuildAnimationPanel(QVBoxLayout* col);
  void BuildButtonRow(QVBoxLayout* left);
  void StartTimers();
  // The window itself: texts, drawing, picture size and zoom.
  void SetWindowTexts();
  void SizePicture();
  void RedrawIfOpen();
  void SetZoomLabel();
  // A command of the view through the roads. Settling an input form may
  // close the view (the 3D model form, its category wizard and the boundary
  // form of the faces close the views that showed their input): the work
  // then runs in a view the main window opens anew in its place, on the
  // problem as settled and as this one showed it (the mesh or the
  // temperatures). False when the user went back to a form.
  bool RunViewCommand(ProblemCommand command, const std::function<void(TPlotGeometrie3D&)>& work);
  void CopyPictureToClipboard();  // the copy, once the forms are settled
  void PrintPicture();            // the print, once the forms are settled
  // The camera controls (view3d_view_controls.cpp).
  void ApplyEdit(int edit);
  void EndCameraEdit(int edit);
  void ApplyUpVectorEdit(int edit);
  // The camera value edit 1..10 holds (the eye angle in radians), and the
  // text the edit shows for it.
  double& CameraValue(int edit);
  QString CameraText(int edit);
  void TrackBarChanged(int bar);
  void ApplyViewEdits();
  // Picking and marking (view3d_picking.cpp).
  void MarkGridPoint(uint32_t node);
  void DragPan(int x, int y);
  // The animations and the GIF recording (view3d_animation.cpp).
  void StartTimeAnimation();
  void StartGifRecording();
  void AddGifFrame();
  bool SaveGifRecording();
  void EndOfRecordedRun();
  void SetTabAnimation(bool down);
  void TabAnimationTick();
  void SecondTick();
  void TakeEyeSnapshots();

  ViewState3D& view_;
  WindowTexts texts_;  // set every text of the window anew
  ViewPicture* Image1 = nullptr;
  QWidget* column_ = nullptr;  // the controls on the right
  QScrollArea* columnScroll_ = nullptr;  // the column's scroll area
  QScrollArea* ScrollBox1 = nullptr;
  QWidget* Panel3 = nullptr;
  QToolButton* SpeedButton7 = nullptr;
  QLabel* Label17 = nullptr;
  QTimer *rotationTimer_ = nullptr, *timeTimer_ = nullptr, *tabTimer_ = nullptr, *secondTimer_ = nullptr;
  QString edit4Oorspr_, edit5Oorspr_, edit6Oorspr_, alfaOorspr_;
  // What the camera held before the user began typing into a camera edit
  // (1..6, 10) whose typing has not ended: a text refused at the end
  // gives it back.
  struct CameraBeforeTyping {
    double value = 0;
    bool allViewLocked = false;
  };
  std::optional<CameraBeforeTyping> typedFrom_[11];
  int tellerKlik_[4] = {1, 1, 1, 1};
  int rotationAxis_ = -1;
  EyeRotation rotation_;
  TimeAnimation timeAnimation_;
  std::unique_ptr<GifRecording> gif_;
  int delayGif_ = 50;
  int tellerTabSet1_ = 0;
  bool rasterlijn_ = false;  // the grid-line switch as the window found it
  bool mouseButtonDown_ = false;
  int dragStartX_ = 0, dragStartY_ = 0;
  double dragStartPanX_ = 0, dragStartPanY_ = 0;
  bool drawing_ = false, redrawPending_ = false;
  // The node whose mark the picture shows (1-based; 0: none). The mark
  // stays until the next drawing.
  uint32_t markedNode_ = 0;
  bool blink_ = false;
};

extern QPointer<TPlotGeometrie3D> PlotGeometrie3D;

// Closes an open view and opens a new one in the workspace (nullptr: a
// window of its own).
TPlotGeometrie3D* OpenPlotGeometrie3D(QMdiArea* area);
void ClosePlotGeometrie3D();
bool View3DOpen();
// The temperature picture drawn off screen for the report.
QImage Draw3DViewFigure(int width, int height);
// Puts the view's entry points into Links().
void RegisterView3DWindowLinks();

}  // namespace kalorvisto
