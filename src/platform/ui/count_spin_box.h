#pragma once
// A spin box for a count whose change may cost data (categories, table
// points, layers). What is typed is taken only when typing ends (Enter or
// leaving the field), never digit by digit, so typing 16 never passes
// through 1 on its way. A typed number outside the range is not corrected
// silently: the field shows its old value again and `outOfRange` reports the
// number typed, so that the form can say so.
#include <QSpinBox>

namespace kalorvisto {

class CountSpinBox : public QSpinBox {
  Q_OBJECT
 public:
  explicit CountSpinBox(QWidget* parent = nullptr);

  // A number typed out of range whose refusal has not been said yet (the
  // form was hidden, or the press that ended the typing also pressed OK).
  bool HoldsUnsaidRefusal() const { return unsaid_; }
  // Says that refusal now, once; nothing when there is none.
  void SayRefusal();
  // The field's own words for a count above its range: that text, the
  // highest count and text 256; 0 (the default) says the shared refusal,
  // which also serves every count below the range.
  void SetAboveRangeText(int textId) { aboveRangeText_ = textId; }

 signals:
  void outOfRange(long long typed);

 protected:
  QValidator::State validate(QString& text, int& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The number typed when it lies outside the range, checked before the
  // spin box puts its old value back.
  void NoteTypedOutOfRange();
  // Emits outOfRange for the number noted, once.
  void TellTypedOutOfRange();
  long long pending_ = 0;
  bool hasPending_ = false;
  // Set by SayCountRefusals: the field says its refusals itself.
  bool saysRefusals_ = false;
  bool unsaid_ = false;
  long long unsaidTyped_ = 0;
  int aboveRangeText_ = 0;
  friend void SayCountRefusals(CountSpinBox* field);
};

// A count field of an input form: every count typed outside its range is
// refused with the shared refusal (CountOutOfRangeMessage) and nothing
// changes. The message comes once the typing has ended and the field shows
// its old value again; not when the form has closed meanwhile (a press on
// Cancel that ended the typing has nothing more to hear).
void SayCountRefusals(CountSpinBox* field);

// For the OK of a form: ends the typing in a count field of the form that
// has the focus, then says every refusal of its count fields not said yet.
// True when one was said: OK then refuses, so that a form never closes
// with the old count and no word (a quick click or a touch presses and
// releases OK in one pass, before the refusal could be said). Cancel needs
// nothing: a closed form says nothing.
bool SayCountRefusalsBeforeOk(QWidget* form);

}  // namespace kalorvisto
