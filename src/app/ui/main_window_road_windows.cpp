// What the roads of the commands ask of the main window (its RoadWindows):
// the project-file dialogs, the openers and closers of the child windows
// (report editor, graph window, 3D view and its settings window, progress
// window), the windows of each dimension, the caption and the dimension
// display, the busy cursor, the settling of the input forms, and the
// commands of other windows that go through the roads.
#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/ui/child_windows.h"
#include "graphs/ui/graph_window.h"
#include "input/ui/boundary_form.h"
#include "input/ui/control_form.h"
#include "input/ui/layers_form.h"
#include "model3d/ui/view_settings_window.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"
#include "shell/dimension_choice.h"
#include "shell/folder_settings.h"
#include "shell/model.h"
#include "shell/project3d.h"
#include "shell/project_caption.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

QStringList DialogFilters() {
  QStringList filters;
  for (const ProjectFileFilter& f : SetProjectFileFilters().Entries) filters << Q(f.Description);
  return filters;
}

// An input form closes as it stands, without its emergency question: what
// it holds is in the model.
template <class Form>
void CloseFormAsItStands(Form* form) {
  if (!form) return;
  form->EmergencyClose = false;
  CloseWorkspaceChild(form);
}

}  // namespace

std::optional<std::string> TMDIAppForm::AskSavePath(int filterIndex) {
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  const QStringList filters = DialogFilters();
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  dialog.setDefaultSuffix(filterIndex == 2 ? "Kalorvisto3D" : "Kalorvisto");
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& f) {
    dialog.setDefaultSuffix(f == filters.value(1) ? "Kalorvisto3D" : "Kalorvisto");
  });
  // The example's folder is not the user's: its Save As starts where the
  // user's projects are, as the open dialog does.
  if (road_.NamedAfterTheExample()) {
    std::string folder;
    ReadInputDirectory(folder);
    if (QDir(Q(folder)).exists()) dialog.setDirectory(Q(folder));
  } else if (!IsUntitled(Model().ProjectName)) {
    dialog.setDirectory(Q(FolderOf(Model().ProjectName)));
  }
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().first().toStdString();
}

OpenAnswer TMDIAppForm::AskOpenPath(int filterIndex) {
  std::string folder;
  ReadInputDirectory(folder);
  QDir dir(Q(folder));
  if (!dir.exists()) QDir().mkpath(dir.path());
  QFileDialog dialog(this);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  const QStringList filters = DialogFilters();
  dialog.setNameFilters(filters);
  if (filterIndex >= 1 && filterIndex <= filters.size()) dialog.selectNameFilter(filters[filterIndex - 1]);
  dialog.setDirectory(dir);
  OpenAnswer answer;
  answer.confirmed = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
  if (answer.confirmed) lastOpenName_ = dialog.selectedFiles().first();
  answer.path = lastOpenName_.toStdString();
  answer.filterIndex = filters.indexOf(dialog.selectedNameFilter()) + 1;
  if (answer.filterIndex < 1) answer.filterIndex = 1;
  return answer;
}

bool TMDIAppForm::ReportEditorVisible() { return kalorvisto::ReportEditorVisible(); }

bool TMDIAppForm::ReportEditorOpen() { return kalorvisto::ReportEditorExists(); }

void TMDIAppForm::CloseReportEditor() { kalorvisto::CloseReportEditor(); }

void TMDIAppForm::CloseReportEditorBeforeReport(const std::string& reportFile) {
  kalorvisto::CloseReportEditorBeforeReport(Q(reportFile));
}

void TMDIAppForm::OpenReportEditor(const std::string& reportFile) {
  OpenReportEditorWindow(mdi_, Q(reportFile));
  report3D_ = Model().Is3D;
}

void TMDIAppForm::OpenGraphWindow() { kalorvisto::OpenGraphWindow(mdi_); }

void TMDIAppForm::Close3DView() { kalorvisto::Close3DView(); }

void TMDIAppForm::Open3DView() {
  Open3DViewWindow(mdi_);
  MarkNewestWindowAs3D();
}

bool TMDIAppForm::VisibilityWindowExists() { return kalorvisto::VisibilityWindowExists(); }

void TMDIAppForm::OpenVisibilityWindow() {
  kalorvisto::OpenVisibilityWindow(mdi_);
  MarkNewestWindowAs3D();
}

// The windows of a 3D problem are marked when they open, so that a switch
// to 1D (by the dimension dialog or by opening a 1D project) closes them
// together with a report of a 3D calculation.
void TMDIAppForm::MarkNewestWindowAs3D() {
  const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
  if (!windows.isEmpty()) windows.back()->setProperty("kalorvisto3D", true);
}

void TMDIAppForm::Close3DWindows() {
  for (QMdiSubWindow* w : mdi_->subWindowList())
    if (w->property("kalorvisto3D").toBool() && w->isVisible()) w->close();
  // The boundary form on the six faces and a graph of a 3D node, category
  // or face belong to the 3D problem as well.
  if (Randvoorwaarden && Randvoorwaarden->Is3D()) CloseFormAsItStands(Randvoorwaarden.data());
  if (Form2 && Form2->OpenedIn3D()) kalorvisto::CloseGraphWindow();
  if (report3D_ && kalorvisto::ReportEditorExists()) kalorvisto::CloseReportEditor();
  report3D_ = false;
}

// The windows of a 1D problem: the layers form, the boundary form on the
// two sides, a graph of the layered section and the report of a 1D
// calculation.
void TMDIAppForm::Close1DWindows() {
  CloseFormAsItStands(Form4.data());
  if (Randvoorwaarden && !Randvoorwaarden->Is3D()) CloseFormAsItStands(Randvoorwaarden.data());
  if (Form2 && !Form2->OpenedIn3D()) kalorvisto::CloseGraphWindow();
  if (!report3D_ && kalorvisto::ReportEditorExists()) kalorvisto::CloseReportEditor();
}

