#include "model3d/ui/view_settings_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "input/field_value.h"
#include "model3d/mesh_grid.h"
#include "model3d/number_lists.h"
#include "platform/message_box.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project3d.h"
#include "shell/text_table.h"
#include "views3d/view_session.h"

namespace kalorvisto {

QPointer<TKalorvistoZichtBareKnopen> KalorvistoZichtBareKnopen;

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

struct HourGlass {
  HourGlass() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~HourGlass() { QApplication::restoreOverrideCursor(); }
};

// The text that names the section plane of an axis choice (3: the outer
// periphery).
int SectionPlaneText(int axis) {
  const int labels[] = {893, 894, 895, 1106};
  return labels[std::clamp(axis, 0, 3)];
}

double AxisMax(const TData3D& d, int axis) { return axis == 0 ? d.MaxXCoord : axis == 1 ? d.MaxYCoord : d.MaxZCoord; }
double& SectionMinOf(TData3D& d, int axis) { return axis == 0 ? d.MinXPlotVlak : axis == 1 ? d.MinYPlotVlak : d.MinZPlotVlak; }
double& SectionMaxOf(TData3D& d, int axis) { return axis == 0 ? d.MaxXPlotVlak : axis == 1 ? d.MaxYPlotVlak : d.MaxZPlotVlak; }

}  // namespace

TKalorvistoZichtBareKnopen::TKalorvistoZichtBareKnopen(QWidget* parent) : QWidget(parent) {
  setObjectName("KalorvistoZichtBareKnopen");
  setAttribute(Qt::WA_DeleteOnClose);
  LoadDisplaySettings();
  rasterlijn_ = Model().Data3D.Rasterlijnen;
  setWindowTitle(T(804));
  // The settings of the problem, which travel with its project file, beside
  // the general ones, which the user's settings keep.
  auto* outer = new QHBoxLayout(this);
  QVBoxLayout* job = AddGroup(outer, 908, 911);
  QVBoxLayout* general = AddGroup(outer, 909, 910);
  BuildVisibleNodesPanel(job);
  BuildVisibleCategoriesPanel(job);
  BuildSectionPanel(job);
  StartTheSectionOnTheXAxis();
  BuildOuterPlanePanel(job);
  job->addStretch();
  BuildPlotOptions(general);
  BuildPrintDirection(general);
  BuildClipboardFormat(general);
  BuildFontRow(general);
  BuildNodeDiameterRow(general);
  BuildButtonRow(general);
  general->addStretch();

  building_ = false;
  ApplyPlotOptions();
  // What the window itself set as it opened is no choice of the user's:
  // closed without a change, it writes nothing.
  choicesAtOpen_ = ViewChoicesText3D(Model().Data3D);
  fileChoicesAtOpen_ = TakeFileChoices();
}

TKalorvistoZichtBareKnopen::FileChoices TKalorvistoZichtBareKnopen::TakeFileChoices() {
  TData3D& d = Model().Data3D;
  FileChoices c;
  c.categories = d.TekenenCategorie;
  c.plane = d.KeuzePlotVlak;
  for (int a = 0; a < 3; ++a) {
    c.planeMin[a] = SectionMinOf(d, a);
    c.planeMax[a] = SectionMaxOf(d, a);
  }
  c.outerOnly = d.AlleenBuitenOmtrek;
  c.outerPlane = d.WelkVlakKnopenZichtbaar;
  return c;
}

void TKalorvistoZichtBareKnopen::PutBackChoicesMadeHere(const FileChoices& shown) const {
  TData3D& d = Model().Data3D;
  const FileChoices& opened = fileChoicesAtOpen_;
  // The categories only while the problem has as many as they name.
  if (shown.categories != opened.categories && shown.categories.size() == d.TekenenCategorie.size())
    d.TekenenCategorie = shown.categories;
  if (shown.plane != opened.plane) d.KeuzePlotVlak = shown.plane;
  for (int a = 0; a < 3; ++a) {
    if (shown.planeMin[a] != opened.planeMin[a]) SectionMinOf(d, a) = shown.planeMin[a];
    if (shown.planeMax[a] != opened.planeMax[a]) SectionMaxOf(d, a) = shown.planeMax[a];
  }
  if (shown.outerOnly != opened.outerOnly) d.AlleenBuitenOmtrek = shown.outerOnly;
  if (shown.outerPlane != opened.outerPlane) d.WelkVlakKnopenZichtbaar = shown.outerPlane;
}

