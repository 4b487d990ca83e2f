#include "views3d/canvas3d.h"

#include <cmath>

namespace kalorvisto {

void CanvasPen(Canvas3D& c, TColor colour, int /*style*/, int /*mode*/, int width) {
  // Every pen of the view is solid and in copy mode.
  c.SetPen(colour, width);
}

void CanvasBrush(Canvas3D& c, int style, TColor colour) { c.SetBrush(style, colour); }

void CanvasFont(Canvas3D& c, const std::string& name, int points, TColor colour, bool bold) {
  c.SetFont(name, points, colour, bold);
}

void CanvasLine(Canvas3D& c, int x1, int y1, int x2, int y2) { c.Line(x1, y1, x2, y2); }

void CanvasRectangle(Canvas3D& c, int x1, int y1, int x2, int y2) { c.Rectangle(x1, y1, x2, y2); }

void CanvasCircle(Canvas3D& c, int x, int y, int diameter) {
  const int r = static_cast<int>(std::nearbyint(0.5 * diameter));
  c.Ellipse(x - r, y - r, x - r + diameter, y - r + diameter);
}

void CanvasText(Canvas3D& c, int x, int y, const std::string& text) { c.Text(x, y, text); }

void CanvasFloodFill(Canvas3D& c, int x, int y, TColor colour, int fillStyle, TColor brushColour,
                     int brushStyle) {
  c.SetBrush(brushStyle, brushColour);
  // Only the border fill is used by the view.
  if (fillStyle == kFloodFillBorder) c.FloodFillToBorder(x, y, colour);
  c.SetBrush(kBrushClear, 0xFFFFFF);
}

}  // namespace kalorvisto
