#pragma once
// The drawing surface of the 3D view. The drawing code draws through this
// small interface, so one piece of code paints the screen image, a printer
// page and a vector picture; the Qt side implements it (views3d/ui), the tests
// record it.
//
// The canvas keeps a pen (colour, width; always solid and in copy mode), a
// brush (solid or clear, colour) and a font (name, size in points, colour,
// bold). Coordinates are pixels of the canvas; rectangles and ellipse boxes
// run from (x1, y1) up to, not including, (x2, y2).
#include <string>

#include "model3d/data3d.h"

namespace kalorvisto {

constexpr int kPenStyleSolid = 0;
constexpr int kPenModeCopy = 4;
constexpr int kBrushSolid = 0;
constexpr int kBrushClear = 1;
constexpr int kFloodFillBorder = 1;
constexpr int kFloodFillSurface = 0;

// One corner of a shaded triangle: pixel position and colour.
struct ShadedVertex {
  int x = 0, y = 0;
  TColor colour = 0;
};

class Canvas3D {
 public:
  virtual ~Canvas3D() = default;

  virtual void SetPen(TColor colour, int width) = 0;
  virtual void SetBrush(int style, TColor colour) = 0;
  virtual void SetFont(const std::string& name, int points, TColor colour, bool bold) = 0;

  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  // Outline with the pen, filled with the brush unless it is clear.
  virtual void Rectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  // Text with its top-left corner at (x, y), UTF-8; the brush fills the
  // text's background unless it is clear.
  virtual void Text(int x, int y, const std::string& text) = 0;
  // The width in pixels that Text would give the text in the present font,
  // and the height of a line of that font.
  virtual int TextWidth(const std::string& text) = 0;
  virtual int TextHeight() = 0;
  // Fills with the brush the area around (x, y) that is bounded by pixels of
  // the border colour.
  virtual void FloodFillToBorder(int x, int y, TColor border) = 0;
  // Two triangles (v[0], v[1], v[2]) and (v[3], v[4], v[5]), each with its
  // corner colours blended over it.
  virtual void ShadedTriangles(const ShadedVertex (&v)[6]) = 0;
  // The view's own plot icon, compiled into the program, stretched into
  // the rectangle from (x1, y1) to (x2, y2).
  virtual void DrawPlotIcon(int x1, int y1, int x2, int y2) = 0;
};

// The canvas procedures the drawing uses, one call per pen, brush or font.
void CanvasPen(Canvas3D& c, TColor colour, int style, int mode, int width);
void CanvasBrush(Canvas3D& c, int style, TColor colour);
void CanvasFont(Canvas3D& c, const std::string& name, int points, TColor colour, bool bold);
void CanvasLine(Canvas3D& c, int x1, int y1, int x2, int y2);
void CanvasRectangle(Canvas3D& c, int x1, int y1, int x2, int y2);
// The circle of the given diameter around (x, y): its box starts at
// x - Round(d / 2) (halves to even) and is d wide.
void CanvasCircle(Canvas3D& c, int x, int y, int diameter);
void CanvasText(Canvas3D& c, int x, int y, const std::string& text);
// Sets the brush, fills from (x, y) and leaves the brush white and clear.
void CanvasFloodFill(Canvas3D& c, int x, int y, TColor colour, int fillStyle, TColor brushColour,
                     int brushStyle);

}  // namespace kalorvisto
