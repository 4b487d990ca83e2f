#pragma once
// Window scaling by the screen format, and the tool-button glyphs drawn for
// the screen's pixel density. The ratio comes from shell/scaling.h (the
// chosen percentage or the screen height against the design height of
// 1080); these helpers apply it to a window: the fonts, the set sizes, the
// layout spacing and the icon sizes of the window and all its controls.
// Qt already works in device-independent pixels, so the screen format and
// the pixel density stack: a glyph is drawn at its scaled size in logical
// pixels, with as many real pixels as the screen's density asks.
#include <QIcon>
#include <functional>

class QAction;
class QPainter;
class QRectF;
class QWidget;

namespace kalorvisto {

// Scales a window at its creation by the screen format in force (nothing
// when the windows stay as designed). Called again, it brings the window
// from its design size to the factor then in force, so it never scales
// twice. Separate windows and the workspace inside a window are left to
// their own scaling; the menu bar's font is the main window's own.
void ScaleFormToScreen(QWidget* form);
// The same to an explicit factor (1.0: the design size).
void ScaleWidgetTree(QWidget* root, double factor);
// The factor a window was last scaled to (1.0 when never).
double AppliedScaleFactor(const QWidget* form);

// A glyph painted in a 32 by 32 box; the painter is scaled to the box of the
// pixmap it fills.
using GlyphPainter = std::function<void(QPainter&)>;
// The action's icon is painted by paint, at 32 pixels until the glyphs are
// redrawn; the painter stays with the action.
void SetPaintedGlyph(QAction* action, GlyphPainter paint);
// An icon of the painted glyph at a side of `pixels` real pixels for a
// density of dpi (96: one real pixel to a logical one).
QIcon PaintGlyph(const GlyphPainter& paint, int logicalSide, int dpi);

// Redraws the glyphs of the tool buttons under root whose actions carry a
// painted glyph: a new picture of the button's icon size times dpi / 96
// real pixels, the glyph drawn over the whole of it.
void RescaleButtonGlyphs(QWidget* root, int dpi);
// With the pixel density of the model's screen state.
void RescaleButtonGlyphs(QWidget* root);

// The pixel density the windows are drawn with: 96 times the window's
// device pixel ratio.
int EffectiveDpi(const QWidget* window);

}  // namespace kalorvisto
