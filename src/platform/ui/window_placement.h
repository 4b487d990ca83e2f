#pragma once
// Remembered window positions: each small window restores only its position
// (not its size or state) and is pulled back onto the screen after that.
#include <QPoint>
#include <QString>

class QWidget;

namespace kalorvisto {

// Moves the window to its remembered position, if any, kept on the screen.
void RestoreWindowPosition(QWidget* window, const QString& name);
// Remembers the window's position under its name.
void SaveWindowPosition(const QWidget* window, const QString& name);

// The place a window is kept by and put back at: a workspace child's
// position in the workspace (pulled wholly into it), a window of its own by
// the top-left corner of its client area, so that what is kept is what is
// put back whatever the window manager does with the frame.
void PlaceWindowAt(QWidget* window, const QPoint& where);
QPoint WindowPlace(const QWidget* window);

}  // namespace kalorvisto