void TKalorvistoZichtBareKnopen::StartTheSectionOnTheXAxis() {
  TData3D& d = Model().Data3D;
  // The section starts on the X axis over the whole model.
  d.KeuzePlotVlak = 0;
  for (int a = 0; a < 3; ++a) {
    if (a > 0) {
      SectionMinOf(d, a) = 0;
      SectionMaxOf(d, a) = AxisMax(d, a);
    }
    if (SectionMinOf(d, a) < 0) SectionMinOf(d, a) = 0;
    if (SectionMaxOf(d, a) <= 0) SectionMaxOf(d, a) = AxisMax(d, a);
  }
  NoteSectionLimits(d);
  ShowSectionPlaneLimits();
  texts_.Say([this] {
    ShowSectionAxisLabel();
    Label12->setText(T(SectionPlaneText(ComboBox1->currentIndex())));
  });
}

void TKalorvistoZichtBareKnopen::ShowModelExtent() {
  const TData3D& d = Model().Data3D;
  const char* axisNames[] = {"X-", "Y-", "Z-"};
  const double mins[] = {d.MinXCoord, d.MinYCoord, d.MinZCoord};
  for (int a = 0; a < 3; ++a) {
    const double lo = mins[a], hi = AxisMax(d, a);
    const QString cells[] = {axisNames[a] + T(887), Q(FormatNumber(lo, 8, 8, 3)), Q(FormatNumber(hi, 8, 8, 3)),
                             Q(FormatNumber(hi - lo, 8, 8, 4))};
    for (int c = 0; c < 4; ++c) {
      auto* item = new QTableWidgetItem(cells[c].trimmed());
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter);
      StringGrid2->setItem(a, c, item);
    }
  }
}

TKalorvistoZichtBareKnopen::~TKalorvistoZichtBareKnopen() {
  if (KalorvistoZichtBareKnopen == this) KalorvistoZichtBareKnopen = nullptr;
}

void TKalorvistoZichtBareKnopen::Redraw() {
  if (Links().redraw3DView) Links().redraw3DView();
}

void TKalorvistoZichtBareKnopen::ApplyPlotOptions() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  ViewState3D& v = View3DState();
  const int nx = d.NX, ny = d.NY, nz = d.NZ;
  d.TekenenKnopen.assign(static_cast<std::size_t>(std::max(0, nx * ny * nz)), false);
  auto hull = [&](int i, int j, int k) { return i == 1 || i == nx || j == 1 || j == ny || k == 1 || k == nz; };
  auto onPlane = [&](int plane, int i, int j, int k) {
    switch (plane) {
      case 0: return k == 1;
      case 1: return k == nz;
      case 2: return j == 1;
      case 3: return j == ny;
      case 4: return i == 1;
      case 5: return i == nx;
      case 6: return hull(i, j, k);
      default: return false;
    }
  };
  if (!d.KnoopnummersIndicatie) {
    d.SelectieKnopen = false;
  } else {
    if (!d.AlleenBuitenOmtrek && !d.VlakBuitenOmtrek) d.SelectieKnopen = false;
    std::size_t n = 0;
    for (int i = 1; i <= nx; ++i)
      for (int j = 1; j <= ny; ++j)
        for (int k = 1; k <= nz; ++k, ++n) {
          bool on = true;
          if (d.VlakBuitenOmtrek) on = onPlane(d.VlakNrContourlijnen, i, j, k);
          else if (d.AlleenBuitenOmtrek) on = hull(i, j, k);
          d.TekenenKnopen[n] = on;
        }
  }
  v.NormaleRichtingAssen[1] = !CheckBox8->isChecked();
  v.NormaleRichtingAssen[2] = !CheckBox9->isChecked();
  v.NormaleRichtingAssen[3] = !CheckBox7->isChecked();
  v.AssenTekenen3D = CheckBox3->isChecked();
  v.AsVerdeling3D = CheckBox15->isChecked();
  View3DValues().PrintPortrait = RadioButton1->isChecked();
  m.VectorFormatToClipboard = CheckBox16->isChecked();
  v.ViewLocks[kLockUpX] = v.NormaleRichtingAssen[1];
  v.ViewLocks[kLockUpY] = v.NormaleRichtingAssen[2];
  v.ViewLocks[kLockUpZ] = v.NormaleRichtingAssen[3];
  d.WelkVlakKnopenZichtbaar = ComboBox2->currentIndex();
  v.UpVector.x = v.NormaleRichtingAssen[1] ? 1.0 : -1.0;
  v.UpVector.y = v.NormaleRichtingAssen[2] ? -1.0 : 1.0;
  v.UpVector.z = v.NormaleRichtingAssen[3] ? 1.0 : -1.0;
  if (Links().write3DViewUpVector) Links().write3DViewUpVector(v.UpVector.x, v.UpVector.y, v.UpVector.z);
  Redraw();
  SaveDisplaySettings();
}

