#pragma once
// The screen-format dialog's rules and the touch keyboard's sizing, without
// a window: the percentage check of OK, the chosen reference height, the
// menu font for a scale, and the keyboard's zoom steps and place.
#include <string>

namespace kalorvisto {

constexpr int kMinScreenPercentage = 80;
constexpr int kMaxScreenPercentage = 150;

// What OK does with the text of the percentage field.
struct PercentageCheck {
  bool accepted = false;
  int percentage = 0;    // the accepted percentage
  std::string fieldText; // the field's text after the check (the bound when refused)
  std::string message;   // the warning when refused, in the current language
};
// Below 80 (or text that is not a whole number) is refused with the
// message of the lower bound, 151 or more with that of the upper bound.
PercentageCheck CheckScreenPercentage(const std::string& text);

// The scaling choice of the settings into ScreenScaling(): automatic when
// never stored, the design height when no height is stored. A stored height
// outside the dialog's range (80 % to 150 %) reads as the design height, so
// a damaged setting cannot shrink the windows to nothing.
void LoadScreenScalingSettings();
// Writes both, each in its own subkey.
void SaveScreenScalingSettings();

// The reference height stored for a percentage: round(p x 1080 / 100).
int ChosenScreenHeight(int percentage);

// The menu font for a scale factor: "Times New Roman" above 1.0, else
// "Segoe UI", of size round(9 x factor).
struct MenuFont {
  std::string family;
  int pointSize = 9;
};
MenuFont MenuFontFor(double factor);

// ---- touch keyboard ----
constexpr int kKeyboardWidth = 550;
constexpr int kKeyboardHeight = 180;

struct KeyboardSize {
  int width = kKeyboardWidth;
  int height = kKeyboardHeight;
};
KeyboardSize ZoomedKeyboardSize(double zoom);

// One zoom step up or down. The zoom changes by 0.1 (not below 1.0); the
// size follows only while it fits the client area (width and height both
// smaller), else it stays as it was.
struct KeyboardZoom {
  double zoom = 1.0;
  KeyboardSize size;
};
KeyboardZoom ZoomKeyboardUp(double zoom, KeyboardSize current, int clientWidth, int clientHeight);
KeyboardZoom ZoomKeyboardDown(double zoom, KeyboardSize current, int clientWidth, int clientHeight);

// The keyboard's top-left corner: 10 pixels from the right edge of the
// client area and 10 pixels above the status bar.
struct KeyboardPlace {
  int left = 0;
  int top = 0;
};
KeyboardPlace PlaceKeyboard(KeyboardSize size, int clientWidth, int clientHeight, int statusBarHeight);

}  // namespace kalorvisto
