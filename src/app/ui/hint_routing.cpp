/*
 * Wraps hint text into the two lines of the status area, shows the hint of a highlighted menu item
 * in a small window of its own, and passes the hint of the widget under the mouse to a callback.
 * The menu and control parts both work as event filters on the application object, so QApplication
 * must exist before either is built. For menus, a Show event leads to Watch, whose signals drive
 * DoActivateHint, and two timers then show and hide the window. For controls, Enter and Leave
 * events go through StatusHintOf to the callback.
 */
#include "app/ui/hint_routing.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QResizeEvent>
#include <QScreen>
#include <QTextLayout>
#include <algorithm>

#include "shell/menu_hint.h"

namespace kalorvisto {

HintLine::HintLine(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  // Ignored horizontally, so a long hint cannot widen the window that holds the line.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
  // A fixed height: a hint that needs its second line must not make the
  // workspace shrink while the mouse rests on a control near its bottom.
  setFixedHeight(2 * fontMetrics().lineSpacing() + 2 * margin() + 2);
}

QSize HintLine::sizeHint() const { return {300, height()}; }
QSize HintLine::minimumSizeHint() const { return {100, height()}; }

void HintLine::SetHint(const QString& hint) {
  hint_ = hint;
  Lay();
}

void HintLine::SetIdleTip(const QString& tip) {
  idleTip_ = tip;
  Lay();
}

void HintLine::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  Lay();
}

void HintLine::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    setFixedHeight(2 * fontMetrics().lineSpacing() + 2 * margin() + 2);
    Lay();
  }
}

void HintLine::Lay() {
  // At least 1, so that a label narrower than its margins still gives the layout a usable width.
  const int width = std::max(1, contentsRect().width() - 2 * margin());
  const QFontMetrics metrics = fontMetrics();
  QString shown = hint_;
  bool cut = false;
  if (metrics.horizontalAdvance(hint_) > width) {
    // The first line as the words fill it, the rest in the second.
    QTextLayout layout(hint_, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine first = layout.createLine();
    first.setLineWidth(width);
    layout.endLayout();
    // textLength counts the characters the first line took, trailing space included. If "Open a
    // project" breaks after "Open a ", split is 7: the trimmed first line is "Open a" and the rest
    // "project".
    const int split = first.isValid() ? std::max(1, first.textLength()) : hint_.size();
    const QString rest = hint_.mid(split).trimmed();
    const QString second = metrics.elidedText(rest, Qt::ElideRight, width);
    // Elision changes the text just when the rest is too wide, so a difference means that
    // something was lost.
    cut = second != rest;
    shown = hint_.left(split).trimmed() + '\n' + second;
  }
  setText(shown);
  setToolTip(cut ? hint_ : idleTip_);
}

QString MenuItemHintText(const QAction* action) {
  if (!action) return {};
  const QVariant hint = action->property("hint");
  if (hint.isValid() && !hint.toString().isEmpty()) return hint.toString();
  if (!action->statusTip().isEmpty()) return action->statusTip();
  // A menu's own action carries the menu's tool tip.
  if (action->menu() && !action->menu()->toolTip().isEmpty()) return action->menu()->toolTip();
  // A tool tip identical to the caption would tell the user nothing new, so it counts as no hint.
  return action->text() == action->toolTip() ? QString() : action->toolTip();
}

TMenuItemHint::TMenuItemHint(QWidget* owner, int showPause, int hidePause)
    : QLabel(owner, Qt::ToolTip | Qt::FramelessWindowHint) {
  setObjectName("miHint");
  setTextFormat(Qt::PlainText);
  setMargin(2);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(0, 255, 255));
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  setFrameShape(QFrame::Box);
  showTimer.setSingleShot(true);
  hideTimer.setSingleShot(true);
  showTimer.setInterval(showPause);
  hideTimer.setInterval(hidePause);
  connect(&showTimer, &QTimer::timeout, this, &TMenuItemHint::ShowMenuHint);
  connect(&hideTimer, &QTimer::timeout, this, &TMenuItemHint::HideMenuHint);
  qApp->installEventFilter(this);
}

TMenuItemHint::~TMenuItemHint() {
  showTimer.stop();
  hideTimer.stop();
  if (qApp) qApp->removeEventFilter(this);
  hide();
}

