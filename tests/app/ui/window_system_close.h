#pragma once
// A close as the window manager sends it (the close box, Alt+F4): through
// the window system, which drops it while a modal window blocks the window.
// QWidget::close and QWindow::close both go past a modal window, so a test
// that closes with them passes where the user's close box does nothing.
#include <QWidget>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

namespace kalorvisto {

// True when the window took the close.
inline bool CloseAsTheWindowManagerDoes(QWidget& window) {
  window.winId();  // a native window to send it to
  QWindow* handle = window.windowHandle();
  if (!handle) return false;
  return QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(handle);
}

}  // namespace kalorvisto
