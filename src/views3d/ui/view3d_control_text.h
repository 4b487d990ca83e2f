#pragma once
// What the 3D view's controls show and read, alike in each of the window's
// files: a text of the text table, a number as the camera and marking edits
// show it, the number an edit holds as the input forms read it, and the
// view's icon on its buttons and frame.
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <optional>
#include <string>

#include "input/field_value.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "views3d/ui/qt_canvas3d.h"

namespace kalorvisto::view3d {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline QString T(int id) { return Q(Txt(id)); }
inline QString Fmt(double x, int decimals) { return Q(FormatNumber(x, 8, 8, decimals)); }

// The number an edit holds: text the user typed as the forms read it,
// nothing for text that holds no number or may group thousands ("1,000"
// with the point chosen); text the window wrote itself as written. The
// caller refuses or passes over an edit that gives nothing: no text counts
// as 0.
inline std::optional<double> EditValue(const QLineEdit* e) {
  const std::string text = e->text().toStdString();
  return e->isModified() ? FieldValue(text) : WrittenFieldValue(text);
}
// The value of a text the window wrote itself (Fmt) or kept because it held
// a number, as it reads: the camera holds a value as its edit shows it.
// Only an empty text, which no number was put in, gives 0.
inline double WrittenValue(const QString& text) { return WrittenFieldValue(text.toStdString()).value_or(0); }

// The plot icon of the title block, at the size of a button's glyph.
inline QPixmap ViewIcon() {
  return QPixmap::fromImage(PlotIcon3D().scaled(24, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace kalorvisto::view3d
