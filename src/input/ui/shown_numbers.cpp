/*
 * Pairs the rounded text of a number with its exact double. Line edits keep the pair in dynamic
 * properties, table items in two user roles. Comparing the present text with the remembered one
 * tells whether it was changed, so a text changed and then put back counts as unedited.
 */
#include "input/ui/shown_numbers.h"

#include <QLineEdit>
#include <QTableWidgetItem>
#include <QVariant>
#include <charconv>

#include "shell/number_text.h"

namespace kalorvisto {
namespace {

constexpr char kShownText[] = "kalorvistoShownText";
constexpr char kShownValue[] = "kalorvistoShownValue";
// Other data stored under these two roles on the same item would overwrite the kept pair.
constexpr int kShownTextRole = Qt::UserRole + 41;
constexpr int kShownValueRole = Qt::UserRole + 42;

QString Formatted(double x, int width, int decimals) {
  return QString::fromStdString(FormatNumber(x, width, width, decimals));
}

}  // namespace

void ShowNumber(QLineEdit* edit, double x, int width, int decimals) {
  const QString text = Formatted(x, width, decimals);
  edit->setText(text);
  edit->setProperty(kShownText, text);
  edit->setProperty(kShownValue, x);
}

void MarkShown(QLineEdit* edit, double x) {
  edit->setProperty(kShownText, edit->text());
  edit->setProperty(kShownValue, x);
}

bool Edited(const QLineEdit* edit) {
  const QVariant shown = edit->property(kShownText);
  return !shown.isValid() || shown.toString() != edit->text();
}

bool TypedSinceShown(const QLineEdit* edit) { return edit->property(kShownText).isValid() && Edited(edit); }

QTableWidgetItem* NumberItem(double x, int width, int decimals) {
  auto* item = new QTableWidgetItem(Formatted(x, width, decimals));
  item->setData(kShownTextRole, item->text());
  item->setData(kShownValueRole, x);
  return item;
}

bool Edited(const QTableWidgetItem* item) {
  if (!item) return true;
  const QVariant shown = item->data(kShownTextRole);
  return !shown.isValid() || shown.toString() != item->text();
}

std::string CellNumberText(const QTableWidgetItem* item) {
  if (!item) return {};
  if (Edited(item)) return item->text().toStdString();
  // The shortest text that reads back as the very same double; its point is
  // read as the separator whichever is chosen.
  char buf[40];
  // One third shown as 0.333 comes back as 0.3333333333333333. The shortest form of a double takes
  // at most 24 characters, so the buffer suffices.
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, item->data(kShownValueRole).toDouble());
  return ec == std::errc() ? std::string(buf, end) : item->text().toStdString();
}

}  // namespace kalorvisto
