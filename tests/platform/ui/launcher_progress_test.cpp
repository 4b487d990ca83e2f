// The task-bar progress over the launcher-entry signal: a dock listening on
// a private session bus sees the run begin, move and end; with no bus at
// all nothing is sent and nothing fails.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "platform/taskbar_progress.h"
#include "platform/ui/launcher_progress.h"

namespace kalorvisto {
namespace {

// What a dock would see of the signal.
class Dock : public QObject {
  Q_OBJECT
 public:
  struct Update {
    QString uri;
    double progress = -1;
    bool visible = false;
  };
  QList<Update> updates;
 public slots:
  void Received(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() != 2) return;
    const QVariantMap properties = qdbus_cast<QVariantMap>(args[1]);
    updates.append({args[0].toString(), properties.value("progress").toDouble(),
                    properties.value("progress-visible").toBool()});
  }
};

// A session bus of the test's own, ended with the test.
class PrivateBus {
 public:
  PrivateBus() {
    const QString daemon = QStandardPaths::findExecutable("dbus-daemon");
    if (daemon.isEmpty()) return;
    process_.start(daemon, {"--session", "--nofork", "--print-address"});
    if (!process_.waitForStarted(5000) || !process_.waitForReadyRead(5000)) return;
    address_ = QString::fromUtf8(process_.readLine()).trimmed();
  }
  ~PrivateBus() {
    if (process_.state() != QProcess::NotRunning) {
      process_.terminate();
      process_.waitForFinished(5000);
    }
  }
  QString Address() const { return address_; }

 private:
  QProcess process_;
  QString address_;
};

void WaitFor(const std::function<bool()>& done) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < 5000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

TEST(LauncherProgressTest, ADockOnTheBusSeesTheRunBeginMoveAndEnd) {
  PrivateBus bus;
  if (bus.Address().isEmpty()) GTEST_SKIP() << "no dbus-daemon to run a private bus";
  QDBusConnection sender = QDBusConnection::connectToBus(bus.Address(), "launcher-sender");
  QDBusConnection listener = QDBusConnection::connectToBus(bus.Address(), "launcher-listener");
  ASSERT_TRUE(sender.isConnected());
  ASSERT_TRUE(listener.isConnected());
  Dock dock;
  ASSERT_TRUE(listener.connect(QString(), QString(), "com.canonical.Unity.LauncherEntry", "Update", &dock,
                               SLOT(Received(QDBusMessage))));
  {
    LauncherEntryProgress launcher(sender);
    EXPECT_TRUE(launcher.Connected());
    TaskbarProgress& taskbar = launcher;
    taskbar.Begin(100);
    taskbar.SetValue(42);
    taskbar.SetValue(42);  // no change, nothing sent
    taskbar.SetValue(100);
    taskbar.End();
  }
  WaitFor([&] { return dock.updates.size() >= 4; });
  ASSERT_EQ(dock.updates.size(), 4);
  for (const Dock::Update& u : dock.updates) EXPECT_EQ(u.uri, "application://kalorvisto.desktop");
  EXPECT_DOUBLE_EQ(dock.updates[0].progress, 0.0);
  EXPECT_TRUE(dock.updates[0].visible);
  EXPECT_DOUBLE_EQ(dock.updates[1].progress, 0.42);
  EXPECT_DOUBLE_EQ(dock.updates[2].progress, 1.0);
  EXPECT_TRUE(dock.updates[2].visible);
  EXPECT_FALSE(dock.updates[3].visible);
  QDBusConnection::disconnectFromBus("launcher-sender");
  QDBusConnection::disconnectFromBus("launcher-listener");
}

TEST(LauncherProgressTest, WithoutASessionBusNothingIsSentAndNothingFails) {
  // The window tests run with a runtime folder of their own and no bus address.
  const QByteArray saved = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  {
    LauncherEntryProgress launcher;
    EXPECT_FALSE(launcher.Connected());
    launcher.Begin(100);
    launcher.SetValue(50);
    launcher.End();
  }
  // A bus that cannot be reached is no different.
  LauncherEntryProgress unreachable(QDBusConnection::connectToBus("unix:path=/nonexistent/bus", "launcher-none"));
  EXPECT_FALSE(unreachable.Connected());
  unreachable.Begin(0);  // a maximum of 0 is taken as 1
  unreachable.SetValue(1);
  unreachable.End();
  QDBusConnection::disconnectFromBus("launcher-none");
  if (!saved.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", saved);
}

TEST(LauncherProgressTest, TheStandInDoesNothingUntilOneIsInstalled) {
  InstallTaskbarProgress(nullptr);
  Taskbar().Begin(100);
  Taskbar().SetValue(3);
  Taskbar().End();
  struct Recorder : TaskbarProgress {
    int begun = 0;
    void Begin(int) override { ++begun; }
  } recorder;
  InstallTaskbarProgress(&recorder);
  Taskbar().Begin(100);
  EXPECT_EQ(recorder.begun, 1);
  InstallTaskbarProgress(nullptr);
}

}  // namespace
}  // namespace kalorvisto

#include "launcher_progress_test.moc"
