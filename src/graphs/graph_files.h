#pragma once
// The graph window's size file in the project folder, its placement rules,
// and the plain rules of its axis-limits dialog and plot print dialog.
#include <optional>
#include <string>

namespace kalorvisto {

struct WindowRect {
  int top = 0, left = 0, width = 0, height = 0;
  bool operator==(const WindowRect&) const = default;
};

// "KalorvistoGraphicsSizeInput.ini" or "KalorvistoGraphicsSizeOutput.ini" in
// the folder of projectName; empty when the problem is untitled.
std::string GraphSizeFilePath(const std::string& projectName, bool forInput);
// The four integers Top, Left, Width, Height; nullopt when the file is
// missing or does not hold four integers.
std::optional<WindowRect> ReadGraphSizeFile(const std::string& projectName, bool forInput);
// Writes the file anew; false when it could not be written.
bool WriteGraphSizeFile(const std::string& projectName, bool forInput, const WindowRect& r);
// The placement limits on a screen of w × h pixels.
WindowRect LimitGraphPlacement(WindowRect r, int screenWidth, int screenHeight);

// ---- axis limits dialog ----

// A limit as the dialog shows it ("%8.3f"; a maximum above 1 cut to its
// integer part).
std::string AxisLimitText(double value, bool isMaximum);
// The spin buttons: the field's number plus delta, shown again.
std::string SpinAxisLimit(const std::string& field, double delta);

// ---- plot print dialog ----

struct IRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const IRect&) const = default;
};

// The plot's picture is drawn at least 100 × 75 pixels.
void RaiseToMinimumPictureSize(int& w, int& h);
// The largest rectangle of ratio a (width / height) centred in W × H.
IRect CentredFit(int W, int H, double a);
// w, h made to ratio a.
void RatioFit(int& w, int& h, double a);
// The page in the preview area and the printable area inside it.
struct PageLayout {
  IRect page, printable;
};
PageLayout LayoutPage(const IRect& outer, double pageRatio);
// The plot on the printable area (own proportions, or filling it).
IRect LayoutPlot(const IRect& printable, bool fitToPage, int plotWidth, int plotHeight);
// The printed rectangle on a page of PW × PH printer pixels.
IRect PrintedRect(const IRect& page, const IRect& image, int PW, int PH);
// A new layout is needed when the plot's proportions changed by more than 2 %.
bool ProportionsChanged(int w, int h, int previousW, int previousH);

// The mover of the plot picture over the page.
class PlotMover {
 public:
  enum State { Idle = 0, Moving = 1, RightEdge = 2, BottomEdge = 3 };
  enum Grip { None, Horizontal, Vertical };
  // The grip shown for the mouse at (x, y) inside an image of w × h.
  static Grip GripAt(int x, int y, int w, int h);
  void Start(int x, int y, const IRect& image, const IRect& page, Grip grip);
  // Returns true when the rectangle changed.
  bool Move(int x, int y);
  IRect Finish();
  State state() const { return state_; }
  const IRect& rect() const { return rect_; }

 private:
  State state_ = Idle;
  int sx_ = 0, sy_ = 0;
  IRect rect_, page_;
  double ar_ = 1;
};

}  // namespace kalorvisto
