#pragma once
// The open input forms and what they hold that OK has not confirmed.
//
// An input form writes the one problem while the user types and gives its
// state at opening back on Cancel. A command that saves, calculates, reads
// or replaces the whole problem while such a form is open would see input
// nobody confirmed, or be undone by the form's later Cancel. So every form
// registers here while it is open, and such a command first settles the
// open forms: a form holding unconfirmed input is asked about (take it as OK
// does, give it up as Cancel does, or go back to the form, and the command
// does nothing). A form opening over the parts of the problem another open
// form edits settles that one first and closes it.
#include <functional>

#include <QString>

class QWidget;

namespace kalorvisto {

struct InputFormHooks {
  // The parts of the problem the form edits, and those it only shows (and
  // reads as it opens: the faces' loaded parts need the mesh), each a mask
  // of bits that the forms name; the registry only intersects them.
  unsigned parts = 0;
  unsigned shows = 0;
  // True when the problem holds input of the form that OK has not taken:
  // its Cancel would change the problem. Typing still going on in one of its
  // fields is ended first, so that what the form shows is what is asked about.
  std::function<bool()> holdsUnconfirmedInput;
  // The form's OK: checks and takes the input, and closes the form unless a
  // check refuses (the form then says why and stays open).
  std::function<void()> confirm;
  // The form's Cancel: gives the input back as it was when the form opened
  // and closes the form.
  std::function<void()> giveUp;
  // Another form's OK confirmed input of `parts`, which this form edits too:
  // its Cancel gives that back no more (the copy it keeps takes it as it is).
  std::function<void(unsigned parts)> rebase;
};

// A form is open for settling from here until it closes (InputFormClosed)
// or is destroyed, whichever comes first.
void RegisterInputForm(QWidget* form, InputFormHooks hooks);
// The form closed (its close was accepted): it holds nothing any more.
void InputFormClosed(QWidget* form);
bool InputFormRegistered(const QWidget* form);

// Before a command that saves, calculates or reads the whole problem: every
// open form that holds unconfirmed input is asked, the form last opened
// first. False when the user went back to a form (or its OK refused): the
// command then does nothing. Forms without unconfirmed input stay open.
bool SettleInputForms();
// The same, leaving out `form`: a command of that form that shows its own
// input (the 3D model form's view of the mesh it holds) settles the others.
bool SettleInputFormsBeside(const QWidget* form);
// Before a form opens over `parts` (those it edits and those it shows): the
// open forms over any of them are settled as above; forms without
// unconfirmed input stay open beside the new one.
bool SettleInputFormsOver(unsigned parts);
// Before the problem is replaced or calculated anew: every open form is
// settled as above and then closed, those without unconfirmed input without a
// question. False as above; the forms not yet settled stay open then.
bool SettleAndCloseInputForms();
// A form's OK took its input: the other open forms that edit the same parts
// keep it, whatever their Cancel gives back.
void InputFormConfirmed(QWidget* form);
// Some open form holds unconfirmed input (nothing is asked). Typing still
// going on is ended, as for the question.
bool AnyInputFormHoldsUnconfirmedInput();

// The question asked about a form of the caption, in the current language;
// the program's message box asks it with Yes (take), No (give up) and Cancel
// (go back), Escape and the close box answering Cancel.
QString UnconfirmedInputQuestion(const QString& formCaption);

}  // namespace kalorvisto
