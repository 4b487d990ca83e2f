#pragma once
// Numbers the input forms show rounded (FormatNumber keeps three digits in
// the scientific format): each field or cell keeps the exact value behind
// the text it was given, so that only a text the user changed goes back into
// the problem. Leaving a field, changing the layer or pressing OK then never
// writes the rounding of what is shown over a value typed or read before.
#include <QString>
#include <string>

class QLineEdit;
class QTableWidgetItem;

namespace kalorvisto {

// Shows FormatNumber(x; width, width, decimals) and remembers it as shown.
void ShowNumber(QLineEdit* edit, double x, int width, int decimals);
// The text the field holds now stands for x: it was typed and x, read from
// it, was stored. The field counts as edited again once its text changes.
void MarkShown(QLineEdit* edit, double x);
// The text is no longer the one ShowNumber gave: the user (or the program,
// by setText) put another one there. A field never shown counts as edited.
bool Edited(const QLineEdit* edit);
// Shown once and edited since: the field holds text the user typed.
bool TypedSinceShown(const QLineEdit* edit);

// A cell showing FormatNumber(x; width, width, decimals) that keeps x.
QTableWidgetItem* NumberItem(double x, int width, int decimals);
// Whether the cell still holds the text NumberItem gave it.
bool Edited(const QTableWidgetItem* item);
// The text to read for a cell: the text shown when edited, else the kept
// value written with every digit, so that any reading of it gives the value.
std::string CellNumberText(const QTableWidgetItem* item);

}  // namespace kalorvisto
