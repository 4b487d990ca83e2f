/*
 * Reads and writes the print settings in the settings store, and holds the process-wide print
 * switches. The header, logo and printer margins are read in two stages: without their subkey the
 * caller gets defaults or nothing, and with it each value is read and checked. The checks sit on
 * the reading side; the writers store what they are given. Lengths are stricter than the rest: one
 * that is missing throws, while one that is out of range is replaced by its default.
 */
#include "report/print_settings.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/settings.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr const char* kHeaderKey = "PrinterKopTekst";
constexpr const char* kLogoKey = "BedrijfsLogo";
constexpr const char* kMarginsKey = "Marges";
constexpr const char* kGraphicsKey = "GrafischeRichting";
constexpr const char* kCompressKey = "Compress";
constexpr int kDefaultHeaderTextId = 59;

// A Double that must be present under an existing subkey.
double RequiredDouble(const std::string& root, const std::string& subkey, const std::string& name) {
  // The value is kept as the raw bytes of a double, so any other size means a wrong type and is
  // refused before the copy. A missing value gives the same error.
  auto bytes = Settings().ReadBinary(root, subkey, name);
  if (!bytes || bytes->size() != sizeof(double))
    throw PrintSettingsError("Invalid data type for '" + name + "'");
  double value;
  std::memcpy(&value, bytes->data(), sizeof value);
  return value;
}

// A stored length within [lo, hi], else `fallback`; NaN fails the test.
double Within(double v, double lo, double hi, double fallback) { return v >= lo && v <= hi ? v : fallback; }

}  // namespace

// Created on the first call and shared from then on; callers get a reference, so a change by one
// is seen by the others.
PrintSwitches& PrintState() {
  static PrintSwitches state;
  return state;
}

// Assigns the defaults into the same object, so references handed out earlier stay valid.
void ResetPrintState() { PrintState() = PrintSwitches(); }

// Only these combinations have a code, so storing loses the others: bold with underline gives 0
// and reads back as no style.
int StyleCode(const FontStyleFlags& s) {
  if (s == FontStyleFlags{}) return 0;
  if (s == FontStyleFlags{true, false, false, false}) return 1;
  if (s == FontStyleFlags{false, true, false, false}) return 2;
  if (s == FontStyleFlags{false, false, true, false}) return 3;
  if (s == FontStyleFlags{false, false, false, true}) return 4;
  if (s == FontStyleFlags{true, true, false, false}) return 5;
  return 0;
}

FontStyleFlags StyleFromCode(int code) {
  switch (code) {
    case 1: return {true, false, false, false};
    case 2: return {false, true, false, false};
    case 3: return {false, false, true, false};
    case 4: return {false, false, false, true};
    case 5: return {true, true, false, false};
    default: return {};
  }
}

HeaderSettings ReadHeaderSettings() {
  HeaderSettings h;
  // Set before the subkey is looked for, because it serves both as the result without the subkey
  // and as the fallback for a missing header text.
  h.text = Txt(kDefaultHeaderTextId);
  if (!Settings().SubkeyExists(kSettingsRoot, kHeaderKey)) return h;
  h.text = ReadStringSetting(kHeaderKey, "KopUitvoer", h.text, h.text);
  h.font.name = ReadStringSetting(kHeaderKey, "NameFont", "Courier New", "Courier New");
  const int size = ReadIntSetting(kHeaderKey, "SizeFont", 12, 12);
  // The two limits act differently: too large falls back to 12, too small is raised to 5. So 401
  // gives 12, 400 stays, and 3 or a negative size gives 5.
  h.font.size = size > kMaxHeaderFontSize ? 12 : std::max(5, size);
  h.font.color = static_cast<uint32_t>(ReadIntSettingInRange(kHeaderKey, "NColor", 0, 0xFFFFFF, 0, 0));
  h.font.style = StyleFromCode(ReadIntSetting(kHeaderKey, "Style", 0, 0));
  return h;
}

void WriteHeaderSettings(const HeaderSettings& h) {
  WriteStringSetting(kHeaderKey, "KopUitvoer", h.text);
  WriteStringSetting(kHeaderKey, "NameFont", h.font.name);
  WriteIntSetting(kHeaderKey, "SizeFont", h.font.size);
  WriteIntSetting(kHeaderKey, "NColor", static_cast<int>(h.font.color));
  WriteIntSetting(kHeaderKey, "Style", StyleCode(h.font.style));
}

