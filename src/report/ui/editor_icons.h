#pragma once
// The glyphs of the report editor's tool bar, painted in code.
#include <QIcon>

namespace kalorvisto {

enum class EditorGlyph {
  Print, Paper, Preview, Undo, Cut, Copy, Paste, Pdf, Html, Word, Writer,
  BoundaryFigures, LayerFigures, ResultFigures, AllFigures, Help, Close
};

QIcon EditorIcon(EditorGlyph glyph);

}  // namespace kalorvisto
