#pragma once
// Windows that keep their position and size across runs. One call when a
// window is opened restores what was kept under its name and keeps it again
// whenever the window is moved, resized or closed; a small window that keeps
// only its position uses window_placement.h instead.
#include <QString>

class QWidget;

namespace kalorvisto {

// Restores the kept position and size (pulled back onto the screen), and
// from now on keeps them under the name when the window closes, hides or
// is destroyed. For a child of the workspace pass its sub-window.
void KeepWindowGeometry(QWidget* window, const QString& name);

// The same for a small window that keeps only its position.
void KeepWindowPosition(QWidget* window, const QString& name);

// Keeps the position of a window (as KeepWindowPosition) and shows it.
void ShowKeepingPosition(QWidget* window, const QString& name);

// The two halves, for windows that choose the moments themselves.
bool RestoreWindowGeometry(QWidget* window, const QString& name);
void SaveWindowGeometry(const QWidget* window, const QString& name);

}  // namespace kalorvisto