LogoSettings ReadLogoSettings() {
  LogoSettings l;
  if (!Settings().SubkeyExists(kSettingsRoot, kLogoKey)) return l;
  const LogoSettings defaults;
  // From here on a missing dimension throws, even when the other three are there, so the four have
  // to be stored together. A stored width of 2000 is only out of range and reads as 25.
  l.top = Within(RequiredDouble(kSettingsRoot, kLogoKey, "TopLogo"), 0, kMaxLogoMillimetres, defaults.top);
  l.left = Within(RequiredDouble(kSettingsRoot, kLogoKey, "LeftLogo"), 0, kMaxLogoMillimetres, defaults.left);
  l.width = Within(RequiredDouble(kSettingsRoot, kLogoKey, "WidthLogo"), 0, kMaxLogoMillimetres, defaults.width);
  l.height = Within(RequiredDouble(kSettingsRoot, kLogoKey, "HeightLogo"), 0, kMaxLogoMillimetres, defaults.height);
  l.fileName = ReadStringSetting(kLogoKey, "LogoFileName", "", "");
  l.noLogo = ReadBoolSetting(kLogoKey, "GeenLogo", false, false);
  return l;
}

void WriteLogoSettings(const LogoSettings& l) {
  WriteDoubleSetting(kLogoKey, "TopLogo", l.top);
  WriteDoubleSetting(kLogoKey, "LeftLogo", l.left);
  WriteDoubleSetting(kLogoKey, "WidthLogo", l.width);
  WriteDoubleSetting(kLogoKey, "HeightLogo", l.height);
  WriteStringSetting(kLogoKey, "LogoFileName", l.fileName);
  WriteBoolSetting(kLogoKey, "GeenLogo", l.noLogo);
}

bool ReadFrameLinesSetting(bool* subkeyExists) {
  // Lets the caller tell a stored True from the default, which the returned value alone does not
  // show.
  if (subkeyExists != nullptr) *subkeyExists = Settings().SubkeyExists(kSettingsRoot, kMarginsKey);
  return ReadBoolSetting(kMarginsKey, "Kaderlijnen", true, true);
}

void WriteFrameLinesSetting(bool frameLines) { WriteBoolSetting(kMarginsKey, "Kaderlijnen", frameLines); }

bool ReadGraphicsPortrait() { return ReadIntSetting(kGraphicsKey, "CodeDirectionGrafics", 1, 1) == 1; }

void WriteGraphicsPortrait(bool portrait) { WriteIntSetting(kGraphicsKey, "CodeDirectionGrafics", portrait ? 1 : 0); }

std::optional<StoredPrinterMargins> ReadStoredPrinterMargins() {
  if (!Settings().SubkeyExists(kRichPrintRoot, kMarginsKey)) return std::nullopt;
  StoredPrinterMargins m;
  // Any code other than 1 means inches.
  m.unit = ReadIntSetting(kMarginsKey, "CodeMeasurement", 1, 1, kRichPrintRoot) == 1 ? TMeasureUnit::muMillimeters
                                                                                       : TMeasureUnit::muInches;
  // Scales the limits and defaults, which are in millimetres, to the stored unit; the stored
  // margin itself is not converted. In inches the upper limit is 1000 / 25.4, about 39.37, and the
  // default left margin 25 / 25.4, about 0.98.
  const double perMm = m.unit == TMeasureUnit::muMillimeters ? 1.0 : 1.0 / 25.4;
  auto margin = [&](const char* name, double defaultMm) {
    return Within(RequiredDouble(kRichPrintRoot, kMarginsKey, name), 0, kMaxMarginMillimetres * perMm,
                  defaultMm * perMm);
  };
  m.left = margin("MarginLeft", kDefaultMarginLeftMm);
  m.top = margin("MarginTop", kDefaultMarginTopMm);
  m.bottom = margin("MarginBottom", kDefaultMarginBottomMm);
  m.right = margin("MarginRight", kDefaultMarginRightMm);
  m.portrait = ReadIntSetting(kMarginsKey, "CodeDirection", 1, 1, kRichPrintRoot) == 1;
  return m;
}

bool ReadCompressPreviewSetting() { return ReadBoolSetting(kCompressKey, "CompressPreview", true, true, kRichPrintRoot); }

void WriteCompressPreviewSetting(bool compress) {
  WriteBoolSetting(kCompressKey, "CompressPreview", compress, kRichPrintRoot);
}

}  // namespace kalorvisto
