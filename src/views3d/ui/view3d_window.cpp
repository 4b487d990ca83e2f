#include "views3d/ui/view3d_window.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSlider>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "platform/message_box.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/print_dialog_exec.h"
#include "platform/ui/print_to_file.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "views3d/draw3d.h"
#include "views3d/ui/qt_canvas3d.h"
#include "views3d/ui/view3d_control_text.h"
#include "views3d/ui/view3d_picture.h"
#include "views3d/view_session.h"

namespace kalorvisto {

QPointer<TPlotGeometrie3D> PlotGeometrie3D;

using namespace view3d;

TPlotGeometrie3D::TPlotGeometrie3D(QWidget* parent) : QWidget(parent), view_(View3DState()) {
  setObjectName("PlotGeometrie3D");
  setAttribute(Qt::WA_DeleteOnClose);
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  if (d.RegisterGebruiken) LoadDisplaySettings();
  PrepareNewView(view_, m);
  view_.ViewLocks[kLockAllView] = false;
  view_.ViewLocks[kLockWriteEdits] = true;
  m.DrawViaMetafile = false;
  // Copied once: the redraws in temperature mode switch the grid lines off,
  // and closing gives the user's switch back.
  rasterlijn_ = d.Rasterlijnen;
  view_.WriteEdit = [this](int edit, const std::string& text) {
    if (edit >= 1 && edit <= 10 && Edit[edit]) Edit[edit]->setText(Q(text));
  };
  timeAnimation_.outputTimes = m.OutputTimeCount;
  BuildControls();
  SetWindowTexts();
  // Unless a command drew the view first.
  QTimer::singleShot(250, this, [this] {
    if (!SchermGeopend) FirstDrawing();
  });
}

TPlotGeometrie3D::~TPlotGeometrie3D() {
  // A window freed after its successor opened leaves the successor's edits.
  if (!PlotGeometrie3D || PlotGeometrie3D == this) view_.WriteEdit = nullptr;
  if (PlotGeometrie3D == this) PlotGeometrie3D = nullptr;
}

void TPlotGeometrie3D::SetWindowTexts() {
  setWindowTitle(T(742));
  setToolTip(T(1005));
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(windowTitle());
}

void TPlotGeometrie3D::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::LanguageChange || !Image1) return;
  texts_.SayAgain();
  SetWindowTexts();
  SetZoomLabel();
  // The read-out of a node comes with the next move; until then the hint
  // of the picture in the new language.
  if (!Image1->toolTip().isEmpty()) Image1->setToolTip(Model().TemperatureMode ? T(854) : T(766));
  // The title block and the legend are drawn texts.
  RedrawIfOpen();
}

void TPlotGeometrie3D::FirstDrawing() {
  TData3D& d = Model().Data3D;
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), true);
  view_.ViewLocks[kLockAllView] = false;
  SizePicture();
  Plotten3DUitvoeren();
  SchermGeopend = true;
  TakeEyeSnapshots();
}

void TPlotGeometrie3D::RedrawIfOpen() {
  if (SchermGeopend) Plotten3DUitvoeren();
}

void TPlotGeometrie3D::Plotten3DUitvoeren() {
  // The drawing writes the camera into the edits, whose change handling
  // redraws: such a request waits for the picture under way.
  if (drawing_) {
    redrawPending_ = true;
    return;
  }
  ProblemModel& m = Model();
  markedNode_ = 0;  // a new picture holds no mark
  do {
    redrawPending_ = false;
    drawing_ = true;
    try {
      if (m.TemperatureMode) m.Data3D.Rasterlijnen = false;
      const int w = std::max(16, Image1->width()), h = std::max(16, Image1->height());
      view_.SelectedTimeTab = m.TemperatureMode ? TabSet1->currentIndex() : 0;
      if (m.DrawViaMetafile) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        DrawViewOnPainter(p, w, h, view_, m);
        p.end();
        Image1->image = image;
      } else {
        Image1->image = DrawViewImage(w, h, view_, m);
      }
    } catch (...) {
      // What was drawn stays; the next event starts afresh.
    }
    drawing_ = false;
    Image1->update();
  } while (redrawPending_);
}

QImage TPlotGeometrie3D::Picture() const { return Image1->image; }

QRect TPlotGeometrie3D::ControlsIn(const QWidget* to) const {
  if (!columnScroll_ || !to) return {};
  return QRect(columnScroll_->mapTo(to, QPoint(0, 0)), columnScroll_->size());
}

int TPlotGeometrie3D::HeightForWholeColumn() const {
  const QMargins margins = layout()->contentsMargins();
  return column_->sizeHint().height() + margins.top() + margins.bottom();
}

