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
};

// A count field of an input form: every count typed outside its range is
// refused with the shared refusal (CountOutOfRangeMessage) and nothing
// changes. The message comes once the typing has ended and the field shows
// its old value again; not when the form has closed meanwhile (a press on
// Cancel that ended the typing has nothing more to hear).
void SayCountRefusals(CountSpinBox* field);

}  // namespace kalorvisto
