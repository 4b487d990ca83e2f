#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QPoint>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "shell/scaling.h"

namespace kalorvisto {
namespace {
QString Key(const QString& name) { return QStringLiteral("WindowPositions/") + name; }
}  // namespace

void RestoreWindowPosition(QWidget* window, const QString& name) {
  QSettings settings;
  const QVariant stored = settings.value(Key(name));
  if (!stored.isValid()) return;
  const QPoint pos = stored.toPoint();
  int top = pos.y(), left = pos.x();
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->geometry();
    KeepFormOnScreen(top, left, area.height(), area.width());
  }
  window->move(left, top);
}

void SaveWindowPosition(const QWidget* window, const QString& name) {
  QSettings settings;
  settings.setValue(Key(name), window->pos());
}

}  // namespace kalorvisto