void TPlotGeometrie3D::SizePicture() {
  const QSize box = ScrollBox1->viewport()->size();
  if (view_.ZoomFactor3D == 1.0) {
    Image1->resize(ScrollBox1->size() - QSize(2, 2));
  } else {
    Image1->resize(static_cast<int>(std::nearbyint(view_.ZoomFactor3D * ScrollBox1->width())),
                   static_cast<int>(std::nearbyint(view_.ZoomFactor3D * ScrollBox1->height())));
  }
  (void)box;
}

void TPlotGeometrie3D::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  if (!View3DValues().FontOpnieuwIngesteld)
    view_.AlgemeneFontGrootte =
        static_cast<int>(std::nearbyint((ScrollBox1->height() + ScrollBox1->width()) / 300.0)) + 5;
  SizePicture();
  RedrawIfOpen();
}

void TPlotGeometrie3D::SetZoomLabel() {
  if (view_.ZoomFactor3D > 1.0) {
    Label9->setText(T(741) + Fmt(view_.ZoomFactor3D, 3));
    SpeedButton9->setEnabled(true);
    UITzoemen1->setEnabled(true);
  } else {
    Label9->clear();
    SpeedButton9->setEnabled(false);
    UITzoemen1->setEnabled(false);
  }
}

void TPlotGeometrie3D::ZoomIn() {
  view_.ZoomFactor3D *= 1.25;
  SetZoomLabel();
  SizePicture();
  RedrawIfOpen();
}

void TPlotGeometrie3D::ZoomOut() {
  view_.ZoomFactor3D /= 1.25;
  if (view_.ZoomFactor3D < 1.0) view_.ZoomFactor3D = 1.0;
  SetZoomLabel();
  SizePicture();
  RedrawIfOpen();
}

bool TPlotGeometrie3D::RunViewCommand(ProblemCommand command, const std::function<void(TPlotGeometrie3D&)>& work) {
  const bool temperatures = Model().TemperatureMode;
  const bool recordsGif = Model().Data3D.GifAnimatie;
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  const QRect place = sub ? sub->geometry() : QRect();
  const QPointer<TPlotGeometrie3D> self(this);
  // No caller: the work finds the view it runs in once the forms are
  // settled, this one or the one opened in its place.
  return RunWindowCommand(command, nullptr, [&] {
    TPlotGeometrie3D* view = self && PlotGeometrie3D == self ? self.data() : nullptr;
    if (!view && Links().reopen3DView) {
      Links().reopen3DView(temperatures);
      view = PlotGeometrie3D;
      if (auto* again = view ? qobject_cast<QMdiSubWindow*>(view->parentWidget()) : nullptr; again && place.isValid())
        again->setGeometry(place);
      // The GIF switch of the view closed, which a new view would read from
      // the settings instead.
      if (view) {
        Model().Data3D.GifAnimatie = recordsGif;
        const QSignalBlocker quiet(view->CheckBox1);
        view->CheckBox1->setChecked(recordsGif);
      }
    }
    if (!view) return;
    // What is printed, copied or recorded is the picture the view shows.
    if (!view->SchermGeopend) view->FirstDrawing();
    work(*view);
  });
}

void TPlotGeometrie3D::CopyToClipboard() {
  // The copy holds the problem as confirmed, as the print does.
  RunViewCommand(ProblemCommand::Copy3DView, [](TPlotGeometrie3D& view) { view.CopyPictureToClipboard(); });
}

void TPlotGeometrie3D::CopyPictureToClipboard() {
  ProblemModel& m = Model();
  m.DrawViaMetafile = m.VectorFormatToClipboard;
  if (m.DrawViaMetafile) {
    RedrawIfOpen();
    // The vector picture: the view drawn anew into a PDF page, with the
    // bitmap beside it for programs that take no vector data.
    QByteArray pdf;
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      const int w = Image1->width(), h = Image1->height();
      writer.setResolution(96);
      writer.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Point));
      writer.setPageMargins(QMarginsF(0, 0, 0, 0));
      QPainter p(&writer);
      ViewState3D copy = view_;
      copy.WriteEdit = nullptr;
      DrawViewOnPainter(p, w, h, copy, m);
    }
    auto* mime = new QMimeData;
    mime->setData("application/pdf", pdf);
    mime->setImageData(Image1->image);
    QApplication::clipboard()->setMimeData(mime);
    m.DrawViaMetafile = false;
  } else {
    QApplication::clipboard()->setImage(Image1->image);
  }
}

