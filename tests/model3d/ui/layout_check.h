#pragma once
// Whether a window shows every control whole and within reach: no caption
// cut (of a control or a table column), no control lying over another, none
// beyond the visible part of its workspace (a control inside a scroll area
// counts as reachable while the scroll area itself is in sight, and the
// scroll area scrolls up and down only), and the screen formats the windows
// are tried at.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabBar>
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "shell/model.h"
#include "shell/scaling.h"

namespace kalorvisto::test {

// A screen of the given height at a screen format: the workspace the
// maximized main window leaves on it, and the height the windows are scaled
// to (1080 is 100 %, 1350 is 125 %).
struct ScreenFormat {
  const char* name;
  int screenWidth, screenHeight;
  int percentage;
  bool dutch;
  // The main window's bars and the desktop's panel take some 150 pixels.
  int WorkspaceHeight() const { return screenHeight - 150; }
  int WorkspaceWidth() const { return screenWidth - 4; }
};

inline const ScreenFormat kScreenFormats[] = {
    {"Screen1080At100English", 1920, 1080, 100, false}, {"Screen1080At100Dutch", 1920, 1080, 100, true},
    {"Screen1080At125English", 1920, 1080, 125, false}, {"Screen1080At125Dutch", 1920, 1080, 125, true},
    {"Screen1000At100English", 1600, 1000, 100, false}, {"Screen1000At100Dutch", 1600, 1000, 100, true},
    {"Screen1000At125English", 1600, 1000, 125, false}, {"Screen1000At125Dutch", 1600, 1000, 125, true},
};

// The format's name in test listings, never its bytes.
inline void PrintTo(const ScreenFormat& f, std::ostream* os) { *os << f.name; }

// Sets the program's screen format as the user's choice of a percentage on
// that screen; gives the one before back when it goes.
class ScreenFormatScope {
 public:
  explicit ScreenFormatScope(const ScreenFormat& f) : kept_(ScreenScaling()), hdpi_(Model().ScreenState.HDPI_Aware) {
    Model().ScreenState.HDPI_Aware = false;
    ScreenScaling().AutomatischeSchermVerhouding = false;
    ScreenScaling().ScreenHeight = f.screenHeight;
    ScreenScaling().ScreenWidth = f.screenWidth;
    ScreenScaling().SchermHoogteVerhouding = DesignScreenHeight * f.percentage / 100;
  }
  ~ScreenFormatScope() {
    ScreenScaling() = kept_;
    Model().ScreenState.HDPI_Aware = hdpi_;
  }

 private:
  ScreenScalingTyp kept_;
  bool hdpi_;
};

inline std::string Named(const QWidget* w) {
  QString text;
  if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
  return std::string(w->metaObject()->className()) + " '" + text.toStdString() + "'";
}

// The controls a user reads or works with (not the parts of a composite
// control, such as a spin box's line edit or a table's scroll bars).
inline std::vector<QWidget*> Controls(QWidget* window) {
  std::vector<QWidget*> out;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->size().isEmpty()) continue;
    const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                         qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                         qobject_cast<QComboBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                         (qobject_cast<QLineEdit*>(w) && !qobject_cast<QAbstractSpinBox*>(w->parentWidget()) &&
                          !qobject_cast<QComboBox*>(w->parentWidget()));
    if (!control) continue;
    bool part = false;
    for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
      if (qobject_cast<QAbstractItemView*>(p) || qobject_cast<QTabBar*>(p) || qobject_cast<QAbstractSpinBox*>(p) ||
          qobject_cast<QComboBox*>(p))
        part = true;
    if (!part) out.push_back(w);
  }
  return out;
}

inline QScrollArea* ScrollAreaAround(QWidget* w, QWidget* window) {
  for (QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
    if (auto* s = qobject_cast<QScrollArea*>(p)) return s;
  return nullptr;
}

// What is wrong with the window as it stands in its workspace, one line a
// fault; empty when every control is whole and within reach.
inline std::vector<std::string> LayoutFaults(QWidget* window, QMdiArea* area) {
  std::vector<std::string> faults;
  // A window may scroll up and down on a low workspace, never sideways: what
  // lies beyond the right edge of its scroll area is out of sight although
  // the area itself is in sight.
  for (QScrollArea* s : window->findChildren<QScrollArea*>())
    if (s->isVisibleTo(window) && s->horizontalScrollBar()->maximum() > 0)
      faults.push_back("scrolls sideways by " + std::to_string(s->horizontalScrollBar()->maximum()) + " pixels");
  // The caption of a table column is whole: wrapped onto the lines its
  // header has room for, no word of it wider than the column.
  for (QHeaderView* h : window->findChildren<QHeaderView*>()) {
    if (h->orientation() != Qt::Horizontal || !h->isVisibleTo(window)) continue;
    const int lines = std::max(1, (h->height() - 4) / std::max(1, h->fontMetrics().lineSpacing()));
    for (int c = 0; c < h->count(); ++c) {
      if (h->isSectionHidden(c)) continue;
      const QString caption = h->model()->headerData(c, Qt::Horizontal).toString();
      const int room = h->sectionSize(c) - 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
      int widest = 0, whole = h->fontMetrics().horizontalAdvance(caption);
      for (const QString& word : caption.split(' ')) widest = std::max(widest, h->fontMetrics().horizontalAdvance(word));
      const bool wraps = (h->defaultAlignment() & Qt::TextWordWrap) && lines > 1;
      if (widest > room || (!wraps && whole > room) || (wraps && whole > room * lines))
        faults.push_back("cut caption: '" + caption.toStdString() + "' in " + std::to_string(h->sectionSize(c)) + " px");
    }
  }
  const std::vector<QWidget*> controls = Controls(window);
  const QRect room(area->viewport()->mapToGlobal(QPoint(0, 0)), area->viewport()->size());
  for (QWidget* w : controls) {
    // A caption is cut when its control is given less room than it needs.
    int need = 0;
    if (auto* l = qobject_cast<QLabel*>(w)) need = l->wordWrap() || l->text().isEmpty() ? 0 : l->sizeHint().width();
    else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) need = w->sizeHint().width();
    else if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty())
      need = b->fontMetrics().horizontalAdvance(QString(b->text()).remove('&')) + 8;
    if (w->width() < need || ((qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) &&
                              w->height() < w->minimumSizeHint().height()))
      faults.push_back("cut: " + Named(w) + " " + std::to_string(w->width()) + "x" + std::to_string(w->height()));
    // Within reach: in the visible workspace, or in a scroll area that is.
    QWidget* seen = w;
    if (QScrollArea* s = ScrollAreaAround(w, window)) seen = s;
    const QRect at(seen->mapToGlobal(QPoint(0, 0)), seen->size());
    if (!room.contains(at)) faults.push_back("beyond the workspace: " + Named(w));
  }
  // No control over another (within a scroll area, as laid out there).
  for (std::size_t a = 0; a < controls.size(); ++a)
    for (std::size_t b = a + 1; b < controls.size(); ++b) {
      QWidget* p = controls[a];
      QWidget* q = controls[b];
      if (p->isAncestorOf(q) || q->isAncestorOf(p)) continue;
      // What a scroll area holds is clipped by it: laid out apart from the rest.
      if (ScrollAreaAround(p, window) != ScrollAreaAround(q, window)) continue;
      const QRect pr(p->mapTo(window, QPoint(0, 0)), p->size());
      const QRect qr(q->mapTo(window, QPoint(0, 0)), q->size());
      if (pr.intersects(qr)) faults.push_back("overlap: " + Named(p) + " and " + Named(q));
    }
  return faults;
}

}  // namespace kalorvisto::test
