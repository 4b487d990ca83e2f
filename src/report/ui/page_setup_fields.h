#pragma once
// The margin fields of the page setup box read their numbers as every form
// of the program reads one: either separator as the decimal separator,
// whichever is chosen, and text that reads as no number (or may group
// thousands) refused with the forms' message, the margin kept. The box is
// the platform's; left to itself it reads "2,5" as 25 with the point as its
// decimal separator and "1,000" as 1000.
class QDialog;

namespace kalorvisto {

// Fits every margin field of the dialog (its decimal spin boxes), before it
// is shown.
void ReadMarginsAsTheForms(QDialog* dialog);

}  // namespace kalorvisto
