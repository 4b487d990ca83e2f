#pragma once
// What the report editor's own files share, and nothing outside the editor
// uses: its texts, its rounding, the screen measure of a point, its help
// topic and its caption.
#include <QString>

#include <cmath>

#include "shell/text_table.h"

namespace kalorvisto::editor_shared {

// Indents and ruler handles stand at 4/3 pixels a point.
constexpr double kPixelsPerPoint = 4.0 / 3.0;
constexpr int kHelpContext = 150;
constexpr int kTxtNoName = 431;

inline QString T(int id) { return QString::fromStdString(Txt(id)); }
inline int Round(double x) { return int(std::nearbyint(x)); }

// The editor's caption on a file: "Editor:", two blanks and the file's
// name without its folder, after Open, Save and Save As alike.
// A text without a name (a new one, the report of an untitled problem) says
// so.
QString EditorCaption(const QString& file);

}  // namespace kalorvisto::editor_shared
