#include "app/ui/progress_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include "platform/message_box.h"
#include "platform/taskbar_progress.h"
#include "platform/ui/form_scaling.h"
#include "shell/model.h"
#include "shell/progress_text.h"
#include "shell/text_table.h"

namespace kalorvisto {

QPointer<TVoortgang> Voortgang;

namespace {
constexpr int kPumpIntervalMs = 50;
QString Q(const std::string& s) { return QString::fromStdString(s); }

// The user's input, which could start a command or change what a window
// shows, and what pointing at a window tells.
bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ToolTip:
    case QEvent::StatusTip:
    case QEvent::WhatsThis: return true;
    default: return false;
  }
}
}  // namespace

TVoortgang::TVoortgang(QWidget* parent) : QDialog(parent) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  // Not modal, yet the input to the other windows is held back while this
  // one is shown (eventFilter).
  QApplication::instance()->installEventFilter(this);
  setWindowTitle(Q(Txt(409)));
  auto* layout = new QVBoxLayout(this);
  Gauge1 = new QProgressBar;
  Gauge1->setRange(0, 100);
  Gauge1->setValue(0);
  Gauge1->setFormat("%p%");
  Gauge1->setStyleSheet("QProgressBar { font-weight: bold; text-align: center; min-height: 26px; }"
                        "QProgressBar::chunk { background-color: #1e50c8; }");
  Label1 = new QLabel;
  QFont bold("Times New Roman");
  bold.setBold(true);
  Label1->setFont(bold);
  Label2 = new QLabel;
  layout->addWidget(Gauge1);
  layout->addWidget(Label1);
  layout->addWidget(Label2);
  setMinimumWidth(520);
  StartTijd = QDateTime::currentDateTime();
  // The task-bar button shows the run too, where the desktop draws it.
  Taskbar().Begin(100);
  Timer1 = new QTimer(this);
  Timer1->setInterval(500);
  connect(Timer1, &QTimer::timeout, this, &TVoortgang::Timer1Timer);
  Timer1->start();
  Timer1Timer();
  ScaleFormToScreen(this);
  adjustSize();
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->geometry().center() - rect().center());
  show();
  raise();
  activateWindow();  // Escape must reach it
  lastPump_.start();
}

TVoortgang::~TVoortgang() { Taskbar().End(); }

void TVoortgang::Timer1Timer() {
  const qint64 elapsed = StartTijd.secsTo(QDateTime::currentDateTime());
  Label2->setText(Q(ElapsedTimeText(elapsed)));
  // A timer stopped at the end leaves the task bar where the run got to,
  // whatever the gauge shows after it.
  if (!Timer1->isActive()) return;
  Taskbar().SetValue(Gauge1->value());
  // Near the end the timer stops; the task bar keeps the run's place until
  // the window goes, rather than falling back to an empty bar while the run
  // still works.
  if (Gauge1->value() >= 99) Timer1->stop();
}

bool TVoortgang::event(QEvent* e) {
  if (e->type() == QEvent::WindowActivate) RescaleButtonGlyphs(this);
  return QDialog::event(e);
}

bool TVoortgang::IsOwn(const QObject* receiver) const {
  if (const auto* widget = qobject_cast<const QWidget*>(receiver)) return widget->window() == this;
  if (const auto* window = qobject_cast<const QWindow*>(receiver)) {
    const QWindow* own = windowHandle();
    return own != nullptr && (window == own || own->isAncestorOf(window));
  }
  // A shortcut's action and the like: this window has none.
  return false;
}

