#include "shell/scaling.h"

#include <cmath>

#include "shell/model.h"

namespace kalorvisto {

ScreenScalingTyp& ScreenScaling() {
  static ScreenScalingTyp scaling;
  return scaling;
}

namespace {

// The height the windows are scaled to when not DPI-aware.
int HeightInUse() {
  const ScreenScalingTyp& s = ScreenScaling();
  return s.AutomatischeSchermVerhouding ? s.ScreenHeight : s.SchermHoogteVerhouding;
}

}  // namespace

double GetScreenScaleFactor() {
  const TSchermWeergave& state = Model().ScreenState;
  // An unknown screen (no height, no DPI) is taken as the design screen:
  // a factor of 0 would size fonts and pictures to nothing.
  if (state.HDPI_Aware) return state.CurrentDPI > 0 ? state.CurrentDPI / double(DesignDPI) : 1.0;
  const int height = HeightInUse();
  return height > 0 ? height / double(DesignScreenHeight) : 1.0;
}

void GetScreenScaleFactor(double& factor) { factor = GetScreenScaleFactor(); }

std::optional<ScaleRatio> FormScaleRatio() {
  if (Model().ScreenState.HDPI_Aware) return std::nullopt;
  const int height = HeightInUse();
  if (height == DesignScreenHeight || height <= 0) return std::nullopt;
  return ScaleRatio{height, DesignScreenHeight};
}

int GlyphSize(int logicalSide, int dpi) {
  const long long product = static_cast<long long>(logicalSide) * dpi;
  const long long half = DesignDPI / 2;
  return static_cast<int>(product >= 0 ? (product + half) / DesignDPI : -((-product + half) / DesignDPI));
}

void KeepFormOnScreen(int& top, int& left, int screenHeight, int screenWidth) {
  if (top >= screenHeight) top = static_cast<int>(std::nearbyint(0.25 * screenHeight));
  if (left > screenWidth) left = static_cast<int>(std::nearbyint(0.35 * screenWidth));
  if (top < 0) top = 0;
}

void KeepFormOnScreen(int& top, int& left) {
  KeepFormOnScreen(top, left, ScreenScaling().ScreenHeight, ScreenScaling().ScreenWidth);
}

}  // namespace kalorvisto
