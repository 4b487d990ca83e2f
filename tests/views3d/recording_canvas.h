#pragma once
// A canvas that records every drawing call with the pen, brush and font in
// force, so tests can check what a picture draws without a window.
#include <string>
#include <vector>

#include "views3d/canvas3d.h"

namespace kalorvisto::test {

struct CanvasCall {
  std::string op;  // "line", "rect", "ellipse", "text", "fill", "shade", "icon"
  int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  std::string text;
  TColor pen = 0;
  int penWidth = 0;
  bool brushSolid = false;
  TColor brush = 0;
  std::string font;
  int fontPoints = 0;
  TColor fontColour = 0;
  bool bold = false;
  ShadedVertex v[6];
};

class RecordingCanvas : public Canvas3D {
 public:
  std::vector<CanvasCall> calls;

  void SetPen(TColor colour, int width) override { pen_ = colour, penWidth_ = width; }
  void SetBrush(int style, TColor colour) override { brushSolid_ = style == kBrushSolid, brush_ = colour; }
  void SetFont(const std::string& name, int points, TColor colour, bool bold) override {
    font_ = name, points_ = points, fontColour_ = colour, bold_ = bold;
  }
  void Line(int x1, int y1, int x2, int y2) override { Add("line", x1, y1, x2, y2); }
  void Rectangle(int x1, int y1, int x2, int y2) override { Add("rect", x1, y1, x2, y2); }
  void Ellipse(int x1, int y1, int x2, int y2) override { Add("ellipse", x1, y1, x2, y2); }
  // A text's box: as wide as TextWidth, as high as TextHeight.
  void Text(int x, int y, const std::string& text) override {
    Add("text", x, y, x + TextWidth(text), y + TextHeight()).text = text;
  }
  int TextHeight() override { return points_ * 96 * 6 / (72 * 5); }
  // A generous estimate of a bold font's width: 0.6 of an em per character.
  int TextWidth(const std::string& text) override {
    int chars = 0;
    for (unsigned char ch : text) chars += (ch & 0xC0) != 0x80;
    return chars * points_ * 96 * 6 / (72 * 10);
  }
  void FloodFillToBorder(int x, int y, TColor border) override { Add("fill", x, y, 0, 0).pen = border; }
  void ShadedTriangles(const ShadedVertex (&v)[6]) override {
    CanvasCall& c = Add("shade", 0, 0, 0, 0);
    for (int i = 0; i < 6; ++i) c.v[i] = v[i];
  }
  void DrawPlotIcon(int x1, int y1, int x2, int y2) override { Add("icon", x1, y1, x2, y2); }

  std::vector<CanvasCall> Of(const std::string& op) const {
    std::vector<CanvasCall> out;
    for (const auto& c : calls)
      if (c.op == op) out.push_back(c);
    return out;
  }
  bool HasText(const std::string& t) const {
    for (const auto& c : calls)
      if (c.op == "text" && c.text == t) return true;
    return false;
  }

 private:
  CanvasCall& Add(const char* op, int x1, int y1, int x2, int y2) {
    CanvasCall c;
    c.op = op, c.x1 = x1, c.y1 = y1, c.x2 = x2, c.y2 = y2;
    c.pen = pen_, c.penWidth = penWidth_, c.brushSolid = brushSolid_, c.brush = brush_;
    c.font = font_, c.fontPoints = points_, c.fontColour = fontColour_, c.bold = bold_;
    calls.push_back(c);
    return calls.back();
  }
  TColor pen_ = 0;
  int penWidth_ = 1;
  bool brushSolid_ = true;
  TColor brush_ = 0xFFFFFF;
  std::string font_;
  int points_ = 0;
  TColor fontColour_ = 0;
  bool bold_ = false;
};

}  // namespace kalorvisto::test
