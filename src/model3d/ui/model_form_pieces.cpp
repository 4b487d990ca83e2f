/*
 * Formats model numbers as text, reads typed text back, and builds the styled widgets that the
 * parts of the form share. Nothing is stored here: the functions work on the widgets passed in,
 * and the colours come from Model().
 */
#include "model3d/ui/model_form_pieces.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QTableWidget>
#include <algorithm>
#include <cstdio>

#include "input/field_value.h"
#include "shell/model.h"
#include "shell/number_text.h"

namespace kalorvisto::form3d {

namespace {

// Red sits in the lowest byte: 0x0000FF gives QColor(255, 0, 0).
QColor ColourOf(TColor c) { return QColor(c & 0xff, (c >> 8) & 0xff, (c >> 16) & 0xff); }

// Removes every character outside `allowed` from a typed text.
QString Filtered(const QString& text, const std::string& allowed) {
  // Works on UTF-8 bytes: the first loop lets the bytes of multi-byte characters through and the
  // second drops them, so the result is plain ASCII.
  std::string s = text.toStdString(), out;
  for (char ch : s)
    if (allowed.find(ch) != std::string::npos || static_cast<unsigned char>(ch) >= 0x80) out += ch;
  // Multi-byte characters are never allowed in these fields.
  std::string clean;
  for (char ch : out)
    if (static_cast<unsigned char>(ch) < 0x80) clean += ch;
  return QString::fromStdString(clean);
}

}  // namespace

QString Fmt(double x, int decimals) { return QString::fromStdString(FormatNumber(x, 8, 8, decimals)); }

std::string ExactOrTyped(const QString& shown, double stored, int decimals) {
  if (shown == Fmt(stored, decimals)) {
    // Seventeen digits after the point make 18 significant ones, and 17 are enough for a double to
    // be read back unchanged: 20.125 becomes 2.01250000000000000e+01. The longest finite value
    // takes 25 characters.
    char buf[40];
    // With an exponent, so that no value (20.125) reads as thousands grouped.
    std::snprintf(buf, sizeof buf, "%.17e", stored);
    return buf;
  }
  return shown.toStdString();
}

std::optional<double> TypedCellNumber(const QString& typed) {
  if (typed.trimmed().isEmpty()) return 0.0;
  return FieldValue(typed.toStdString());
}

void FilterWhileTyping(QLineEdit* edit, bool integer) {
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit, integer](const QString& text) {
    const QString f = Filtered(text, integer ? IntegerChars() : NumberChars());
    if (f != text) {
      // setText moves the cursor to the end, so its place is worked out first. A refused character
      // typed inside "12" gives "1x2" with the cursor at 2; one character goes, and the cursor
      // returns to 1. setText does not emit textEdited, so this handler does not call itself.
      const int pos = std::max(0, edit->cursorPosition() - static_cast<int>(text.size() - f.size()));
      edit->setText(f);
      edit->setCursorPosition(std::min(pos, static_cast<int>(f.size())));
    }
  });
}

void SetCell(QTableWidget* grid, int row, int column, const QString& text, bool editable, bool readOnlyLook) {
  QTableWidgetItem* item = grid->item(row, column);
  if (!item) {
    item = new QTableWidgetItem;
    grid->setItem(row, column, item);
  }
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) f |= Qt::ItemIsEditable;
  // Flags, alignment and text are written only where they differ, which spares change signals. A
  // grid that listens to its own cells still needs a guard around this call, as MeshBlockGrid has
  // in updating_.
  if (item->flags() != f) item->setFlags(f);
  if (readOnlyLook) item->setBackground(QApplication::palette().brush(QPalette::Button));
  const Qt::Alignment align = column == 0 ? (Qt::AlignRight | Qt::AlignVCenter) : (Qt::AlignLeft | Qt::AlignVCenter);
  if (item->textAlignment() != static_cast<int>(align)) item->setTextAlignment(align);
  if (item->text() != text) item->setText(text);
}

QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

QFrame* Panel(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::StyledPanel);
  return f;
}

QLabel* Heading(QWidget* parent) {
  auto* l = new QLabel(parent);
  QFont f = l->font();
  f.setBold(true);
  l->setFont(f);
  l->setStyleSheet("color: #000080;");
  return l;
}

QFrame* Swatch(QWidget* parent) {
  auto* f = new QFrame(parent);
  f->setFrameShape(QFrame::Box);
  f->setFixedSize(28, 18);
  // Makes the frame paint its palette's Window colour, which is the one SetSwatch changes.
  f->setAutoFillBackground(true);
  return f;
}

void SetSwatch(QFrame* shape, int category) {
  const TData3D& d = Model().Data3D;
  // Categories count from 1 and the colours from 0. For a number out of range the swatch keeps the
  // colour it had.
  if (category < 1 || category > static_cast<int>(d.CategorieKleuren.size())) return;
  QPalette p = shape->palette();
  p.setColor(QPalette::Window, ColourOf(d.CategorieKleuren[category - 1]));
  shape->setPalette(p);
}

void LaterUnlessEnded(QObject* owner, const bool& ended, std::function<void()> what) {
  // The flag is captured by reference and read when the call runs, not when it is queued. It must
  // therefore live as long as `owner`, best as its member: Qt drops the queued call when `owner`
  // is destroyed.
  QMetaObject::invokeMethod(
      owner,
      [&ended, what = std::move(what)] {
        if (!ended) what();
      },
      Qt::QueuedConnection);
}

}  // namespace kalorvisto::form3d