void TPlotGeometrie3D::Print() {
  // The page shows the problem as confirmed: an input form holding input
  // its OK has not taken is settled first, as before every command that
  // reads the problem.
  RunViewCommand(ProblemCommand::Print3DView, [](TPlotGeometrie3D& view) { view.PrintPicture(); });
}

void TPlotGeometrie3D::PrintPicture() {
  QPrinter printer(QPrinter::HighResolution);
  printer.setPageOrientation(View3DValues().PrintPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
  QPrintDialog dialog(&printer, this);
  // A name to print to is checked as every save checks it before anything
  // opens it, and the file is written through the safe writer.
  if (ExecPrintDialog(dialog) != QDialog::Accepted) return;
  if (SchermGeopend) {
    PrintToFile file(printer);
    if (file.Ready()) {
      view_.Printing = true;
      view_.PanAtHome = true;
      QPainter p(&printer);
      const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
      const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
      const int h = static_cast<int>(std::nearbyint(page.height() * (landscape ? 0.95 : 0.5)));
      DrawViewOnPainter(p, page.width(), h, view_, Model());
      p.end();
      view_.Printing = false;
      Plotten3DUitvoeren();
    }
    // A print that did not come out whole takes no file's place.
    if (!file.Ready() || !file.Commit())
      ShowMessageBox(CannotCreateFileMessage(file.File(), file.Failure()).toStdString(), MsgKind::Error, MbOK);
  }
  Reset();
}

void TPlotGeometrie3D::Reset() {
  for (int b = 6; b <= 11; ++b) TrackBar[b]->setValue(0);
  for (int b = 3; b <= 5; ++b) TrackBar[b]->setValue(5);
  TrackBar[12]->setValue(15);
  if (!alfaOorspr_.isEmpty()) Edit[10]->setText(alfaOorspr_);
  for (int i = 0; i <= 9; ++i) view_.ViewLocks[static_cast<std::size_t>(i)] = false;
  view_.PanAtHome = true;
  view_.ZoomFactor3D = 1.0;
  SetZoomLabel();
  SizePicture();
  view_.ViewLocks[kLockAllView] = false;
  view_.ViewLocks[kLockWriteEdits] = true;
  RedrawIfOpen();
}

void TPlotGeometrie3D::keyPressEvent(QKeyEvent* e) {
  if ((e->modifiers() & Qt::ControlModifier) && (e->key() == Qt::Key_P || e->key() == Qt::Key_F1)) {
    PrintKeys[e->key() == Qt::Key_P ? 0 : 1]->trigger();
    return;
  }
  QWidget::keyPressEvent(e);
}

void TPlotGeometrie3D::closeEvent(QCloseEvent* e) {
  try {
    rotationTimer_->stop();
    timeTimer_->stop();
    tabTimer_->stop();
    // A recording that has not ended writes no file.
    gif_.reset();
    Model().Data3D.Rasterlijnen = rasterlijn_;
    if (Links().closeVisibilityWindow) Links().closeVisibilityWindow();
    if (Links().closeNodeCategoryDialog) Links().closeNodeCategoryDialog();
    if (Links().closeGraphWindow) Links().closeGraphWindow();
  } catch (...) {
  }
  if (!PlotGeometrie3D || PlotGeometrie3D == this) view_.WriteEdit = nullptr;
  if (PlotGeometrie3D == this) PlotGeometrie3D = nullptr;
  e->accept();
}

// ---- the view's place in the program ----

namespace {

// The mesh view goes beside the window that opened it where a usable view
// fits there (right of it, else left, else below); where none fits, that
// window stays in front of the view, so that none of its fields and buttons
// is hidden.
void KeepOpenerInSight(QMdiArea* area, QMdiSubWindow* view, QMdiSubWindow* opener) {
  const QRect form = opener->geometry();
  if (opener->isMaximized() || !view->geometry().intersects(form)) return;
  const QRect room(QPoint(0, 0), area->viewport()->size());
  const QSize least = view->minimumSizeHint().expandedTo(view->minimumSize()).expandedTo(QSize(480, 360));
  const int height = std::min(view->height(), room.height());
  const int right = room.right() - form.right(), left = form.left() - room.left(),
            below = room.bottom() - form.bottom();
  QRect place;
  if (right >= least.width() && height >= least.height())
    place = QRect(form.right() + 1, room.top(), std::min(view->width(), right), height);
  else if (left >= least.width() && height >= least.height())
    place = QRect(form.left() - std::min(view->width(), left), room.top(), std::min(view->width(), left), height);
  else if (below >= least.height() && room.width() >= least.width())
    place = QRect(room.left(), form.bottom() + 1, std::min(view->width(), room.width()), std::min(height, below));
  if (!place.isEmpty()) {
    view->setGeometry(place);
    return;
  }
  area->setActiveSubWindow(opener);
  opener->raise();
}

}  // namespace

TPlotGeometrie3D* OpenPlotGeometrie3D(QMdiArea* area) {
  ClosePlotGeometrie3D();
  // The window the mesh view is opened from (the 3D model form's Generate
  // grid, its 3D button, the category wizard) stays wholly in sight.
  QPointer<QMdiSubWindow> opener = area ? area->activeSubWindow() : nullptr;
  auto* w = new TPlotGeometrie3D;
  PlotGeometrie3D = w;
  if (area) {
    QMdiSubWindow* sub = AddWorkspaceChild(area, w, nullptr);
    sub->setWindowTitle(w->windowTitle());
    sub->setWindowIcon(ViewIcon());
    // Tall enough for the whole control column where the workspace has
    // room for it; the column scrolls only in a lower workspace.
    const int chrome = std::max(0, sub->sizeHint().height() - w->sizeHint().height());
    const int room = area->viewport()->height();
    int height = std::max(760, w->HeightForWholeColumn() + chrome);
    if (room > 0) height = std::min(height, room);
    sub->resize(1100, height);
    // Wholly within the workspace, beside whatever window opened it, and
    // not maximized along with a maximized window.
    ShowInOwnPlace(sub);
    if (!Model().TemperatureMode && opener && opener != sub && opener->isVisible() && !opener->isMinimized())
      KeepOpenerInSight(area, sub, opener);
  } else {
    w->resize(1100, 760);
    w->show();
  }
  return w;
}

void ClosePlotGeometrie3D() {
  if (!PlotGeometrie3D) return;
  TPlotGeometrie3D* w = PlotGeometrie3D;
  PlotGeometrie3D = nullptr;
  if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
    sub->close();
  } else {
    w->close();
  }
}