void TKalorvistoZichtBareKnopen::ApplyVisibleNodes() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  if (m.TemperatureMode) d.Rasterlijnen = false;
  bool failed = false;
  int last = 0;
  TNGelijk list;
  ParseNodeNumberList(Edit1->text().toStdString(), failed, last, list);
  if (!failed) {
    d.TekenenKnopen.assign(static_cast<std::size_t>(d.NodeTotal()), false);
    for (int i = 0; i <= last && i < static_cast<int>(list.size()); ++i)
      if (list[i] >= 1 && list[i] <= d.TekenenKnopen.size()) d.TekenenKnopen[list[i] - 1] = true;
    d.KeuzePlotVlak = -1;
  }
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), true);
  if (!failed) {
    d.SelectieKnopen = true;
    d.VlakBuitenOmtrek = false;
    Redraw();
  }
}

void TKalorvistoZichtBareKnopen::ApplyVisibleCategories() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  d.SelectieKnopen = false;
  if (m.TemperatureMode) d.Rasterlijnen = false;
  bool failed = false;
  int last = 0;
  TNGelijk list;
  ParseCategoryNumberList(d.NCategorien <= 1 ? "1" : Edit2->text().toStdString(), failed, last, list);
  if (!failed) {
    d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), false);
    for (int i = 0; i <= last && i < static_cast<int>(list.size()); ++i)
      if (list[i] >= 1 && list[i] <= d.TekenenCategorie.size()) d.TekenenCategorie[list[i] - 1] = true;
  }
  d.KeuzePlotVlak = -1;
  if (m.TemperatureMode) d.AlleenBuitenOmtrek = true;
  if (!failed) Redraw();
}

void TKalorvistoZichtBareKnopen::ChooseOneCategory(int step) {
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  spinButtonIndex_ = std::clamp(spinButtonIndex_ + step, 0, std::max(0, d.NCategorien - 1));
  Label17->setText(QString::number(spinButtonIndex_ + 1));
  if (spinButtonIndex_ < static_cast<int>(d.CategorieKleuren.size())) {
    const uint32_t c = d.CategorieKleuren[spinButtonIndex_];
    Label17->setStyleSheet(QString("color: rgb(%1,%2,%3); font-weight: bold;").arg(c & 0xFF).arg((c >> 8) & 0xFF).arg((c >> 16) & 0xFF));
  }
  d.TekenenCategorie.assign(static_cast<std::size_t>(std::max(0, d.NCategorien)), false);
  if (spinButtonIndex_ < static_cast<int>(d.TekenenCategorie.size())) d.TekenenCategorie[spinButtonIndex_] = true;
  d.KeuzePlotVlak = -1;
  d.SelectieKnopen = false;
  if (m.TemperatureMode) d.Rasterlijnen = d.AlleenBuitenOmtrek = false;
  if (!m.OperationFailed) {
    HourGlass busy;
    Redraw();
  }
}

void TKalorvistoZichtBareKnopen::ShowSectionAxisLabel() {
  const int a = Model().Data3D.KeuzePlotVlak;
  const char* names[] = {"X-", "Y-", "Z-"};
  SectionAxisLabel->setText(a >= 0 && a <= 2 ? names[a] + T(887) : T(1106));
}

void TKalorvistoZichtBareKnopen::ShowSectionPlaneLimits() {
  TData3D& d = Model().Data3D;
  const int a = d.KeuzePlotVlak;
  ShowSectionAxisLabel();
  if (a >= 0 && a <= 2) {
    SectionMin->setText(Q(FormatNumber(SectionMinOf(d, a), 8, 8, 3)));
    SectionMax->setText(Q(FormatNumber(SectionMaxOf(d, a), 8, 8, 3)));
  } else {
    SectionMin->clear();
    SectionMax->clear();
  }
}

void TKalorvistoZichtBareKnopen::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() != QEvent::LanguageChange || building_) return;
  texts_.SayAgain();
  setWindowTitle(T(804));
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->setWindowTitle(windowTitle());
}

