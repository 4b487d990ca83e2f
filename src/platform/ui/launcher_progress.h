#pragma once
// The task-bar progress the common Linux docks and task bars read: the
// launcher-entry signal on the session bus (the Unity launcher API, also
// read by Plasma's task manager, Dash to Dock, Plank and others). A signal
// reaches whoever listens; with no listener, or no session bus at all,
// nothing happens and nothing fails.
#include <QDBusConnection>
#include <QString>

#include "platform/taskbar_progress.h"

namespace kalorvisto {

class LauncherEntryProgress : public TaskbarProgress {
 public:
  // On the session bus when the desktop session offers one. No bus is
  // started for it: without an address of a running one, it stays silent.
  LauncherEntryProgress();
  // On a given connection (tests use a private bus).
  explicit LauncherEntryProgress(const QDBusConnection& bus);

  void Begin(int maximum) override;
  void SetValue(int value) override;
  void End() override;

  // A bus to send on.
  bool Connected() const { return bus_.isConnected(); }
  // The desktop entry the docks match the program by.
  static QString ApplicationUri();

 private:
  void Send(double progress, bool visible);
  QDBusConnection bus_;
  int maximum_ = 100;
  int lastValue_ = -1;
};

// Installs a launcher-entry progress for the rest of the run.
void InstallLauncherEntryProgress();

}  // namespace kalorvisto