bool TMDIAppForm::CloseWindowsOfOtherDimension(bool to3D) {
  if (kalorvisto::ReportEditorExists() && report3D_ != to3D) {
    kalorvisto::CloseReportEditor();
    // Cancel in the editor's question keeps its text and the dimension.
    if (kalorvisto::ReportEditorExists()) return false;
  }
  if (to3D)
    Close1DWindows();
  else
    Close3DWindows();
  // The control form offers the schemes of the dimension it was opened in.
  CloseFormAsItStands(Stuurgrootheden.data());
  return true;
}

CalculationProgress& TMDIAppForm::StartProgress() { return progress_.Start(); }

void TMDIAppForm::CloseProgress() {
  progress_.Close();
  // A road that ends here may have left the report writers' hourglass on.
  reportBusy_ = false;
  UpdateCursor();
}

void TMDIAppForm::SetCaption(const std::string& caption) { setWindowTitle(Q(caption)); }

void TMDIAppForm::ShowDimension() {
  const bool is3D = Model().Is3D;
  if (!is3D) Close3DWindows();
  // A project of the other dimension was read: the windows of the one left
  // go (an editor whose text the user keeps stays open).
  if (shownIs3D_ && *shownIs3D_ != is3D) {
    if (is3D) Close1DWindows();
    CloseFormAsItStands(Stuurgrootheden.data());
  }
  shownIs3D_ = is3D;
  gridButton_->setVisible(is3D);
  Grafischeweergaverooster1->setEnabled(is3D);
  Label5->setText(Q(DimensionIndicator(is3D)));
  GroothedenLagen->setText(Q(LayersItemCaption(is3D)));
}

void TMDIAppForm::SetBusy(bool busy) {
  if (busy)
    ++busyDepth_;
  else if (busyDepth_ > 0)
    --busyDepth_;
  UpdateCursor();
}

// The hourglass while a command, a file routine or the report writers work;
// kept as a state, not a stack, so a stop in between (Escape restores the
// normal cursor itself) cannot leave it on.
void TMDIAppForm::UpdateCursor() {
  const bool busy = busyDepth_ > 0 || reportBusy_;
  if (busy && !QApplication::overrideCursor()) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!busy)
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
}

void TMDIAppForm::ProcessEvents() { QApplication::processEvents(); }

void TMDIAppForm::CloseAboutBox() { kalorvisto::CloseAboutBox(); }

void TMDIAppForm::CloseAllChildren() {
  const QList<QMdiSubWindow*> children = mdi_->subWindowList(QMdiArea::CreationOrder);
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->close();
}

void TMDIAppForm::CloseResultWindows() {
  kalorvisto::CloseGraphWindow();
  kalorvisto::Close3DView();
  CloseViewSettingsWindow();
}

void TMDIAppForm::ShowRecentFiles() { MRUGDisplay(); }

bool TMDIAppForm::SettleInputForms() { return kalorvisto::SettleInputForms(); }

bool TMDIAppForm::SettleAndCloseInputForms() { return kalorvisto::SettleAndCloseInputForms(); }

bool TMDIAppForm::SettleInputFormsBeside(const void* caller) {
  // The handle is the window the command came from (RunWindowCommand).
  return kalorvisto::SettleInputFormsBeside(static_cast<const QWidget*>(caller));
}

bool TMDIAppForm::InputFormsHoldUnconfirmedInput() { return AnyInputFormHoldsUnconfirmedInput(); }

bool TMDIAppForm::AskReportEditorToClose(const std::string& reportFile) {
  return kalorvisto::AskReportEditorToClose(Q(reportFile));
}

bool TMDIAppForm::CloseReportEditorAsAnswered(const std::string&) { return kalorvisto::CloseReportEditorAsAnswered(); }

void TMDIAppForm::ForgetReportEditorAnswer() { kalorvisto::ForgetReportEditorAnswer(); }

bool TMDIAppForm::ReportEditorHoldsChanges() { return kalorvisto::ReportEditorHoldsChanges(); }

bool TMDIAppForm::CloseReportOfUntitledProblem() {
  if (!ReportEditorShowsUntitledReport()) return true;
  kalorvisto::CloseReportEditor();
  return !kalorvisto::ReportEditorExists();
}

bool TMDIAppForm::RunWindowCommand(ProblemCommand command, QWidget* caller, const std::function<void()>& body) {
  // A form given up or taken closes the views it opened: a command of such
  // a view has nothing left to work on, unless the view finds its window
  // again itself (it then passes no caller).
  const QPointer<QWidget> alive(caller);
  bool ran = false;
  road_.Run(
      command,
      [&] {
        if (caller && (!alive || !alive->isVisible())) return;
        if (body) body();
        ran = true;
      },
      caller);
  return ran;
}

void TMDIAppForm::Reopen3DView(bool temperatures) {
  if (temperatures && Model().TemperatureMode)
    Open3DView();
  else
    MeshViewKeepingTheViewChoices();
}

void TMDIAppForm::MeshViewKeepingTheViewChoices() {
  const TData3D& d = Model().Data3D;
  const int section = d.KeuzePlotVlak;
  const std::vector<bool> categories = d.TekenenCategorie;
  road_.MeshViewBody();
  // A new view shows every category at its first picture, which it would
  // otherwise draw a moment later, over the choices given back here.
  Draw3DViewFirstPictureNow();
  Model().Data3D.KeuzePlotVlak = section;
  if (categories.size() == Model().Data3D.TekenenCategorie.size()) Model().Data3D.TekenenCategorie = categories;
  Redraw3DView();
}

}  // namespace kalorvisto
