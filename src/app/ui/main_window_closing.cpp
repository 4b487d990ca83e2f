// The end of the program: Exit, the close box and the end of the session,
// which ask about what would be lost, a close that waits for a command at
// work, and what the closing stores and releases.
#include "app/ui/main_window.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QSessionManager>
#include <QSettings>
#include <QTimer>
#include <utility>

#include "app/ui/small_dialogs.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

// The question before a close stops a running calculation.
constexpr int kStopRunToCloseText = 3900;

}  // namespace

void TMDIAppForm::ExitItemClick() {
  // With nothing to lose, the warning of old; with something, the questions
  // about it, which the closing asks.
  if (!road_.HoldsUnsaved() && ShowMessageBox(Txt(61), MsgKind::Warning, MbYes | MbNo) != mrYes) return;
  exitRequested_ = true;
  close();
  exitRequested_ = false;
}

void TMDIAppForm::FollowTheEndOfTheSession() {
  // The end of the session asks as the close box does, when the session
  // lets it ask.
  connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
    const bool mayAsk = road_.HoldsUnsaved() && manager.allowsInteraction();
    if (SessionEnding(mayAsk)) {
      if (mayAsk) manager.release();
      close();
    } else if (mayAsk) {
      manager.cancel();
    }
  });
}

bool TMDIAppForm::SessionEnding(bool mayAsk) {
  // Without the right to ask, a program holding nothing unsaved goes; one
  // holding something is left as it is for the session to end.
  if (!road_.HoldsUnsaved()) return true;
  if (!mayAsk) return false;
  // A command at work ends first; the closing that follows asks its
  // questions then.
  if (road_.CommandAtWork()) return CloseAfterTheCommand();
  if (!road_.MayEndProgram()) return false;
  endAnswered_ = true;
  return true;
}

bool TMDIAppForm::CloseAfterTheCommand() {
  if (closeAfterCommand_) return true;
  if (road_.Calculating()) {
    if (ShowMessageBox(Txt(kStopRunToCloseText), MsgKind::Confirmation, MbYes | MbNo) != mrYes) return false;
    // As Escape does: the run notices it at its next step and ends.
    Model().StopRequested = true;
  }
  closeAfterCommand_ = true;
  return true;
}

void TMDIAppForm::CommandsEnded() {
  if (!closeAfterCommand_) return;
  // From the event loop, once the command's last window work is done.
  QTimer::singleShot(0, this, [this] {
    if (closeAfterCommand_ && !road_.CommandAtWork()) close();
  });
}

void TMDIAppForm::closeEvent(QCloseEvent* event) {
  // A command at work holds the problem (a run, a dialog it waits on):
  // nothing may reset the problem under it, so the close waits for it.
  if (road_.CommandAtWork()) {
    event->ignore();
    CloseAfterTheCommand();
    return;
  }
  closeAfterCommand_ = false;
  // The close box asks as Exit does: a form holding unconfirmed input, a
  // changed problem and a changed report are asked about, and only the
  // answers that let the program go end it.
  const bool answered = std::exchange(endAnswered_, false);
  if (!answered && !road_.MayEndProgram()) {
    event->ignore();
    return;
  }
  if (exitRequested_) FreeModel3DArrays();
  WriteBoolSetting("Dimensie", "Dimensie", Model().Is3D);
  NewProblem();
  road_.Recent().Store(StartDirectory.toStdString());
  SaveKeyboardSettings();
  QSettings settings;
  settings.setValue("WindowPositions/MDIAppForm", saveGeometry());
  CloseAllHelpWindows();
  CloseProgress();
  event->accept();
}

void TMDIAppForm::FreeModel3DArrays() {
  TData3D& d = Model().Data3D;
  d.RasterCoordinaten.clear();
  d.Points.clear();
  d.Labda.clear();
  d.SW.clear();
  d.SM.clear();
  d.StartTemp.clear();
  d.LabdaN.clear();
  d.SWN.clear();
  d.CategorieNummer.clear();
  d.CategorieBeschrijvingen.clear();
  d.PrismaVorm.clear();
  d.PrismaVormCategorie.clear();
  d.CilinderCategorie.clear();
  d.LagenVormCategorie.clear();
  d.CilinderVorm = {};
  d.TekenenKnopen.clear();
  d.TekenenCategorie.clear();
  d.RandKnoopXr.clear();
  d.RandKnoopYr.clear();
  d.RandKnoopZr.clear();
  d.LagenVorm = {};
  d.TN3D.clear();
  d.NCategorien = 0;
  Model().BoundaryConditions.clear();
}

}  // namespace kalorvisto
