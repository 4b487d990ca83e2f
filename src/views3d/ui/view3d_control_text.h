#pragma once
// What the 3D view's controls show and read, alike in each of the window's
// files: a text of the text table, a number as the camera and marking edits
// show it, the number an edit holds (a text that is none counts as 0), and
// the view's icon on its buttons and frame.
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QString>
#include <string>

#include "shell/number_text.h"
#include "shell/text_table.h"
#include "views3d/ui/qt_canvas3d.h"

namespace kalorvisto::view3d {

inline QString Q(const std::string& s) { return QString::fromStdString(s); }
inline QString T(int id) { return Q(Txt(id)); }
inline QString Fmt(double x, int decimals) { return Q(FormatNumber(x, 8, 8, decimals)); }
inline double Num(const QLineEdit* e) { return TextToNumber(e->text().toStdString()); }

// The plot icon of the title block, at the size of a button's glyph.
inline QPixmap ViewIcon() {
  return QPixmap::fromImage(PlotIcon3D().scaled(24, 20, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace kalorvisto::view3d