bool TKalorvistoZichtBareKnopen::ReadSectionPlaneLimits() {
  TData3D& d = Model().Data3D;
  const int a = d.KeuzePlotVlak;
  if (a < 0 || a > 2) return true;
  double& lo = SectionMinOf(d, a);
  double& hi = SectionMaxOf(d, a);
  // A bound read as the forms read it; text that holds no number is refused
  // and the bound stays as it was.
  bool ok = true;
  for (const auto& [edit, bound] : {std::pair<QLineEdit*, double*>{SectionMin, &lo}, {SectionMax, &hi}}) {
    const std::string text = edit->text().toStdString();
    // The bound as this window shows it (rounded): the project's own value
    // stays, up to its last digit.
    if (text == FormatNumber(*bound, 8, 8, 3)) continue;
    const std::optional<double> x = edit->isModified() ? FieldValue(text) : WrittenFieldValue(text);
    if (x) {
      *bound = *x;
      continue;
    }
    edit->setText(Q(FormatNumber(*bound, 8, 8, 3)));
    RefuseNoNumber(text);
    ok = false;
  }
  if (!ok) return false;
  NoteSectionLimits(d);
  if (lo < 0 || hi > AxisMax(d, a)) {
    ShowMessageBox(Txt(888), MsgKind::Error, MbOK);
    ok = false;
  }
  if (lo > hi) {
    ShowMessageBox(Txt(899), MsgKind::Error, MbOK);
    ok = false;
  }
  return ok;
}

void TKalorvistoZichtBareKnopen::ChooseSectionAxis(int axis) {
  CheckBox14->setChecked(false);
  ReadSectionPlaneLimits();
  Model().Data3D.KeuzePlotVlak = axis;
  ShowSectionPlaneLimits();
  Label12->setText(T(SectionPlaneText(axis)));
  ApplyPlotOptions();
}

void TKalorvistoZichtBareKnopen::HalfWay(bool on) {
  const TData3D& d = Model().Data3D;
  const int a = ComboBox1->currentIndex();
  if (a < 0 || a > 2) {
    SectionMin->clear();
    SectionMax->clear();
    return;
  }
  const double max = AxisMax(d, a);
  SectionMin->setText(Q(FormatNumber(on ? max * 0.5 : 0.0, 8, 8, 3)));
  SectionMax->setText(Q(FormatNumber(on ? max * 0.5 : max, 8, 8, 3)));
}

void TKalorvistoZichtBareKnopen::ApplySection() {
  HourGlass busy;
  ProblemModel& m = Model();
  TData3D& d = m.Data3D;
  d.SelectieKnopen = false;
  d.VlakNrContourlijnen = 6;
  if (m.TemperatureMode) d.Rasterlijnen = false;
  d.KeuzePlotVlak = ComboBox1->currentIndex();
  ReadSectionPlaneLimits();
  d.VlakBuitenOmtrek = false;
  Redraw();
}

void TKalorvistoZichtBareKnopen::ApplyOuterPlane() {
  TData3D& d = Model().Data3D;
  d.VlakNrContourlijnen = ComboBox2->currentIndex();
  d.VlakBuitenOmtrek = true;
  d.SelectieKnopen = true;
  ApplyPlotOptions();
}

bool TKalorvistoZichtBareKnopen::ProjectTakesTheChoices() {
  // A problem with unsaved changes is not the model of the file its name
  // still points at: writing it there would replace that model without the
  // user's say, so its choices stay in memory until the problem is saved.
  // Nor is a name kept from the model a dimension switch replaced.
  const ProblemModel& m = Model();
  const bool ownName = !Links().projectNameIsOwn || Links().projectNameIsOwn();
  return !m.ProjectName.empty() && !m.ProblemModified && ownName;
}

void TKalorvistoZichtBareKnopen::closeEvent(QCloseEvent* e) {
  TData3D& d = Model().Data3D;
  const bool shownGrid = d.Rasterlijnen;
  d.Rasterlijnen = rasterlijn_;
  // The write is a command that writes the project: an input form holding
  // input its OK has not taken is asked about first. Taken, the input makes
  // the problem a changed one, which keeps the choices in memory until it
  // is saved. Given up, the choices made here stay and are written, even
  // where the form took some of them back with its input, or closed the
  // view and this window with it. Back at the form, nothing else is done:
  // this window stays open with its choices, behind the form.
  // Only choices changed here are written, and only by the roads' own
  // write, which asks before it goes over a file another program changed.
  const std::string atOpen = choicesAtOpen_;
  const auto changed = [&atOpen] { return ViewChoicesText3D(Model().Data3D) != atOpen; };
  if (changed() && ProjectTakesTheChoices()) {
    const QPointer<TKalorvistoZichtBareKnopen> self(this);
    const FileChoices shown = TakeFileChoices();
    // No caller: the body runs once the forms are settled, whether or not
    // this window is still shown by then.
    const bool settled = RunWindowCommand(ProblemCommand::SaveViewSettings, nullptr, [&] {
      if (self) self->PutBackChoicesMadeHere(shown);
      if (changed() && ProjectTakesTheChoices() && Links().writeViewChoices) Links().writeViewChoices();
    });
    if (!self) return;
    // Minimized, this window is hidden inside its frame, which still shows:
    // the frame tells whether the window is still open.
    const QWidget* frame = parentWidget() ? parentWidget() : this;
    if (!settled && frame->isVisible()) {
      Model().Data3D.Rasterlijnen = shownGrid;
      e->ignore();
      return;
    }
  }
  SaveDisplaySettings();
  if (KalorvistoZichtBareKnopen == this) KalorvistoZichtBareKnopen = nullptr;
  // Closed from the front (its button, Escape, its close box), the window
  // that was in front before comes back there, not whichever the workspace
  // would stack next (a report editor opened after it, say).
  auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (area && area->activeSubWindow() == sub && inFrontBefore_ && inFrontBefore_ != sub &&
      inFrontBefore_->isVisible() && !inFrontBefore_->isMinimized())
    area->setActiveSubWindow(inFrontBefore_);
  e->accept();
}

