#pragma once
// The 3D view's canvas on Qt. QPainterCanvas3D draws through a QPainter on
// any device (a vector picture, a printer page); its shaded triangles go as
// small image patches and its border fill knows only the circle it drew
// last. QImageCanvas3D draws on an image and fills triangles and borders
// straight into its pixels.
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <vector>

#include "shell/model.h"
#include "views3d/canvas3d.h"
#include "views3d/view_state.h"

class QPicture;
class QPrinter;

namespace kalorvisto {

QColor ToQColor(TColor c);

// The 3D view's plot icon, painted in code once: a block in perspective with
// a flame-coloured face, on a transparent ground (48 × 40 pixels). The
// title block and the window's frame show it.
const QImage& PlotIcon3D();

class QPainterCanvas3D : public Canvas3D {
 public:
  // The painter is active on a device of width × height pixels. It starts
  // as a fresh canvas: black pen of width 1, white solid brush.
  QPainterCanvas3D(QPainter& painter, int width, int height);

  void SetPen(TColor colour, int width) override;
  void SetBrush(int style, TColor colour) override;
  void SetFont(const std::string& name, int points, TColor colour, bool bold) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Rectangle(int x1, int y1, int x2, int y2) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void Text(int x, int y, const std::string& text) override;
  int TextWidth(const std::string& text) override;
  int TextHeight() override;
  void FloodFillToBorder(int x, int y, TColor border) override;
  void ShadedTriangles(const ShadedVertex (&v)[6]) override;
  void DrawPlotIcon(int x1, int y1, int x2, int y2) override;

 protected:
  QPainter& painter_;
  int width_, height_;
  TColor penColour_ = 0;
  int penWidth_ = 1;
  bool brushSolid_ = true;
  TColor brushColour_ = 0xFFFFFF;
  TColor fontColour_ = 0;
  std::string fontName_;
  int fontPoints_ = 0;
  bool fontBold_ = false;
  bool fontSet_ = false;
  // The circle drawn last and its pen colour, for the border fill of a
  // device without pixels.
  QRect lastEllipse_;
  TColor lastEllipsePen_ = 0;
  bool haveEllipse_ = false;

  void ApplyPen();
  void ApplyBrush();
};

class QImageCanvas3D : public QPainterCanvas3D {
 public:
  // The image is in Format_RGB32 or Format_ARGB32(_Premultiplied); the
  // painter is active on it.
  QImageCanvas3D(QPainter& painter, QImage& image);

  void Ellipse(int x1, int y1, int x2, int y2) override;
  void FloodFillToBorder(int x, int y, TColor border) override;
  void ShadedTriangles(const ShadedVertex (&v)[6]) override;

 private:
  // A small circle of one look (pen, brush, box size) as the painter paints
  // it, painted once on a clear patch: the pixels it sets, from its box's
  // top left corner, with their values. Painted without smoothing in opaque
  // colours, a circle sets whole pixels, the same ones wherever its box
  // lies, so a dense mesh's many markers are copied in and not traced anew.
  struct EllipseStamp {
    TColor pen = 0, brush = 0;
    int penWidth = 0, width = 0, height = 0;
    bool brushSolid = false;
    bool usable = false;
    std::vector<int> dx, dy;
    std::vector<uint32_t> value;
  };
  const EllipseStamp* StampFor(int width, int height);

  uchar* bits_;
  qsizetype stride_;
  std::vector<unsigned char> visited_;  // pixels of the current border fill
  std::vector<EllipseStamp> stamps_;
};

// Fills one triangle with its corner colours blended into a buffer of
// width × height pixels (32 bits, 0xAARRGGBB, stride in pixels) whose top
// left lies at (ox, oy) of the canvas. Pixels whose centre lies inside or on
// the triangle are written, opaque.
void FillGouraudTriangle(uint32_t* pixels, int width, int height, qsizetype stride, int ox, int oy,
                         const ShadedVertex& a, const ShadedVertex& b, const ShadedVertex& c);

// A picture of the view on a fresh white image of width × height.
QImage DrawViewImage(int width, int height, ViewState3D& view, ProblemModel& model);
// The same through a painter active on a device of width × height pixels
// (a QPicture in place of a metafile, or a printer page).
void DrawViewOnPainter(QPainter& painter, int width, int height, ViewState3D& view, ProblemModel& model);

}  // namespace kalorvisto
