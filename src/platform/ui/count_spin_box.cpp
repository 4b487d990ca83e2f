#include "platform/ui/count_spin_box.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <string>

#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {

CountSpinBox::CountSpinBox(QWidget* parent) : QSpinBox(parent) {
  setKeyboardTracking(false);
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QValidator::State CountSpinBox::validate(QString& text, int& pos) const {
  const QString t = text.trimmed();
  if (t.isEmpty()) return QValidator::Intermediate;
  for (QChar ch : t)
    if (!ch.isDigit()) return QValidator::Invalid;
  if (t.size() > 9) return QValidator::Invalid;
  const int v = t.toInt();
  // Any whole number may be typed; one outside the range is refused when
  // typing ends, with a message, instead of being cut at the first digit.
  if (v < minimum() || v > maximum()) return QValidator::Intermediate;
  return QSpinBox::validate(text, pos);
}

void CountSpinBox::NoteTypedOutOfRange() {
  const QString t = lineEdit()->text().trimmed();
  bool ok = false;
  const long long v = t.toLongLong(&ok);
  hasPending_ = ok && (v < minimum() || v > maximum());
  pending_ = v;
}

void CountSpinBox::TellTypedOutOfRange() {
  if (!hasPending_) return;
  hasPending_ = false;
  if (saysRefusals_) {
    unsaid_ = true;
    unsaidTyped_ = pending_;
  }
  emit outOfRange(pending_);
}

void CountSpinBox::keyPressEvent(QKeyEvent* event) {
  const bool finishing = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (finishing) NoteTypedOutOfRange();
  QSpinBox::keyPressEvent(event);
  if (finishing) TellTypedOutOfRange();
  // Enter takes the count and nothing more: it does not reach the form's
  // default button.
  if (finishing) event->accept();
}

void CountSpinBox::focusOutEvent(QFocusEvent* event) {
  NoteTypedOutOfRange();
  QSpinBox::focusOutEvent(event);
  TellTypedOutOfRange();
}

// A page of tabs hidden, or the form closed, while the count is typed: the
// spin box puts its old value back as it hides, so the number typed is
// looked at first.
void CountSpinBox::hideEvent(QHideEvent* event) {
  NoteTypedOutOfRange();
  QSpinBox::hideEvent(event);
  TellTypedOutOfRange();
}

namespace {

// The form a field stands on: its window, or the widget a workspace's
// sub-window shows. A page of tabs hidden meanwhile is still the form's.
QWidget* FormOf(QWidget* field) {
  QWidget* w = field;
  while (!w->isWindow() && w->parentWidget() && !qobject_cast<QMdiSubWindow*>(w->parentWidget())) w = w->parentWidget();
  return w;
}

}  // namespace

void CountSpinBox::SayRefusal() {
  if (!unsaid_) return;
  unsaid_ = false;
  constexpr int kTxtAboveRangeEnd = 256;
  if (aboveRangeText_ != 0 && unsaidTyped_ > maximum())
    ShowMessageBox(Txt(aboveRangeText_) + std::to_string(maximum()) + Txt(kTxtAboveRangeEnd), MsgKind::Error, MbOK);
  else
    ShowMessageBox(CountOutOfRangeMessage(unsaidTyped_, minimum(), maximum()), MsgKind::Error, MbOK);
}

void SayCountRefusals(CountSpinBox* field) {
  field->saysRefusals_ = true;
  QObject::connect(field, &CountSpinBox::outOfRange, field, [field](long long) {
    // Said once the typing has ended and the field shows its old value
    // again; a hidden form keeps it for its OK.
    QMetaObject::invokeMethod(
        field,
        [field] {
          if (FormOf(field)->isVisible()) field->SayRefusal();
        },
        Qt::QueuedConnection);
  });
}

bool SayCountRefusalsBeforeOk(QWidget* form) {
  // The typing ends as a click elsewhere would end it.
  if (QWidget* focus = QApplication::focusWidget(); focus && form->isAncestorOf(focus))
    for (QWidget* w = focus; w && w != form; w = w->parentWidget())
      if (qobject_cast<CountSpinBox*>(w)) {
        w->clearFocus();
        break;
      }
  bool said = false;
  for (CountSpinBox* field : form->findChildren<CountSpinBox*>()) {
    if (!field->HoldsUnsaidRefusal()) continue;
    field->SayRefusal();
    said = true;
  }
  return said;
}

}  // namespace kalorvisto
