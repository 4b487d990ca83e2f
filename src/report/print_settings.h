#pragma once
// The stored print settings: the header text and font, the company logo, the
// frame lines and the print direction of graphics under "Kalorvisto.Instel",
// and the printer's own margins, unit, orientation and preview compression
// under "RichPrint.Settings". Also the three process-wide print switches.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include "report/print_layout.h"

namespace kalorvisto {

// A stored value that must be there is missing or unreadable.
class PrintSettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The process-wide print switches of the model.
struct PrintSwitches {
  std::string PrintHeaderText = "Kalorvisto";  // header text of printouts
  bool FrameLines = false;                     // frame lines round the printed text
  bool NoLogo = false;                         // no logo at all when no logo file is chosen
};
PrintSwitches& PrintState();
void ResetPrintState();

// The header font as stored: name, size in points, colour 0x00BBGGRR, style.
struct FontStyleFlags {
  bool bold = false, italic = false, underline = false, strikeOut = false;
  bool operator==(const FontStyleFlags&) const = default;
};
struct HeaderFontSetting {
  std::string name = "Courier New";
  int size = 10;
  uint32_t color = 0;
  FontStyleFlags style;
};
// 0 none, 1 bold, 2 italic, 3 underline, 4 strike-out, 5 bold and italic;
// any other combination is 0.
int StyleCode(const FontStyleFlags& style);
// The six codes back; any other code gives no style.
FontStyleFlags StyleFromCode(int code);

struct HeaderSettings {
  std::string text;
  HeaderFontSetting font;
};
// As the header form reads them: text 59 and Courier New 10 black without
// the subkey; with it, the stored values (size 12 when absent, at least 5).
// A size above kMaxHeaderFontSize reads as 12, a colour that is not a plain
// RGB value as black.
constexpr int kMaxHeaderFontSize = 400;
HeaderSettings ReadHeaderSettings();
void WriteHeaderSettings(const HeaderSettings& settings);

struct LogoSettings {
  double top = 0, left = 0, width = 25, height = 20;  // millimetres
  std::string fileName;
  bool noLogo = false;
};
// Defaults without the subkey; with it the four dimensions are required
// (PrintSettingsError when one is missing). A dimension outside
// 0..kMaxLogoMillimetres or one that is not a number reads as its default.
constexpr double kMaxLogoMillimetres = 1000;
LogoSettings ReadLogoSettings();
void WriteLogoSettings(const LogoSettings& settings);

// Marges\Kaderlijnen: True when absent; `subkeyExists` tells whether Marges is there.
bool ReadFrameLinesSetting(bool* subkeyExists = nullptr);
void WriteFrameLinesSetting(bool frameLines);

// GrafischeRichting\CodeDirectionGrafics: portrait unless stored and not 1.
bool ReadGraphicsPortrait();
void WriteGraphicsPortrait(bool portrait);

// "RichPrint.Settings"\Marges: margins in the stored unit, unit and
// orientation; nullopt without the subkey; PrintSettingsError when the
// subkey exists and a margin is missing. A margin that is not a number or
// lies outside 0..kMaxMarginMillimetres (in the stored unit) reads as the
// printer's own margin of that side.
constexpr double kMaxMarginMillimetres = 1000;
constexpr double kDefaultMarginLeftMm = 25.0, kDefaultMarginTopMm = 30.0, kDefaultMarginBottomMm = 15.9173333333333,
                 kDefaultMarginRightMm = 15.0;
struct StoredPrinterMargins {
  double left = 0, top = 0, bottom = 0, right = 0;
  TMeasureUnit unit = TMeasureUnit::muMillimeters;
  bool portrait = true;
};
std::optional<StoredPrinterMargins> ReadStoredPrinterMargins();

// "RichPrint.Settings"\Compress\CompressPreview: True when absent.
bool ReadCompressPreviewSetting();
void WriteCompressPreviewSetting(bool compress);

}  // namespace kalorvisto