bool TVoortgang::eventFilter(QObject* receiver, QEvent* event) {
  // A modal window over the run (a message of the run, the question of a
  // close) holds the input back from the others itself, and takes it.
  if (!isVisible() || QGuiApplication::modalWindow() != nullptr) return QDialog::eventFilter(receiver, event);
  if (event->type() == QEvent::WindowActivate) {
    // Another window made active (a click on it or on its frame, the
    // window manager, a box gone) gives the activation back, as the window
    // system does for a modal window.
    const auto* widget = qobject_cast<const QWidget*>(receiver);
    if (widget != nullptr && widget->isWindow() && widget != this)
      QMetaObject::invokeMethod(
          this,
          [this] {
            if (!isVisible() || QGuiApplication::modalWindow() != nullptr) return;
            raise();
            activateWindow();
          },
          Qt::QueuedConnection);
    return false;
  }
  return IsUserInput(event->type()) && !IsOwn(receiver);
}

void TVoortgang::Pump() {
  lastPump_.restart();
  if (Gauge1->value() != lastShown_) {
    lastShown_ = Gauge1->value();
    Gauge1->repaint();
  }
  QApplication::processEvents();
}

void TVoortgang::Step(double fractionDone) {
  Gauge1->setValue(GaugePercent(fractionDone));
  if (lastPump_.elapsed() >= kPumpIntervalMs) Pump();
}

void TVoortgang::EstimateTotalDuration(double fractionDone) {
  const ProblemModel& m = Model();
  const double totalMinutes = m.OutputTimeCount >= 1 ? m.OutputTimes[static_cast<std::size_t>(m.OutputTimeCount)] : 0;
  BepalenRestDuur(fractionDone, totalMinutes);
}

void TVoortgang::AlmostDone() {
  // The time steps are done: the gauge empties under the notice while the
  // run finishes. The task bar keeps the run's place until the window goes.
  Taskbar().SetValue(Gauge1->value());
  Timer1->stop();
  Gauge1->setValue(0);
  NogEvenGeduld();
}

void TVoortgang::BepalenRestDuur(double fraction, double totalMinutes) {
  const double elapsed = StartTijd.msecsTo(QDateTime::currentDateTime()) / 1000.0;
  Label1->setStyleSheet("color: black;");
  Label1->setText(Q(DurationEstimateText(elapsed, fraction, totalMinutes)));
  Pump();
}

void TVoortgang::NogEvenGeduld() {
  Label1->setStyleSheet("color: red;");
  Label1->setText(Q(Txt(1164)));
  Pump();
}

void TVoortgang::keyPressEvent(QKeyEvent* event) {
  if (event->key() != Qt::Key_Escape) {
    Model().StopRequested = false;
    return;
  }
  close();
}

void TVoortgang::CloseWindow() {
  closingByProgram_ = true;
  close();
}

void TVoortgang::closeEvent(QCloseEvent* event) {
  QDialog::closeEvent(event);
  if (closingByProgram_ || !event->isAccepted()) return;
  // The window is gone before the user is told; the run notices the flag
  // at its next step.
  Model().StopRequested = true;
  QApplication::restoreOverrideCursor();
  ShowMessageBox(Txt(410), MsgKind::Information, MbOK);
}

// ---------------------------------------------------------------------------

CalculationProgress& ProgressRelay::Start() {
  armed_ = true;
  return *this;
}

// The window comes with the first step: input the run refuses is reported
// before, and its message is not hidden behind a window that stays on top.
// A window closed by Escape is not brought back by the steps that follow.
TVoortgang* ProgressRelay::Window() {
  if (armed_ && !Voortgang) Voortgang = new TVoortgang(owner_);
  armed_ = false;
  return Voortgang;
}

void ProgressRelay::Close() {
  armed_ = false;
  if (Voortgang) Voortgang->CloseWindow();
}

void ProgressRelay::Step(double f) {
  if (TVoortgang* w = Window()) w->Step(f);
}

void ProgressRelay::EstimateTotalDuration(double f) {
  if (TVoortgang* w = Window()) w->EstimateTotalDuration(f);
}

void ProgressRelay::AlmostDone() {
  if (TVoortgang* w = Window()) w->AlmostDone();
}

}  // namespace kalorvisto
