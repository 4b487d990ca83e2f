#pragma once
// Form scaling and placement, the parts that need no window: the scale
// factor of the windows, the ratio by which a window is scaled when the
// program is not DPI-aware, the size of redrawn glyphs, and pulling a
// restored window position back onto the screen. The windows are
// designed for a screen 1080 pixels high at 96 pixels per inch; whether the
// program runs DPI-aware and the current DPI live in Model().ScreenState.
#include <optional>

namespace kalorvisto {

constexpr int DesignScreenHeight = 1080;
constexpr int DesignDPI = 96;

// The screen-scaling settings (read at start-up when not DPI-aware) and the
// size of the screen the windows live on, set by the window layer.
struct ScreenScalingTyp {
  bool AutomatischeSchermVerhouding = true;  // scale by the real screen height
  int SchermHoogteVerhouding = DesignScreenHeight;  // the chosen reference height
  int ScreenHeight = DesignScreenHeight;  // pixels
  int ScreenWidth = 1920;                 // pixels
};
ScreenScalingTyp& ScreenScaling();

// The current scale factor of the windows: DPI / 96 when DPI-aware, else the
// screen height (automatic) or the chosen height over 1080.
double GetScreenScaleFactor();
void GetScreenScaleFactor(double& factor);

// The ratio (numerator : denominator) by which a window is scaled at its
// creation; none when it stays as designed (DPI-aware, or the height in use
// is the design height).
struct ScaleRatio {
  int numerator = DesignScreenHeight;
  int denominator = DesignScreenHeight;
};
std::optional<ScaleRatio> FormScaleRatio();

// The side in real pixels of a glyph redrawn for a pixel density: its side
// in logical pixels x dpi / 96 to the nearest integer (halves away from
// zero, as the platform's MulDiv); 24 for a 16-pixel glyph at 144 DPI.
int GlyphSize(int logicalSide, int dpi);

// Pulls a restored window position back onto a screen of the given size:
// a Top at or below the bottom goes to a quarter of the height, a Left past
// the right edge to 0.35 of the width, a negative Top to 0.
void KeepFormOnScreen(int& top, int& left, int screenHeight, int screenWidth);
// The same on the screen of ScreenScaling().
void KeepFormOnScreen(int& top, int& left);

}  // namespace kalorvisto
