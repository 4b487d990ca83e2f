#pragma once
// Remembered window positions: each small window restores only its position
// (not its size or state) and is pulled back onto the screen after that.
#include <QString>

class QWidget;

namespace kalorvisto {

// Moves the window to its remembered position, if any, kept on the screen.
void RestoreWindowPosition(QWidget* window, const QString& name);
// Remembers the window's position under its name.
void SaveWindowPosition(const QWidget* window, const QString& name);

}  // namespace kalorvisto
