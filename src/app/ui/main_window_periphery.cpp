// The main window's periphery commands: the calculator, the recent-files
// list's removal dialog, the number format, the workspace background, the
// limits window, the version check, the home page and e-mail with the
// label at the workspace's right edge, and the clicks on the status area's
// number format and the tool bar's help picture.
#include "app/ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMdiArea>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <algorithm>
#include <cmath>

#include "app/ui/about_box.h"
#include "app/ui/background_dialog.h"
#include "app/ui/number_format_dialog.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/web_services.h"
#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }
QString T(int id) { return Q(Txt(id)); }

}  // namespace

QString FindCalculator() {
  for (const char* name : {"gnome-calculator", "kcalc", "qalculate-gtk", "galculator", "xcalc"}) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return {};
}

void TMDIAppForm::Calculator1Click() {
  const QString calculator = FindCalculator();
  // Started with an argument list of its own, never through a shell.
  if (!calculator.isEmpty() && QProcess::startDetached(calculator, QStringList())) return;
  QApplication::beep();
  ShowMessageBox(Txt(70), MsgKind::Warning, MbOK);
}

void TMDIAppForm::Wissenlijst1Click() {
  if (VerwijderenBestandenLijst) VerwijderenBestandenLijst->close();
  VerwijderenBestandenLijst = new TVerwijderenBestandenLijst(road_.Recent(), [this] { MRUGDisplay(); });
  VerwijderenBestandenLijst->show();
}

void TMDIAppForm::WerkBladAchtergrondMouseMove(QPoint pos, QSize picture) {
  Label5->setVisible(!Label5->text().trimmed().isEmpty());
  if (pos.x() >= std::lround(0.994 * picture.width())) {
    Panel18->resize(Panel18->sizeHint());
    // From half the height down, and pulled up as far as its text needs to
    // stay whole on a low workspace.
    const int top = std::min(static_cast<int>(std::lround(picture.height() / 2.0)),
                             std::max(0, picture.height() - Panel18->height()));
    Panel18->move(mdi_->viewport()->width() - Panel18->width(), top);
    Panel18->show();
    Panel18->raise();
  } else {
    Panel18->hide();
  }
}

bool TMDIAppForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Panel9 && event->type() == QEvent::MouseButtonRelease) Uitvoerwetenschappelijkformaat1Click();
  if (watched == Image2 && event->type() == QEvent::MouseButtonRelease) SpeedButton2Click();
  return QMainWindow::eventFilter(watched, event);
}

void TMDIAppForm::Uitvoerwetenschappelijkformaat1Click() { OpenNumberFormatDialog(mdi_); }

void TMDIAppForm::Achtergrondwerkblad1Click() { OpenBackgroundDialog(mdi_, this); }

void TMDIAppForm::Begrenzingen1Click() { OpenLimitsWindow(mdi_); }

void TMDIAppForm::Controlevoornieuwereversie1Click(bool started) {
  VersionCheckHooks hooks;
  hooks.exitProgram = [this] {
    ExitItemClick();
    return !isVisible();
  };
  hooks.openHomePage = [this] { Homepage1Click(); };
  kalorvisto::Controlevoornieuwereversie1Click(this, started, hooks);
}

void TMDIAppForm::Homepage1Click() {
  // A program closing for an update leaves no window behind to show it in.
  kalorvisto::Homepage1Click(mdi_, RadioButton1->isChecked() && isVisible());
}

void TMDIAppForm::Email1Click() {
  Email1->setStatusTip(T(726));
  Email1->setProperty("hint", T(726));
  kalorvisto::Email1Click();
}

}  // namespace kalorvisto
