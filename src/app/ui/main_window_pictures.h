#pragma once
// The pictures the main window draws itself: the glyphs of the tool buttons
// that the style has no picture for, drawn again at every size the buttons
// take, and the help picture of the tool bar. The program's icon is
// declared with the main window (main_window.h).
#include <QPixmap>

class QAction;

namespace kalorvisto {

enum class Glyph { Layers, Boundary, Control, Graph, Grid, Calculate, Description, Numbers };

// The glyph as the action's icon, at every size and pixel density.
void SetGlyph(QAction* action, Glyph glyph);

// A blue disc with a question mark, side × side at the pixel ratio.
QPixmap HelpPicture(int side, qreal ratio);

}  // namespace kalorvisto
