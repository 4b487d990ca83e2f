/*
 * Keeps a list of the open input forms and settles their unconfirmed input before a command goes
 * on. The public functions take a copy of the matching entries, last opened first, and pass each
 * to Settle, which asks the user and runs the form's own confirm or giveUp hook. Those hooks may
 * close forms and so change the list, which is why registration is checked again around them.
 * Going back to a form ends the whole pass with false.
 */
#include "platform/ui/input_forms.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// The question about a form holding unconfirmed input ("%1": its caption).
constexpr int kTxtUnconfirmedInput = 2000;

// Every part of the problem, whatever bits the forms name.
constexpr unsigned kEveryPart = ~0u;

// The QPointer turns null when the form is destroyed, so an entry left behind can be recognised
// and dropped.
struct Entry {
  QPointer<QWidget> form;
  InputFormHooks hooks;
};

// In the order the forms opened.
std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

void DropGone() {
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(), [](const Entry& x) { return x.form.isNull(); }), e.end());
}

QString CaptionOf(QWidget* form) {
  if (!form->windowTitle().isEmpty()) return form->windowTitle();
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) return sub->windowTitle();
  return {};
}

// The user goes back to the form: it comes in front with the focus.
void GoBackTo(QWidget* form) {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget())) {
    if (sub->isMinimized()) sub->showNormal();
    if (QMdiArea* area = sub->mdiArea()) area->setActiveSubWindow(sub);
    sub->raise();
  } else {
    form->raise();
    form->activateWindow();
  }
  form->setFocus();
}

// Unchanged means there was nothing to ask; Back means the user returns to the form and the
// command must stop.
enum class Settled { Unchanged, Taken, GivenUp, Back };

// `entry` must be a copy outside the registry, as LastFirst returns: the hooks can erase the
// registered one while this still uses it.
Settled Settle(const Entry& entry) {
  QWidget* form = entry.form;
  if (!form || !entry.hooks.holdsUnconfirmedInput || !entry.hooks.holdsUnconfirmedInput()) return Settled::Unchanged;
  const int answer = ShowMessageBox(UnconfirmedInputQuestion(CaptionOf(form)).toStdString(), MsgKind::Confirmation,
                                    MbYes | MbNo | MbCancel);
  if (answer == mrYes && entry.hooks.confirm) {
    entry.hooks.confirm();
    // A check of OK refused: the form says why and stays, and so does the
    // user.
    if (entry.form && InputFormRegistered(entry.form)) {
      GoBackTo(entry.form);
      return Settled::Back;
    }
    return Settled::Taken;
  }
  // Cancel ends below in Back, as does a Yes or No whose hook is not set.
  if (answer == mrNo && entry.hooks.giveUp) {
    entry.hooks.giveUp();
    return Settled::GivenUp;
  }
  GoBackTo(form);
  return Settled::Back;
}

// The open forms, the last opened first, among those over any of parts.
std::vector<Entry> LastFirst(unsigned parts) {
  DropGone();
  std::vector<Entry> open;
  // A form matches through the parts it edits or shows: parts 1 and shows 4 match a mask of 4. A
  // form naming no bit matches no mask, not even kEveryPart.
  for (auto it = Entries().rbegin(); it != Entries().rend(); ++it)
    if ((it->hooks.parts | it->hooks.shows) & parts) open.push_back(*it);
  return open;
}

}  // namespace

void RegisterInputForm(QWidget* form, InputFormHooks hooks) {
  if (!form) return;
  // Registering a form again replaces its entry and moves it to the end, so it counts as the last
  // opened.
  InputFormClosed(form);
  Entries().push_back({form, std::move(hooks)});
}

void InputFormClosed(QWidget* form) {
  auto& e = Entries();
  e.erase(std::remove_if(e.begin(), e.end(), [form](const Entry& x) { return x.form.isNull() || x.form == form; }),
          e.end());
}

bool InputFormRegistered(const QWidget* form) {
  return std::any_of(Entries().begin(), Entries().end(),
                     [form](const Entry& x) { return !x.form.isNull() && x.form == form; });
}

bool SettleInputFormsOver(unsigned parts) {
  for (const Entry& entry : LastFirst(parts))
    if (InputFormRegistered(entry.form) && Settle(entry) == Settled::Back) return false;
  return true;
}

bool SettleInputForms() { return SettleInputFormsOver(kEveryPart); }

bool SettleInputFormsBeside(const QWidget* form) {
  for (const Entry& entry : LastFirst(kEveryPart))
    if (entry.form != form && InputFormRegistered(entry.form) && Settle(entry) == Settled::Back) return false;
  return true;
}

bool SettleAndCloseInputForms() {
  for (const Entry& entry : LastFirst(kEveryPart)) {
    if (!InputFormRegistered(entry.form)) continue;  // closed along with another form
    switch (Settle(entry)) {
      case Settled::Back: return false;
      case Settled::Unchanged:
        // Nothing to give back: Cancel only closes it.
        if (entry.hooks.giveUp) entry.hooks.giveUp();
        break;
      case Settled::Taken:
      case Settled::GivenUp: break;
    }
    // The hooks were to close the form. If it is still registered, its close did not go through,
    // and replacing the problem under it must wait.
    if (entry.form && InputFormRegistered(entry.form)) {
      GoBackTo(entry.form);
      return false;
    }
  }
  return true;
}

// Call this while the form is still registered: its parts are read from its entry, and without one
// `edited` stays 0 and no form is told.
void InputFormConfirmed(QWidget* form) {
  DropGone();
  unsigned edited = 0;
  for (const Entry& e : Entries())
    if (e.form == form) edited = e.hooks.parts;
  // Each form hears only of the bits it shares: with 3 confirmed, a form editing 6 gets 2. The
  // loop runs over a copy, so a hook may change the registry.
  for (const Entry& e : std::vector<Entry>(Entries()))
    if (e.form && e.form != form && (e.hooks.parts & edited) && e.hooks.rebase) e.hooks.rebase(e.hooks.parts & edited);
}

bool AnyInputFormHoldsUnconfirmedInput() {
  for (const Entry& entry : LastFirst(kEveryPart))
    if (entry.form && entry.hooks.holdsUnconfirmedInput && entry.hooks.holdsUnconfirmedInput()) return true;
  return false;
}

QString UnconfirmedInputQuestion(const QString& formCaption) {
  return QString::fromStdString(Txt(kTxtUnconfirmedInput)).arg(formCaption);
}

}  // namespace kalorvisto
