/*
 * Places the graph window and lays out its plot print preview, in whole pixels. The placement goes
 * to and from a text file of four lines beside the project; reading gives a complete rectangle or
 * nothing, and limiting it to the screen is a separate step for the caller. For printing,
 * LayoutPage fits the page into the preview, LayoutPlot puts the plot on its printable part and
 * PrintedRect scales the result to printer pixels. PlotMover changes that plot rectangle between
 * Start and Finish and keeps it on the page.
 */
#include "graphs/graph_files.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "shell/atomic_file.h"
#include "shell/number_text.h"

namespace kalorvisto {

namespace {

// Halves go to the even neighbour in the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
int Round(double v) { return static_cast<int>(std::nearbyint(v)); }

// The separator stays on the result, so a file name can be appended directly; a name without a
// folder gives an empty string and thus a relative path.
std::string FolderOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

// Untitled: the name without its extension is empty (".TMU" after a report
// of an untitled problem).
bool Untitled(const std::string& projectName) {
  // The folder is cut off before the dot is sought, so a dot in a folder name does not count as an
  // extension.
  const size_t cut = projectName.find_last_of("/\\");
  std::string base = cut == std::string::npos ? projectName : projectName.substr(cut + 1);
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos) base.resize(dot);
  return base.empty();
}

// Accepts a whole line only: "12" with spaces or a carriage return around it passes, "12px" fails.
// On failure value keeps what it had.
bool ParseInt(const std::string& line, int& value) {
  std::string s = line;
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.pop_back();
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  if (s.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(s.c_str(), &end, 10);
  // The range also catches numbers too long for strtol, which it returns as the largest or
  // smallest long, and keeps the cast to int exact.
  if (*end != '\0' || v < -1000000 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

}  // namespace

std::string GraphSizeFilePath(const std::string& projectName, bool forInput) {
  if (Untitled(projectName)) return {};
  return FolderOf(projectName) +
         (forInput ? "KalorvistoGraphicsSizeInput.ini" : "KalorvistoGraphicsSizeOutput.ini");
}

std::optional<WindowRect> ReadGraphSizeFile(const std::string& projectName, bool forInput) {
  const std::string path = GraphSizeFilePath(projectName, forInput);
  if (path.empty()) return std::nullopt;
  std::string text;
  if (ReadWholeFile(path, text, 4096) != FileReadResult::Ok) return std::nullopt;
  std::istringstream in(text);
  int v[4];
  std::string line;
  // The lines fill v in the member order of WindowRect, so the order here, in the struct and in
  // WriteGraphSizeFile must agree. Lines after the fourth are not looked at.
  for (int& x : v) {
    if (!std::getline(in, line) || !ParseInt(line, x)) return std::nullopt;
  }
  return WindowRect{v[0], v[1], v[2], v[3]};
}

bool WriteGraphSizeFile(const std::string& projectName, bool forInput, const WindowRect& r) {
  const std::string path = GraphSizeFilePath(projectName, forInput);
  if (path.empty()) return false;
  const std::string text = std::to_string(r.top) + "\r\n" + std::to_string(r.left) + "\r\n" +
                           std::to_string(r.width) + "\r\n" + std::to_string(r.height) + "\r\n";
  return ReplaceFileContents(path, text) == FileWriteResult::Ok;
}

// On 1920 × 1080 a width below 480 becomes 768 and a height below 270 becomes 432; a top of 1080
// or more becomes 378 and a left of 1920 or more becomes 960. Other values pass unchanged.
WindowRect LimitGraphPlacement(WindowRect r, int W, int H) {
  if (r.top >= H) r.top = Round(0.35 * H);
  if (r.left >= W) r.left = Round(0.5 * W);
  if (r.width < 0.25 * W) r.width = Round(0.4 * W);
  if (r.height < 0.25 * H) r.height = Round(0.4 * H);
  return r;
}

std::string AxisLimitText(double value, bool isMaximum) {
  // A maximum of 12.75 shows as 12.000, while 0.85 keeps its decimals.
  if (isMaximum && value > 1.0) value = std::trunc(value);
  char b[64];
  std::snprintf(b, sizeof b, "%8.3f", value);
  return b;
}

std::string SpinAxisLimit(const std::string& field, double delta) {
  char b[64];
  std::snprintf(b, sizeof b, "%8.3f", TextToNumber(field) + delta);
  return b;
}

void RaiseToMinimumPictureSize(int& w, int& h) {
  if ((w < 100 || h < 75) && w > 0 && h > 0) {
    // The larger factor satisfies both minimums: 50 × 60 needs 2 for the width and 1.25 for the
    // height, so it becomes 101 × 121. The added pixel makes up for what trunc cuts off.
    const double f = std::max(75.0 / h, 100.0 / w);
    w = static_cast<int>(std::trunc(w * f)) + 1;
    h = static_cast<int>(std::trunc(h * f)) + 1;
  }
}

IRect CentredFit(int W, int H, double a) {
  if (a <= 0) a = 1;
  // Full width is tried first. For 200 × 100 and ratio 1.5 the height would be 133, too much, so
  // the height leads and the result is 150 wide, from 25 to 175.
  const int h = Round(W / a);
  if (h <= H) return {0, (H - h) / 2, W, (H - h) / 2 + h};
  const int w = Round(H * a);
  return {(W - w) / 2, 0, (W - w) / 2 + w, H};
}

void RatioFit(int& w, int& h, double a) {
  if (a <= 0) return;
  // The longer side stays and the other follows from it: 100 × 120 at ratio 1.5 becomes 180 × 120.
  if (w <= h)
    w = Round(h * a);
  else
    h = Round(w / a);
}

PageLayout LayoutPage(const IRect& outer, double pageRatio) {
  PageLayout p;
  // CentredFit works from the origin, so its result is shifted by the corner of outer plus the 4
  // pixels left free on each side.
  IRect r = CentredFit(outer.Width() - 8, outer.Height() - 8, pageRatio);
  r.left += outer.left + 4;
  r.right += outer.left + 4;
  r.top += outer.top + 4;
  r.bottom += outer.top + 4;
  p.page = r;
  // A tenth of the page is kept free at every edge, at least one pixel: a page of 200 × 300 has a
  // printable area of 160 × 240.
  const int dx = std::max(1, Round(0.1 * r.Width()));
  const int dy = std::max(1, Round(0.1 * r.Height()));
  p.printable = {r.left + dx, r.top + dy, r.right - dx, r.bottom - dy};
  return p;
}

IRect LayoutPlot(const IRect& printable, bool fitToPage, int plotWidth, int plotHeight) {
  if (fitToPage) return printable;
  IRect r = CentredFit(printable.Width(), printable.Height(),
                       plotHeight > 0 ? static_cast<double>(plotWidth) / plotHeight : 1.0);
  return {r.left + printable.left, r.top + printable.top, r.right + printable.left, r.bottom + printable.top};
}

IRect PrintedRect(const IRect& page, const IRect& image, int PW, int PH) {
  // Held as double so that the divisions below keep their fractions. An image 20 pixels into a
  // page 200 wide starts at 400 on a sheet of 4000.
  const double W = page.Width(), H = page.Height();
  if (W <= 0 || H <= 0) return {};
  const int left = Round((image.left - page.left) / W * PW);
  const int top = Round((image.top - page.top) / H * PH);
  return {left, top, left + Round(image.Width() / W * PW), top + Round(image.Height() / H * PH)};
}

bool ProportionsChanged(int w, int h, int pw, int ph) {
  if (h <= 0 || pw <= 0) return true;
  // Cross-multiplied form of w / h against pw / ph. 400 × 300 after 410 × 300 gives about 0.976, a
  // change of 2.4 %, so true.
  return std::fabs((static_cast<double>(w) * ph) / (static_cast<double>(h) * pw) - 1.0) > 0.02;
}

PlotMover::Grip PlotMover::GripAt(int x, int y, int w, int h) {
  // The right edge is tested first, so the bottom right corner counts as Horizontal.
  if (std::abs(w - x) < 8) return Horizontal;
  if (std::abs(h - y) < 6) return Vertical;
  return None;
}

void PlotMover::Start(int x, int y, const IRect& image, const IRect& page, Grip grip) {
  sx_ = x;
  sy_ = y;
  rect_ = image;
  page_ = page;
  // The ratio is taken once per drag; taking it from the rounded rectangle after each step would
  // let the proportions drift.
  ar_ = image.Height() > 0 ? static_cast<double>(image.Width()) / image.Height() : 1.0;
  state_ = grip == Horizontal ? RightEdge : (grip == Vertical ? BottomEdge : Moving);
}

bool PlotMover::Move(int x, int y) {
  if (state_ == Idle) return false;
  const int dx = x - sx_, dy = y - sy_;
  IRect r = rect_;
  if (state_ == Moving) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    // Each correction moves the opposite edge by the same amount, so the image keeps its size at
    // the page border.
    if (r.top < page_.top) r.bottom += page_.top - r.top, r.top = page_.top;
    if (r.left < page_.left) r.right += page_.left - r.left, r.left = page_.left;
    if (r.bottom > page_.bottom) r.top -= r.bottom - page_.bottom, r.bottom = page_.bottom;
    if (r.right > page_.right) r.left -= r.right - page_.right, r.right = page_.right;
  } else if (state_ == RightEdge) {
    // The dragged edge leads and the other side follows from the ratio; when that side would leave
    // the page, it is set to the page edge and leads instead.
    r.right = std::min(r.right + dx, page_.right);
    r.bottom = r.top + Round(r.Width() / ar_);
    if (r.bottom > page_.bottom) {
      r.bottom = page_.bottom;
      r.right = r.left + Round(r.Height() * ar_);
    }
  } else {
    r.bottom = std::min(r.bottom + dy, page_.bottom);
    r.right = r.left + Round(r.Height() * ar_);
    if (r.right > page_.right) {
      r.right = page_.right;
      r.bottom = r.top + Round(r.Width() / ar_);
    }
  }
  const bool inside = r.left >= page_.left && r.top >= page_.top && r.right <= page_.right &&
                      r.bottom <= page_.bottom;
  // A refused step leaves rect_ and the start point alone, so the next mouse position is measured
  // from the last accepted one and small movements add up.
  if (r.Width() < 19 || r.Height() < 15 || !inside) return false;
  if (r == rect_) return false;
  rect_ = r;
  sx_ = x;
  sy_ = y;
  return true;
}

IRect PlotMover::Finish() {
  state_ = Idle;
  return rect_;
}

}  // namespace kalorvisto
