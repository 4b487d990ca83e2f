#include "platform/ui/launcher_progress.h"

#include <QDBusMessage>
#include <QFileInfo>
#include <QVariantMap>
#include <algorithm>

namespace kalorvisto {
namespace {

constexpr const char* kInterface = "com.canonical.Unity.LauncherEntry";
constexpr const char* kObjectPath = "/com/kalorvisto/Kalorvisto/LauncherEntry";

// The session bus only when a session announces one: asking libdbus for it
// otherwise may start a bus of its own (autolaunch), which is not ours to do.
QDBusConnection SessionBusIfAny() {
  const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  const bool announced =
      !address.isEmpty() || (!runtime.isEmpty() && QFileInfo(QString::fromLocal8Bit(runtime) + "/bus").exists());
  if (!announced) return QDBusConnection(QStringLiteral("kalorvisto-no-bus"));
  return QDBusConnection::sessionBus();
}

}  // namespace

LauncherEntryProgress::LauncherEntryProgress() : bus_(SessionBusIfAny()) {}
LauncherEntryProgress::LauncherEntryProgress(const QDBusConnection& bus) : bus_(bus) {}

QString LauncherEntryProgress::ApplicationUri() { return QStringLiteral("application://kalorvisto.desktop"); }

void LauncherEntryProgress::Send(double progress, bool visible) {
  if (!bus_.isConnected()) return;
  QDBusMessage signal = QDBusMessage::createSignal(kObjectPath, kInterface, QStringLiteral("Update"));
  QVariantMap properties;
  properties.insert(QStringLiteral("progress"), std::clamp(progress, 0.0, 1.0));
  properties.insert(QStringLiteral("progress-visible"), visible);
  signal << ApplicationUri() << properties;
  bus_.send(signal);  // a signal: no answer is waited for
}

void LauncherEntryProgress::Begin(int maximum) {
  maximum_ = std::max(1, maximum);
  lastValue_ = 0;
  Send(0.0, true);
}

void LauncherEntryProgress::SetValue(int value) {
  // The window's timer sets the value twice a second; only a change is sent.
  if (value == lastValue_) return;
  lastValue_ = value;
  Send(value / double(maximum_), true);
}

void LauncherEntryProgress::End() {
  lastValue_ = -1;
  Send(0.0, false);
}

void InstallLauncherEntryProgress() {
  static LauncherEntryProgress launcher;
  InstallTaskbarProgress(&launcher);
}

}  // namespace kalorvisto