void TKalorvistoZichtBareKnopen::SetInFrontBefore(QMdiSubWindow* sub) { inFrontBefore_ = sub; }

QPoint PlaceBesideView(const QSize& size, const QRect& room, const QRect& frame, const QRect& controls) {
  const int w = size.width(), h = size.height();
  const auto top = [&](int y) { return std::clamp(y, room.top(), std::max(room.top(), room.bottom() + 1 - h)); };
  const auto left = [&](int x) { return std::clamp(x, room.left(), std::max(room.left(), room.right() + 1 - w)); };
  const QPoint candidates[] = {
      {frame.right() + 1, top(frame.top())},             // right of the view
      {frame.left() - w, top(frame.top())},              // left of it
      {left(frame.left()), top(frame.top())},            // over its picture
      {left(frame.left()), frame.bottom() + 1},          // below it
      {left(frame.left()), frame.top() - h},             // above it
  };
  for (const QPoint& p : candidates) {
    const QRect r(p, size);
    if (room.contains(r) && !r.intersects(controls)) return p;
  }
  // The place along the room's top and left edges, in steps, that covers
  // the least of the controls.
  QPoint best = room.topLeft();
  long long least = -1;
  for (int y = room.top(); y <= std::max(room.top(), room.bottom() + 1 - h); y += 8)
    for (int x = room.left(); x <= std::max(room.left(), room.right() + 1 - w); x += 8) {
      const QRect covered = QRect(QPoint(x, y), size).intersected(controls);
      const long long area = covered.isEmpty() ? 0 : static_cast<long long>(covered.width()) * covered.height();
      if (least < 0 || area < least) {
        least = area;
        best = {x, y};
      }
    }
  return best;
}

TKalorvistoZichtBareKnopen* OpenViewSettingsWindow(QMdiArea* area) {
  CloseViewSettingsWindow();
  auto* w = new TKalorvistoZichtBareKnopen;
  KalorvistoZichtBareKnopen = w;
  if (area) {
    w->SetInFrontBefore(area->activeSubWindow());
    QMdiSubWindow* sub = AddWorkspaceChild(area, w, nullptr, ChildLayout::Fixed);
    sub->setWindowTitle(w->windowTitle());
    const QRect frame = Links().view3DFrameInWorkspace ? Links().view3DFrameInWorkspace() : QRect();
    const QRect controls = Links().view3DControlsInWorkspace ? Links().view3DControlsInWorkspace() : QRect();
    if (!frame.isEmpty())
      sub->move(PlaceBesideView(sub->size(), QRect(QPoint(0, 0), area->viewport()->size()), frame, controls));
    sub->show();
  } else {
    w->show();
  }
  return w;
}

void CloseViewSettingsWindow() {
  if (!KalorvistoZichtBareKnopen) return;
  TKalorvistoZichtBareKnopen* w = KalorvistoZichtBareKnopen;
  KalorvistoZichtBareKnopen = nullptr;
  CloseWorkspaceChild(w);
}

bool ViewSettingsWindowExists() { return !KalorvistoZichtBareKnopen.isNull(); }

void RegisterViewSettingsWindowLinks() {
  WindowLinks& links = Links();
  links.openVisibilityWindow = [] { OpenViewSettingsWindow(Links().workspace ? Links().workspace() : nullptr); };
  links.closeVisibilityWindow = [] { CloseViewSettingsWindow(); };
}

}  // namespace kalorvisto