bool View3DOpen() { return !PlotGeometrie3D.isNull(); }

QImage Draw3DViewFigure(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  ViewState3D copy = View3DState();
  copy.WriteEdit = nullptr;
  if (!PlotGeometrie3D) {
    copy.ViewLocks.fill(false);
    copy.ZoomFactor3D = 1.0;
    copy.PanAtHome = true;
    copy.DragInProgress = false;
  }
  // Laid out as a picture of its own size, not with the legend width and
  // the general font of the picture on screen (a font the user chose stays).
  copy.Layout.LegendWidth = static_cast<int>(std::nearbyint(0.1 * width));
  if (!View3DValues().FontOpnieuwIngesteld)
    copy.AlgemeneFontGrootte = static_cast<int>(std::nearbyint((width + height) / 300.0)) + 5;
  // A temperature picture has no grid lines through the mesh, as on screen;
  // the user's switch (given back when the view or its settings window
  // closes) stays as it is.
  TData3D& d = Model().Data3D;
  struct KeptSwitch {
    bool& value;
    const bool kept;
    ~KeptSwitch() { value = kept; }
  } gridLines{d.Rasterlijnen, d.Rasterlijnen};
  if (Model().TemperatureMode) d.Rasterlijnen = false;
  try {
    return DrawViewImage(width, height, copy, Model());
  } catch (...) {
    return {};
  }
}

void RegisterView3DWindowLinks() {
  WindowLinks& links = Links();
  links.close3DView = [] { ClosePlotGeometrie3D(); };
  links.view3DExists = [] { return View3DOpen(); };
  links.redraw3DView = [] {
    if (PlotGeometrie3D) PlotGeometrie3D->Plotten3DUitvoeren();
  };
  links.open3DView = [] { OpenPlotGeometrie3D(Links().workspace ? Links().workspace() : nullptr); };
  links.draw3DViewFigure = [](int w, int h) { return Draw3DViewFigure(w, h); };
  links.write3DViewUpVector = [](double x, double y, double z) {
    if (PlotGeometrie3D) PlotGeometrie3D->SetUpVectorEdits(x, y, z);
  };
  links.view3DFrameInWorkspace = []() -> QRect {
    auto* sub = PlotGeometrie3D ? qobject_cast<QMdiSubWindow*>(PlotGeometrie3D->parentWidget()) : nullptr;
    return sub && sub->isVisible() ? sub->geometry() : QRect();
  };
  links.view3DControlsInWorkspace = []() -> QRect {
    auto* sub = PlotGeometrie3D ? qobject_cast<QMdiSubWindow*>(PlotGeometrie3D->parentWidget()) : nullptr;
    return sub && sub->isVisible() && sub->parentWidget() ? PlotGeometrie3D->ControlsIn(sub->parentWidget()) : QRect();
  };
}

}  // namespace kalorvisto
