// The Input menu's windows: the dimension dialog and its switch, the layers
// form (the 3D model form in 3D) and the boundary-conditions form, with the
// mesh view beside it in 3D.
#include "app/ui/main_window.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/child_windows.h"
#include "app/ui/small_dialogs.h"
#include "input/ui/boundary_form.h"
#include "input/ui/layers_form.h"
#include "platform/ui/window_links.h"
#include "shell/dimension_choice.h"
#include "shell/model.h"
#include "shell/project_caption.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

void TMDIAppForm::EenofDriedimensionaal1Click() {
  CloseAboutBox();
  // The user may keep an open one open (No to the emergency-closure question).
  if (DravikRekenDimensie && DravikRekenDimensie->isVisible() && !DravikRekenDimensie->close()) return;
  DravikRekenDimensie = new TDravikRekenDimensie(this, [this] { DimensionApplied(); },
                                                 [this](bool to3D) {
                                                   // The question comes first: Cancel keeps every window.
                                                   dimensionSwitching_ = road_.MayChangeDimension() &&
                                                                         CloseWindowsOfOtherDimension(to3D);
                                                   return dimensionSwitching_;
                                                 });
  DravikRekenDimensie->show();
}

void TMDIAppForm::DimensionApplied() {
  const bool is3D = Model().Is3D;
  if (!is3D) Close3DWindows();
  if (dimensionSwitching_) road_.DimensionSwitched();
  dimensionSwitching_ = false;
  shownIs3D_ = is3D;
  SetCaption(DimensionChoiceCaption(is3D));
  GroothedenLagen->setText(Q(LayersItemCaption(is3D)));
  gridButton_->setVisible(true);
  Grafischeweergaverooster1->setEnabled(is3D);
  Label5->setText(Q(DimensionChoiceIndicator(is3D)));
  ShowHint(RandvoorwaardenLinkerzijde, is3D ? 917 : 21, is3D ? 918 : 22);
}

void TMDIAppForm::GroothedenLagenClick() {
  ProblemModel& m = Model();
  if (AboutBoxExists()) CloseAboutBox();
  // The forms clear ResultsValid as they open; a form the user went back to
  // instead (one open over the same data) leaves everything as it was.
  if (m.Is3D) {
    const QList<QMdiSubWindow*> before = mdi_->subWindowList(QMdiArea::CreationOrder);
    Links().openModel3DForm();
    const QList<QMdiSubWindow*> after = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (!after.isEmpty() && !before.contains(after.back())) {
      m.GraphForInput = true;
      MarkNewestWindowAs3D();
    }
  } else {
    OpenLayersForm(mdi_);
  }
}

void TMDIAppForm::RandvoorwaardenLinkerzijdeClick() {
  // The form clears ResultsValid and sets GraphForInput itself; nothing
  // opens when the user goes back to a form open over the same data.
  if (!OpenBoundaryConditionsForm(mdi_)) return;
  // In 3D the faces are shown while their loads are entered, in a view
  // beside the form rather than over its fields.
  if (Model().Is3D) {
    // The view opened for the form is no choice of the user's: the section
    // plane and the categories shown, which the project file keeps, stay as
    // they were, whatever the mesh view starts its picture with.
    road_.Run(ProblemCommand::MeshView, [this] { MeshViewKeepingTheViewChoices(); });
    const QList<QMdiSubWindow*> windows = mdi_->subWindowList(QMdiArea::CreationOrder);
    if (!windows.isEmpty()) PlaceWindowBesideBoundaryForm(windows.back());
  }
}

}  // namespace kalorvisto
