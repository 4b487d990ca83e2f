#include "platform/ui/mdi_child.h"

#include "platform/ui/form_scaling.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <algorithm>

namespace kalorvisto {
namespace {

// Marks the sub-window of a fixed-layout child.
constexpr char kFixedProperty[] = "fixedLayoutChild";
// Marks a line edit that holds a count.
constexpr char kCountFieldProperty[] = "countField";

// A count field (every integer spin box, and a line edit marked as one):
// Enter there takes the count and nothing else.
bool InCountField(const QWidget* form, QWidget* focus) {
  for (QWidget* w = focus; w && w != form; w = w->parentWidget())
    if (qobject_cast<QSpinBox*>(w) || w->property(kCountFieldProperty).toBool()) return true;
  return false;
}

// Keeps a fixed-layout child at its own size. The workspace maximizes every
// child that is shown or activated while the active one is maximized, and
// un-maximizes that one; the keeper puts both back: the child at its own
// size in front, the other maximized behind it.
class FixedSizeKeeper : public QObject {
 public:
  FixedSizeKeeper(QMdiSubWindow* sub, QMdiArea* area)
      : QObject(sub), sub_(sub), area_(area), lastOther_(area->activeSubWindow()) {
    connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
      if (w && w != sub_) lastOther_ = w;
    });
    sub->installEventFilter(this);
    if (sub->widget()) sub->widget()->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* e) override {
    // A form fills in its captions after it is added, and shows or hides
    // panels later: whenever its layout no longer fits, it gets its own size
    // again, so that no field is pushed under another.
    if ((e->type() == QEvent::LayoutRequest || (watched == sub_ && e->type() == QEvent::Show)) && !fitting_) {
      fitting_ = true;
      QTimer::singleShot(0, sub_, [this] { Fit(); });
    }
    if (watched == sub_ && e->type() == QEvent::WindowStateChange && sub_->isMaximized() && !restoring_) {
      restoring_ = true;
      // After the workspace has finished its own activation.
      QTimer::singleShot(0, sub_, [this] { Restore(); });
    }
    return false;
  }

 private:
  void Fit() {
    fitting_ = false;
    if (sub_->isMaximized() || sub_->isMinimized()) return;
    const QSize least = sub_->minimumSizeHint();
    if (sub_->width() < least.width() || sub_->height() < least.height())
      sub_->resize(sub_->size().expandedTo(sub_->sizeHint()));
    // The workspace's own placement may put a form partly beyond its right
    // or bottom edge; it is moved back in as far as it fits.
    const QSize room = area_->viewport()->size();
    const int left = std::clamp(sub_->x(), 0, std::max(0, room.width() - sub_->width()));
    const int top = std::clamp(sub_->y(), 0, std::max(0, room.height() - sub_->height()));
    if (left != sub_->x() || top != sub_->y()) sub_->move(left, top);
  }

  void Restore() {
    // The window to keep maximized behind is the last resizable one: a
    // fixed form that was active before keeps its own size as well.
    QPointer<QMdiSubWindow> other = lastOther_;
    if (other && IsFixed(other)) {
      other = nullptr;
      const QList<QMdiSubWindow*> history = area_->subWindowList(QMdiArea::ActivationHistoryOrder);
      for (auto it = history.rbegin(); it != history.rend(); ++it)
        if (*it != sub_ && !IsFixed(*it) && (*it)->isVisible()) {
          other = *it;
          break;
        }
    }
    const bool keep = area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    sub_->showNormal();
    if (other && other != sub_ && other->isVisible()) other->showMaximized();
    // Other fixed forms that were in front stay in front of it.
    const QList<QMdiSubWindow*> stack = area_->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* w : stack)
      if (w != sub_ && IsFixed(w) && w->isVisible()) w->raise();
    area_->setActiveSubWindow(sub_);
    sub_->raise();
    area_->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
    restoring_ = false;
  }

  static bool IsFixed(const QMdiSubWindow* w) {
    return w->property(kFixedProperty).toBool();
  }

  QMdiSubWindow* sub_;
  QMdiArea* area_;
  QPointer<QMdiSubWindow> lastOther_;
  bool restoring_ = false;
  bool fitting_ = false;
};

