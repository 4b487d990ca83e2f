#pragma once
// Child windows of the workspace: each frees itself when closed and is told
// when its own sub-window becomes the active one (a plain WindowActivate also
// reaches every child whenever the main window is activated again).
#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

namespace kalorvisto {

// Adds content to the workspace as a self-freeing child; onActivate runs each
// time its sub-window is activated. The sub-window is not shown yet.
QMdiSubWindow* AddWorkspaceChild(QMdiArea* area, QWidget* content, std::function<void()> onActivate);

}  // namespace kalorvisto