void TMenuItemHint::Watch(QMenu* menu) {
  // The mark stays on the menu, so showing it again does not connect the signals a second time.
  if (menu->property("kalorvistoHinted").toBool()) return;
  menu->setProperty("kalorvistoHinted", true);
  connect(menu, &QMenu::hovered, this, [this](QAction* a) { DoActivateHint(a); });
  connect(menu, &QMenu::aboutToHide, this, [this] { DoActivateHint(nullptr); });
}

bool TMenuItemHint::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show)
    if (auto* menu = qobject_cast<QMenu*>(watched)) Watch(menu);
  // No tool tip at all while a menu is open (the menu's own would stand over
  // its items): the items have their hints beside the menu and in the
  // status area.
  if (event->type() == QEvent::ToolTip && qobject_cast<QMenu*>(QApplication::activePopupWidget())) return true;
  return false;
}

void TMenuItemHint::DoActivateHint(QAction* item) {
  // This also stops hideTimer, which is why the branch without a hint has just showTimer left to
  // stop.
  HideMenuHint();
  // An item that opens a submenu has its hint in the status area alone:
  // beside the menu it would stand over the submenu's own items.
  if (item && !item->isSeparator() && !item->menu() && !MenuItemHintText(item).isEmpty()) {
    activeMenuItem_ = item;
    // Both timers start together, so hidePause counts from the highlighting and not from the
    // showing: with 500 and 2500 the hint stands for about 2000 ms. hidePause must be the longer,
    // or the hiding would come before the showing.
    showTimer.start();
    hideTimer.start();
  } else {
    activeMenuItem_ = nullptr;
    showTimer.stop();
  }
}

void TMenuItemHint::ShowMenuHint() {
  showTimer.stop();
  // The QPointer turns null if the action is deleted during the pause.
  if (!activeMenuItem_) return;
  QStringList lines;
  for (const std::string& line : MenuHintLines(MenuItemHintText(activeMenuItem_).toStdString()))
    lines << QString::fromStdString(line);
  const QFontMetrics fm(font());
  int width = 0;
  for (const QString& l : lines) width = std::max(width, fm.horizontalAdvance(l));
  // Taken when the pause ends, so the hint follows a mouse that moved on within the item.
  const QPoint cursor = QCursor::pos();
  const HintRect r = MenuHintRect(cursor.x(), cursor.y(), width, fm.height(), static_cast<int>(lines.size()));
  setText(lines.join("\r\n"));
  // The text rectangle grows by the margin on both sides plus 2: with margin 2, by 6 pixels in
  // width and height.
  setGeometry(r.left, r.top, r.right - r.left + 2 * margin() + 2, r.bottom - r.top + 2 * margin() + 2);
  show();
  raise();
}

void TMenuItemHint::HideMenuHint() {
  hideTimer.stop();
  hide();
}

// ---------------------------------------------------------------------------

QString StatusHintOf(const QWidget* widget) {
  // The nearest widget with a tip wins, and its status tip goes before its tool tip. A window's
  // own tips still count, but the search stops there and does not reach the window's owner.
  for (const QWidget* w = widget; w; w = w->parentWidget()) {
    if (!w->statusTip().isEmpty()) return w->statusTip();
    const QString tip = w->toolTip();
    // "Open|Open a project" gives "Open a project".
    if (!tip.isEmpty()) return tip.contains('|') ? tip.section('|', 1) : tip;
    if (w->isWindow()) break;
  }
  return {};
}

ControlHintRouter::ControlHintRouter(QObject* parent, std::function<void(const QString&)> show)
    : QObject(parent), show_(std::move(show)) {
  qApp->installEventFilter(this);
}

bool ControlHintRouter::eventFilter(QObject* watched, QEvent* event) {
  // Menus are left to TMenuItemHint. The widget test is also what makes the static_cast below
  // valid.
  if (!watched->isWidgetType() || qobject_cast<QMenu*>(watched)) return false;
  auto* w = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::Enter) {
    const QString hint = StatusHintOf(w);
    if (!hint.isEmpty() && show_) show_(hint);
  } else if (event->type() == QEvent::Leave) {
    // Leaving a widget without a hint clears nothing, so a message already standing there
    // survives.
    if (!StatusHintOf(w).isEmpty() && show_) show_({});
  }
  // The filter just listens: the event goes on to its widget.
  return false;
}

}  // namespace kalorvisto
