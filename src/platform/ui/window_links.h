#pragma once
// How one subsystem's window reaches another's without including it: every
// window that others may open, redraw or draw off screen puts its entry
// points here when the program starts (each subsystem sets its own section
// from a registration function of its own), and the main window, the only
// window that knows all others, calls those registration functions. An entry
// that nobody has set is empty: callers test it before they call.
//
// Add a member to the section of the subsystem that owns the window; never
// include another subsystem's window header instead.
#include <functional>

#include <QImage>
#include <QString>

class QMdiArea;
class QPicture;
class QWidget;

namespace kalorvisto {

struct WindowLinks {
  // ---- the workspace (set by the main window) ----
  // The workspace of the main window, or null when there is none (tests).
  std::function<QMdiArea*()> workspace;
  // F1 in any window: the topic of a help context in the current language.
  std::function<void(int context)> showHelp;

  // ---- graph window ----
  // Closes an open graph window and opens a new one on the choice the
  // model holds (GraphKind, GraphLayer, GraphSide, GraphForInput).
  std::function<void()> openGraphWindow;
  std::function<void()> closeGraphWindow;
  std::function<bool()> graphWindowVisible;

  // ---- report editor ----

  // ---- 3D model input ----

  // ---- 3D view and its settings window ----
  // Redraws an open 3D view after an input change (nothing when none is open).
  std::function<void()> redraw3DView;
};

WindowLinks& Links();

}  // namespace kalorvisto
