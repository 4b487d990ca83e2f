#pragma once
// Child windows of the workspace: each frees itself when closed and is told
// when its own sub-window becomes the active one (a plain WindowActivate also
// reaches every child whenever the main window is activated again).
#include <functional>

#include <QPointer>
#include <QSize>

class QMdiArea;
class QMdiSubWindow;
class QScrollArea;
class QWidget;

namespace kalorvisto {

// How a child takes the room of the workspace. A form with a fixed layout
// keeps its own size: it has no maximize button, and it is not maximized
// along when another window of the workspace is maximized (that window stays
// maximized behind it). A resizable window follows the workspace's usual
// way.
enum class ChildLayout { Resizable, Fixed };

// Adds content to the workspace as a self-freeing child; onActivate runs each
// time its sub-window is activated. The sub-window is not shown yet; a fixed
// child gets its own size (its size hint) and keeps it when it is shown.
QMdiSubWindow* AddWorkspaceChild(QMdiArea* area, QWidget* content, std::function<void()> onActivate,
                                 ChildLayout layout = ChildLayout::Resizable);

// Marks a line edit that holds a count (integer spin boxes are count fields
// already): Enter there commits the count only and never reaches the form's
// default button.
void MarkAsCountField(QWidget* field);

// For a form that closes without taking what is still being typed: an open
// cell editor of its tables is dropped unwritten and the focused field loses
// the focus now, so its end-of-typing signals come while the form's own
// handlers are still silenced (the caller silences them first).
void DropCellEditorsAndFocus(QWidget* form);
// The opposite, for a form asked what it holds: the focused field (or open
// cell editor) loses the focus, so its end-of-typing handlers store what was
// typed, as a click elsewhere would.
void TakeTypedInput(QWidget* form);

// A scroll area for the body of a form: on a workspace lower or narrower
// than the form needs, the form scrolls instead of pressing its controls
// over one another. Its size hint is the whole body's (the plain scroll
// area's is cut to a few dozen lines).
QScrollArea* NewFormScrollArea(QWidget* parent, QWidget* body);
// Sizes a workspace child to what the body of its form scroll area needs,
// within the workspace, at least `least` where the workspace has room:
// nothing scrolls where the workspace is large enough. (The scroll area's
// own size hint is taken when the form is built, before its texts and the
// screen format are known.)
void SizeToItsBody(QMdiSubWindow* sub, QScrollArea* scroll, QSize least = {});

// Shows a resizable child at its own size and place, within the workspace:
// it is not maximized along when the active window is maximized (that one
// stays maximized behind it). Later activations follow the workspace's way.
void ShowInOwnPlace(QMdiSubWindow* sub);

// Moves and, where needed, shrinks a sub-window so that it lies wholly
// within its workspace's visible part (as far as it fits).
void FitIntoWorkspace(QMdiSubWindow* sub);

// Closes the sub-window that holds content, or content itself when it
// stands alone (no workspace).
void CloseWorkspaceChild(QWidget* content);

// A window that is open once at a time and opens anew: closes and frees the
// open one, if any, so the new one takes its place. With `askNothing` (the
// window's flag that lets it close without its closing questions) that flag
// is cleared first.
template <class Window>
void CloseOpenSingleChild(QPointer<Window>& window) {
  if (!window) return;
  CloseWorkspaceChild(window.data());
  delete window.data();
}
template <class Window>
void CloseOpenSingleChild(QPointer<Window>& window, bool Window::*askNothing) {
  if (window) window.data()->*askNothing = false;
  CloseOpenSingleChild(window);
}

}  // namespace kalorvisto
