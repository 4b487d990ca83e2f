#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QPoint>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "platform/ui/mdi_child.h"
#include "shell/scaling.h"

namespace kalorvisto {
namespace {
QString Key(const QString& name) { return QStringLiteral("WindowPositions/") + name; }
}  // namespace

void PlaceWindowAt(QWidget* window, const QPoint& where) {
  if (!window->isWindow()) {
    // A child of the workspace: its place within the workspace, kept
    // wholly inside it.
    window->move(where);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window)) FitIntoWorkspace(sub);
    return;
  }
  // A window of its own is placed by its client area: moving it by its frame
  // before the window manager has framed it puts the client where the frame
  // was asked for, and the window would creep up by its title bar at every
  // opening.
  if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
  window->setGeometry(QRect(where, window->size()));
}

QPoint WindowPlace(const QWidget* window) {
  return window->isWindow() ? window->geometry().topLeft() : window->pos();
}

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
  PlaceWindowAt(window, QPoint(left, top));
}

void SaveWindowPosition(const QWidget* window, const QString& name) {
  QSettings settings;
  settings.setValue(Key(name), WindowPlace(window));
}

}  // namespace kalorvisto
