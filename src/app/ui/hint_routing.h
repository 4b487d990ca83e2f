#pragma once
// Hints: the hint of the highlighted menu item in a small window beside the
// menu (none for an item that opens a submenu, which stands there; no tool
// tip while a menu is open), and the hint of the control
// under the mouse in the status area. One
// mechanism each for the whole program, not per window: every menu that is
// shown and every control that carries a hint is served.
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <functional>

class QAction;
class QMenu;

namespace kalorvisto {

// The short and the long part of a hint "short|long" (a hint without the
// bar is both).
inline QString ShortHint(const QString& hint) { return hint.section('|', 0, 0); }
inline QString LongHint(const QString& hint) { return hint.contains('|') ? hint.section('|', 1) : hint; }

// The hint text of a menu item: its "hint" property when set (the full
// "short|long" text), else its status tip, else its tool tip.
QString MenuItemHintText(const QAction* action);

class TMenuItemHint : public QLabel {
  Q_OBJECT
 public:
  // showPause and hidePause: the application's hint pause and hint hide
  // pause.
  explicit TMenuItemHint(QWidget* owner, int showPause = 500, int hidePause = 2500);
  ~TMenuItemHint() override;
  // Restarts the hint cycle for the item (none: hides the hint).
  void DoActivateHint(QAction* item);
  void ShowMenuHint();
  void HideMenuHint();
  QTimer showTimer, hideTimer;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Watch(QMenu* menu);
  QPointer<QAction> activeMenuItem_;
};

// Routes the hint of the control under the mouse to show (the long part of
// a "short|long" hint, or the control's status tip); an empty text when the
// mouse leaves it. Installed once for the application.
class ControlHintRouter : public QObject {
  Q_OBJECT
 public:
  ControlHintRouter(QObject* parent, std::function<void(const QString&)> show);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(const QString&)> show_;
};

// The hint line of the status area. A hint is read while the mouse rests on
// its control, so it must be readable there as a whole: it always has the
// room of two lines and wraps into the second where one does not hold it;
// only what does not fit in two lines is cut, with an ellipsis, the whole
// hint in its tool tip.
class HintLine : public QLabel {
  Q_OBJECT
 public:
  explicit HintLine(QWidget* parent = nullptr);
  void SetHint(const QString& hint);
  // The tool tip of the line while its hint is shown whole.
  void SetIdleTip(const QString& tip);
  const QString& Hint() const { return hint_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Lay();
  QString hint_, idleTip_;
};

// The hint a widget gives the status area: its status tip, else the long
// part of its tool tip, looking up to its window; empty when none has one.
QString StatusHintOf(const QWidget* widget);

}  // namespace kalorvisto
