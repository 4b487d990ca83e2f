#pragma once
// The progress window of the calculations: a percentage gauge, the elapsed
// time, the estimate of the total time, and Escape to stop the run. It is the
// calculation's progress object; as the calculation calls Step tens of
// thousands of times a second, the window repaints and lets the window
// system work at most every 50 ms.
//
// While it is shown, the user's input to every other window is held back:
// the run lets the window system work at every pump, and no other command
// may start meanwhile on the model the run is using. The window is not
// modal in Qt's sense, since Qt drops the window manager's close of a
// window that a modal one blocks: the main window's close box must still
// reach the main window, which asks whether to stop the run.
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include "platform/progress.h"

class QLabel;
class QProgressBar;
class QTimer;

namespace kalorvisto {

class TVoortgang : public QDialog, public CalculationProgress {
  Q_OBJECT
 public:
  explicit TVoortgang(QWidget* parent = nullptr);
  ~TVoortgang() override;

  // CalculationProgress
  void Step(double fractionDone) override;
  void EstimateTotalDuration(double fractionDone) override;
  void AlmostDone() override;

  // The estimate of the total calculation time from the time elapsed.
  void BepalenRestDuur(double fraction, double totalMinutes);
  // The notice that the run is nearly done.
  void NogEvenGeduld();

  // Every 500 ms: the elapsed time, and the task-bar progress.
  void Timer1Timer();
  // The run is over or given up: the window goes without stopping it.
  void CloseWindow();

  // The gauge, the estimate of the total time and the elapsed time.
  QProgressBar* Gauge1 = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
  // Holds back the input to the other windows, and takes the activation
  // back from them so that Escape keeps reaching this window.
  bool eventFilter(QObject* receiver, QEvent* event) override;
  // Escape, and every close that the program did not ask for (the window
  // manager's close box, Alt+F4), stop the run: a run left without its
  // window could no longer be stopped, and nothing would pump the windows.
  void closeEvent(QCloseEvent* event) override;

 private:
  void Pump();
  // Whether an event for the receiver belongs to this window.
  bool IsOwn(const QObject* receiver) const;

  QTimer* Timer1 = nullptr;
  QDateTime StartTijd;
  QElapsedTimer lastPump_;
  int lastShown_ = -1;
  bool closingByProgram_ = false;
};

// The progress window while one is open.
extern QPointer<TVoortgang> Voortgang;

// The progress object a road hands the calculation: it creates the progress
// window at the run's first step when none is open and forwards to it while
// it lives, so a window closed by Escape is never called again.
class ProgressRelay : public CalculationProgress {
 public:
  explicit ProgressRelay(QWidget* owner) : owner_(owner) {}
  // A run starts: its first step shows the progress window.
  CalculationProgress& Start();
  void Close();
  void Step(double fractionDone) override;
  void EstimateTotalDuration(double fractionDone) override;
  void AlmostDone() override;

 private:
  TVoortgang* Window();
  QWidget* owner_;
  bool armed_ = false;
};

}  // namespace kalorvisto
