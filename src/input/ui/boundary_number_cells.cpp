/*
 * Filters what is typed into number fields, converts between field text and numbers, and guards
 * what table cells accept. The filters and TakeFieldNumber share the edit's modified flag: it
 * decides whether text is read as typed by the user or as written by the program. Since setText
 * clears that flag, the filter sets it again.
 */
#include "input/ui/boundary_number_cells.h"

#include <QLineEdit>
#include <QTableWidget>
#include <algorithm>

#include "input/field_value.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

void Filter(QLineEdit* edit, void (*strip)(std::string&)) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, strip](const QString& text) {
    std::string s = text.toStdString();
    strip(s);
    const QString filtered = QString::fromStdString(s);
    if (filtered != text) {
      // Moves the cursor back by the number of characters removed: "1a2" with the cursor at 2
      // becomes "12" with the cursor at 1.
      const int pos = edit->cursorPosition() - (text.size() - filtered.size());
      edit->setText(filtered);
      edit->setModified(true);
      edit->setCursorPosition(std::clamp<int>(pos, 0, filtered.size()));
    }
  });
}

}  // namespace

QString FormatField(double x, int width, int decimals) {
  return QString::fromStdString(FormatNumber(x, width, width, decimals));
}

std::optional<double> TakeFieldNumber(const QLineEdit* edit, int refusalText) {
  const std::string text = edit->text().toStdString();
  // The program writes no thousands separators: its own text (also one
  // written while another separator was chosen) reads as written.
  const std::optional<double> x = edit->isModified() ? FieldValue(text) : WrittenFieldValue(text);
  if (!x) RefuseNoNumber(text, refusalText);
  return x;
}

void FilterToNumberChars(QLineEdit* edit) { Filter(edit, &StripToNumberChars); }
void FilterToIntegerChars(QLineEdit* edit) { Filter(edit, &StripToIntegerChars); }

void NumberCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    // An edit that leaves the cell's text as it stands changes nothing,
    // whatever the text.
    if (line->text() == index.data(Qt::EditRole).toString()) return;
    const std::string text = line->text().toStdString();
    if (!line->text().trimmed().isEmpty() && !FieldValue(text)) {
      // Queued, so the refusal comes after the commit has returned. The text is copied because the
      // editor may be gone by then. The cell keeps its old value.
      QMetaObject::invokeMethod(
          const_cast<NumberCellDelegate*>(this), [text] { RefuseNoNumber(text); }, Qt::QueuedConnection);
      return;
    }
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

void SetTableRowCount(QTableWidget* table, int rows) {
  // A negative count gives an empty table. Column 0 is rewritten in full, and its items are
  // enabled only, so the numbers cannot be edited.
  table->setRowCount(std::max(0, rows));
  for (int r = 0; r < table->rowCount(); ++r) {
    auto* number = new QTableWidgetItem(QString::number(r + 1).rightJustified(3));
    number->setFlags(Qt::ItemIsEnabled);
    number->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table->setItem(r, 0, number);
  }
}

QString CellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item ? item->text() : QString();
}

}  // namespace kalorvisto
