#pragma once
// Small pieces of the input forms:
// number fields that drop the characters a number cannot hold while typing,
// table cells that refuse text that reads as no number, and the number
// format of their fields.
#include <QString>
#include <optional>
#include <QStyledItemDelegate>

class QLineEdit;
class QTableWidget;

namespace kalorvisto {

// FormatNumber(x; w, w, d) as a QString.
QString FormatField(double x, int width, int decimals);
// The number in an edit, or nothing when its text holds no number; the field's
// refusal message (refusalText, 0 for the general one) has then been shown.
// The caller shows the value the model keeps again. Text the user typed
// that may group thousands ("2.400" with the comma chosen) is refused with
// its two readings; text the program wrote there is read as written.
std::optional<double> TakeFieldNumber(const QLineEdit* edit, int refusalText = 0);

// While typing, the edit keeps only the number (or integer) characters.
void FilterToNumberChars(QLineEdit* edit);
void FilterToIntegerChars(QLineEdit* edit);

// Cell editors whose text that reads as no number ("1.234,5", "5 mm") is
// refused as a field refuses it: the cell keeps what it held, and the
// refusal is said once the edit has ended. Its letters are not dropped
// while typing, so that nothing typed is lost unseen.
class NumberCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

// A point table: a read-only number column and editable columns, no row
// header; `rows` rows below the header.
void SetTableRowCount(QTableWidget* table, int rows);
// The text of a cell ("" when it has no item).
QString CellText(const QTableWidget* table, int row, int column);

}  // namespace kalorvisto
