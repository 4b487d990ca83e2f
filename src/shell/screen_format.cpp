/*
 * Checks a typed screen percentage, loads and stores the scaling choice, and works out the menu
 * font and the size and place of the touch keyboard. A percentage becomes a reference height
 * through ChosenScreenHeight, which also gives the limits for a stored height when the settings
 * are loaded. Loading and saving work on the one object behind ScreenScaling(), which the scale
 * factor of the windows reads. The keyboard functions keep no state: zoom and size come in as
 * arguments and go back in the result.
 */
#include "shell/screen_format.h"

#include <charconv>
#include <cmath>

#include "platform/settings.h"
#include "shell/scaling.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// A whole number as the platform's integer conversion reads it: optional
// blanks around an optional sign and decimal digits, nothing else.
bool ParseWholeNumber(const std::string& text, long long& value) {
  std::size_t b = text.find_first_not_of(' ');
  std::size_t e = text.find_last_not_of(' ');
  if (b == std::string::npos) return false;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  // from_chars takes a leading minus but no plus, so the plus is stepped over here; a "+" alone
  // leaves nothing to read and is refused.
  if (*first == '+') ++first;
  if (first == last) return false;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // The whole text has to be used up: "100.5" stops at the point and is refused, as is a number
  // too large for long long.
  return ec == std::errc() && ptr == last;
}

}  // namespace

PercentageCheck CheckScreenPercentage(const std::string& text) {
  PercentageCheck c;
  long long value = 0;
  const bool parsed = ParseWholeNumber(text, value);
  // A text that is no whole number cannot lie in the range; it is refused
  // as a value below it, rather than failing the dialog.
  if (!parsed || value < kMinScreenPercentage) {
    c.fieldText = std::to_string(kMinScreenPercentage);
    c.message = Txt(995) + " 80 % " + Txt(996);
    return c;
  }
  if (value > kMaxScreenPercentage) {
    c.fieldText = std::to_string(kMaxScreenPercentage);
    c.message = Txt(997) + " 150 % " + Txt(996);
    return c;
  }
  c.accepted = true;
  // The value lies in 80..150 here, so the narrowing loses nothing. Writing it back also tidies
  // the field: " +090 " becomes "90".
  c.percentage = static_cast<int>(value);
  c.fieldText = std::to_string(c.percentage);
  return c;
}

void LoadScreenScalingSettings() {
  ScreenScalingTyp& s = ScreenScaling();
  s.AutomatischeSchermVerhouding =
      ReadBoolSetting("AutomatischeSchermVerhouding", "AutomatischeSchermVerhouding", true, true);
  // The limits work out to 864 and 1620 pixels.
  s.SchermHoogteVerhouding =
      ReadIntSettingInRange("SchermHoogteVerhouding", "SchermHoogteVerhouding", ChosenScreenHeight(kMinScreenPercentage),
                            ChosenScreenHeight(kMaxScreenPercentage), DesignScreenHeight, DesignScreenHeight);
}

void SaveScreenScalingSettings() {
  const ScreenScalingTyp& s = ScreenScaling();
  WriteBoolSetting("AutomatischeSchermVerhouding", "AutomatischeSchermVerhouding", s.AutomatischeSchermVerhouding);
  WriteIntSetting("SchermHoogteVerhouding", "SchermHoogteVerhouding", s.SchermHoogteVerhouding);
}

int ChosenScreenHeight(int percentage) {
  // 81 % gives 874.8 and so 875 pixels.
  return static_cast<int>(std::nearbyint(percentage * static_cast<double>(DesignScreenHeight) / 100.0));
}

MenuFont MenuFontFor(double factor) {
  MenuFont f;
  f.family = factor > 1.0 ? "Times New Roman" : "Segoe UI";
  // In the default rounding mode a half goes to the even neighbour: factor 1.5 gives 13.5 and so
  // 14 points.
  f.pointSize = static_cast<int>(std::nearbyint(9 * factor));
  return f;
}

KeyboardSize ZoomedKeyboardSize(double zoom) {
  return {static_cast<int>(std::lround(kKeyboardWidth * zoom)), static_cast<int>(std::lround(kKeyboardHeight * zoom))};
}

KeyboardZoom ZoomKeyboardUp(double zoom, KeyboardSize current, int clientWidth, int clientHeight) {
  // The zoom rises even when the size cannot follow. From 1.0 the next size is 605 x 198, taken
  // only in a client area larger than that both ways.
  KeyboardZoom z{zoom + 0.1, current};
  const KeyboardSize next = ZoomedKeyboardSize(z.zoom);
  if (next.width < clientWidth && next.height < clientHeight) z.size = next;
  return z;
}

KeyboardZoom ZoomKeyboardDown(double zoom, KeyboardSize current, int clientWidth, int clientHeight) {
  KeyboardZoom z{zoom - 0.1, current};
  // Steps of 0.1 do not add up exactly; a zoom within a hair of 1.0 is 1.0.
  if (z.zoom < 1.0 - 1e-9) {
    // At the lower end the design size is set without a look at the client area, so a step down
    // from 1.0 ends at 550 x 180 again.
    z.zoom = 1.0;
    z.size = {kKeyboardWidth, kKeyboardHeight};
    return z;
  }
  const KeyboardSize next = ZoomedKeyboardSize(z.zoom);
  if (next.width < clientWidth && next.height < clientHeight) z.size = next;
  return z;
}

KeyboardPlace PlaceKeyboard(KeyboardSize size, int clientWidth, int clientHeight, int statusBarHeight) {
  // A 550 x 180 keyboard in a 1200 x 800 area with a status bar of 20 lands at left 640, top 590.
  return {clientWidth - size.width - 10, clientHeight - size.height - statusBarHeight - 10};
}

}  // namespace kalorvisto
