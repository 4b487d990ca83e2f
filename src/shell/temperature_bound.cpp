/*
 * Shows the error box for a temperature below absolute zero, for one typed value or, with its
 * place named, for a run.
 */
#include "shell/temperature_bound.h"

#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {

bool RefuseBelowAbsoluteZero(double t) {
  if (!BelowAbsoluteZero(t)) return false;
  ShowMessageBox(Txt(kTxtBelowAbsoluteZeroTyped), MsgKind::Error, MbOK);
  return true;
}

void RefuseRunBelowAbsoluteZero(int placeText, int number) {
  // A place text without %1 comes through FillIn unchanged, whatever the number.
  const std::string place = FillIn(Txt(placeText), {std::to_string(number)});
  ShowMessageBox(FillIn(Txt(kTxtBelowAbsoluteZeroRun), {place}), MsgKind::Error, MbOK);
}

}  // namespace kalorvisto