// Enter in a form of the workspace works as in a dialog: a control that
// does not take the key itself leaves it to the form, which clicks the
// focused push button, else its default button. A count field is the
// exception: Enter there commits the count and goes no further, so that
// typing a count never closes the form or runs its OK checks.
class DefaultButtonKeys : public QObject {
 public:
  explicit DefaultButtonKeys(QWidget* form) : QObject(form), form_(form) { form->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* e) override {
    if (watched != form_ || e->type() != QEvent::KeyPress) return false;
    auto* key = static_cast<QKeyEvent*>(e);
    if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
        (key->modifiers() & ~Qt::KeypadModifier))
      return false;
    if (InCountField(form_, QApplication::focusWidget())) return true;
    QPushButton* target = qobject_cast<QPushButton*>(QApplication::focusWidget());
    if (!target || !form_->isAncestorOf(target)) {
      target = nullptr;
      for (QPushButton* b : form_->findChildren<QPushButton*>())
        if (b->isDefault() && b->isVisible() && b->isEnabled()) {
          target = b;
          break;
        }
    }
    if (!target || !target->isEnabled()) return false;
    target->click();
    return true;
  }

 private:
  QWidget* form_;
};

class FormScrollArea : public QScrollArea {
 public:
  using QScrollArea::QScrollArea;
  QSize sizeHint() const override {
    const QSize body = widget() ? widget()->sizeHint() : QSize();
    const int frame = 2 * frameWidth();
    return body + QSize(frame, frame);
  }
};

}  // namespace

QScrollArea* NewFormScrollArea(QWidget* parent, QWidget* body) {
  auto* area = new FormScrollArea(parent);
  area->setFrameShape(QFrame::NoFrame);
  area->setWidgetResizable(true);
  area->setWidget(body);
  return area;
}

void SizeToItsBody(QMdiSubWindow* sub, QScrollArea* scroll, QSize least) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || !scroll || !scroll->widget()) return;
  const QSize room = area->viewport()->size();
  const int frame = 2 * scroll->frameWidth();
  // What the window holds besides its scroll area: frame, title, buttons.
  const QSize around = sub->size() - scroll->size() + QSize(frame, frame);
  QSize want = scroll->widget()->sizeHint() + around;
  // Too low for the body: it scrolls up and down beside its scroll bar.
  if (want.height() > room.height()) want.rwidth() += scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  sub->resize(want.expandedTo(least).boundedTo(room));
}

void MarkAsCountField(QWidget* field) { field->setProperty(kCountFieldProperty, true); }

void DropCellEditorsAndFocus(QWidget* form) {
  for (QAbstractItemView* view : form->findChildren<QAbstractItemView*>()) {
    const QModelIndex at = view->currentIndex();
    QWidget* editor = at.isValid() ? view->indexWidget(at) : nullptr;
    if (QAbstractItemDelegate* delegate = editor ? view->itemDelegateForIndex(at) : nullptr)
      emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
  if (QWidget* focus = QApplication::focusWidget(); focus && form->isAncestorOf(focus)) focus->clearFocus();
}

void TakeTypedInput(QWidget* form) {
  if (QWidget* focus = QApplication::focusWidget(); focus && form->isAncestorOf(focus)) focus->clearFocus();
}

QMdiSubWindow* AddWorkspaceChild(QMdiArea* area, QWidget* content, std::function<void()> onActivate,
                                 ChildLayout layout) {
  // Every window of the workspace is scaled by the screen format as it is
  // created, before its size is taken.
  ScaleFormToScreen(content);
  QMdiSubWindow* sub = area->addSubWindow(content);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  new DefaultButtonKeys(content);
  if (layout == ChildLayout::Fixed) {
    sub->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    sub->resize(sub->sizeHint());
    sub->setProperty(kFixedProperty, true);
    new FixedSizeKeeper(sub, area);
  }
  if (onActivate)
    QObject::connect(area, &QMdiArea::subWindowActivated, content,
                     [sub, onActivate = std::move(onActivate)](QMdiSubWindow* active) {
                       if (active == sub) onActivate();
                     });
  return sub;
}

void FitIntoWorkspace(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area || sub->isMaximized() || sub->isMinimized()) return;
  const QSize room = area->viewport()->size();
  if (room.isEmpty()) return;
  const QSize size = sub->size().boundedTo(room).expandedTo(sub->minimumSize());
  if (size != sub->size()) sub->resize(size);
  const int left = std::clamp(sub->x(), 0, std::max(0, room.width() - sub->width()));
  const int top = std::clamp(sub->y(), 0, std::max(0, room.height() - sub->height()));
  if (left != sub->x() || top != sub->y()) sub->move(left, top);
}

void ShowInOwnPlace(QMdiSubWindow* sub) {
  QMdiArea* area = sub ? sub->mdiArea() : nullptr;
  if (!area) {
    if (sub) sub->show();
    return;
  }
  const bool keep = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
  area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
  sub->show();
  if (sub->isMaximized()) sub->showNormal();
  FitIntoWorkspace(sub);
  area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keep);
}

void CloseWorkspaceChild(QWidget* content) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(content->parentWidget())) sub->close();
  else content->close();
}

}  // namespace kalorvisto
