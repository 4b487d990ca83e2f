#pragma once
// The per-user settings store as the plain code sees it: roots of named
// subkeys that hold named text values (Booleans "0"/"1", integers in decimal,
// strings as they are) and one Double kept as its 8 bytes. A missing subkey
// or value reads as the caller's default. The window layer installs a
// QSettings backend; without one an in-memory store serves (tests).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kalorvisto {

inline constexpr const char* kSettingsRoot = "Kalorvisto.Instel";
inline constexpr const char* kRichPrintRoot = "RichPrint.Settings";

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;
  virtual bool SubkeyExists(const std::string& root, const std::string& subkey) = 0;
  // Creates the subkey (empty of values) when it does not exist.
  virtual void CreateSubkey(const std::string& root, const std::string& subkey) = 0;
  virtual std::optional<std::string> ReadValue(const std::string& root, const std::string& subkey,
                                               const std::string& name) = 0;
  // Writes the value, creating the subkey when needed.
  virtual void WriteValue(const std::string& root, const std::string& subkey, const std::string& name,
                          const std::string& value) = 0;
  virtual std::optional<std::vector<uint8_t>> ReadBinary(const std::string& root, const std::string& subkey,
                                                         const std::string& name) = 0;
  virtual void WriteBinary(const std::string& root, const std::string& subkey, const std::string& name,
                           const std::vector<uint8_t>& bytes) = 0;
};

// The store in use; an in-memory one until the window layer installs another.
SettingsStore& Settings();
// Installs a store (not owned); nullptr goes back to the in-memory one.
void SetSettingsStore(SettingsStore* store);
// A fresh in-memory store, for tests.
void ResetInMemorySettings();

// Typed access under the root "Kalorvisto.Instel" (or a given root).
// missingDefault: the subkey does not exist; valueDefault: it exists but the
// value is absent or unreadable.
bool ReadBoolSetting(const std::string& subkey, const std::string& name, bool missingDefault, bool valueDefault,
                     const std::string& root = kSettingsRoot);
int ReadIntSetting(const std::string& subkey, const std::string& name, int missingDefault, int valueDefault,
                   const std::string& root = kSettingsRoot);
std::string ReadStringSetting(const std::string& subkey, const std::string& name, const std::string& missingDefault,
                              const std::string& valueDefault, const std::string& root = kSettingsRoot);
double ReadDoubleSetting(const std::string& subkey, const std::string& name, double missingDefault,
                         double valueDefault, const std::string& root = kSettingsRoot);
// An integer or Double that must lie within [lo, hi]: a stored value
// outside it (for a Double also NaN or an infinity) reads as valueDefault,
// as an unreadable one does.
int ReadIntSettingInRange(const std::string& subkey, const std::string& name, int lo, int hi, int missingDefault,
                          int valueDefault, const std::string& root = kSettingsRoot);
double ReadDoubleSettingInRange(const std::string& subkey, const std::string& name, double lo, double hi,
                                double missingDefault, double valueDefault, const std::string& root = kSettingsRoot);

// The scale of the figures the report editor inserts, in percent
// (EditForm\SchaalFactorFiguren): 100 when never stored or outside
// 1..kMaxFigureScale, so that stepping it up or down stays in range.
constexpr int kDefaultFigureScale = 100;
constexpr int kMaxFigureScale = 10000;
int ReadFigureScaleSetting();

void WriteBoolSetting(const std::string& subkey, const std::string& name, bool value,
                      const std::string& root = kSettingsRoot);
void WriteIntSetting(const std::string& subkey, const std::string& name, int value,
                     const std::string& root = kSettingsRoot);
void WriteStringSetting(const std::string& subkey, const std::string& name, const std::string& value,
                        const std::string& root = kSettingsRoot);
// The one floating-point setting: the 8 bytes of the Double.
void WriteDoubleSetting(const std::string& subkey, const std::string& name, double value,
                        const std::string& root = kSettingsRoot);

// Maps a path under the program's Windows data folder ("C:\Konstrav\", its
// "Examples\" and "INI\" folders and the like, as settings and project files
// written on Windows name them) to the per-user data folder with the same
// sub-names, ending in '/'. Other paths come back unchanged.
std::string MapSystemFolder(const std::string& windowsPath);
// The per-user data folder that stands for "C:\Konstrav\".
std::string UserDataFolder();

}  // namespace kalorvisto
