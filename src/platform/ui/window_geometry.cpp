/*
 * Remembers where windows stood, and for some also their size, in QSettings from one showing to
 * the next. The Keep functions first restore the stored place and then attach a GeometryKeeper, an
 * event filter that saves again when the window closes or hides. The default QSettings constructor
 * is used, so the application's organisation and name must be set before any of this runs.
 */
#include "platform/ui/window_geometry.h"

#include <QEvent>
#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "platform/ui/window_placement.h"
#include "shell/scaling.h"

namespace kalorvisto {
namespace {

QString Key(const QString& name) { return QStringLiteral("WindowGeometry/") + name; }

class GeometryKeeper : public QObject {
 public:
  // The window is also the parent, so the keeper is deleted together with it and window_ does not
  // outlive its target.
  GeometryKeeper(QWidget* window, const QString& name, bool withSize)
      : QObject(window), window_(window), name_(name), withSize_(withSize) {
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    // Both events are needed: a window hidden by code gets no Close. Qt has already marked the
    // window invisible when Hide arrives, which is why the visibility test below applies to Close
    // alone.
    if (watched == window_ && (e->type() == QEvent::Close || e->type() == QEvent::Hide)) {
      // A window that was never on the screen keeps nothing (drawn off
      // screen, or closed before it was shown).
      if (window_->isVisible() || e->type() == QEvent::Hide) {
        if (withSize_)
          SaveWindowGeometry(window_, name_);
        else
          SaveWindowPosition(window_, name_);
      }
    }
    // The event is only observed; returning true would keep it from the window.
    return false;
  }

 private:
  QWidget* window_;
  QString name_;
  bool withSize_;
};

}  // namespace

bool RestoreWindowGeometry(QWidget* window, const QString& name) {
  QSettings settings;
  const QVariant stored = settings.value(Key(name));
  if (!stored.isValid()) return false;
  QRect r = stored.toRect();
  // A stored value that is no rectangle, or one without a positive size, counts as nothing stored
  // and leaves the window untouched.
  if (!r.isValid()) return false;
  int top = r.top(), left = r.left();
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    const QRect area = screen->geometry();
    // Only the position is passed for adjustment, height before width; the stored size is applied
    // unchanged.
    KeepFormOnScreen(top, left, area.height(), area.width());
  }
  window->resize(r.size());
  PlaceWindowAt(window, QPoint(left, top));
  return true;
}

void SaveWindowGeometry(const QWidget* window, const QString& name) {
  // The size of a minimized or maximized window is not its normal one, so the rectangle saved
  // earlier is kept.
  if (window->isMinimized() || window->isMaximized()) return;
  QSettings settings;
  settings.setValue(Key(name), QRect(WindowPlace(window), window->size()));
}

void KeepWindowGeometry(QWidget* window, const QString& name) {
  if (!window) return;
  RestoreWindowGeometry(window, name);
  new GeometryKeeper(window, name, true);
}

void KeepWindowPosition(QWidget* window, const QString& name) {
  if (!window) return;
  RestoreWindowPosition(window, name);
  new GeometryKeeper(window, name, false);
}

void ShowKeepingPosition(QWidget* window, const QString& name) {
  if (!window) return;
  // Restores the position before the window is shown, so that it does not appear elsewhere first
  // and then jump.
  KeepWindowPosition(window, name);
  window->show();
}

}  // namespace kalorvisto
