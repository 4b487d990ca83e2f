/*
 * Turns named text and byte values into typed settings, and supplies the caller's defaults where
 * nothing usable is stored. Reads and writes go through Settings(), which picks the installed
 * store or an in-memory one at each call, so a store must be installed before the first read that
 * should see it. The text readers share one template that takes a parser, while doubles travel as
 * raw bytes. The folder functions at the end stand apart from the store: they work out the
 * per-user data folder from the environment and map Windows paths into it.
 */
#include "platform/settings.h"

#include <pwd.h>
#include <unistd.h>

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <map>
#include <variant>

namespace kalorvisto {
namespace {

// The store the program uses until the window layer installs the real one:
// roots of subkeys of named values, text or bytes, kept for the run only.
class InMemorySettings : public SettingsStore {
 public:
  bool SubkeyExists(const std::string& root, const std::string& subkey) override {
    auto r = roots_.find(root);
    return r != roots_.end() && r->second.count(subkey) != 0;
  }
  // Indexing alone does the work: it inserts whatever level is absent and leaves the values of an
  // existing subkey untouched.
  void CreateSubkey(const std::string& root, const std::string& subkey) override { roots_[root][subkey]; }
  std::optional<std::string> ReadValue(const std::string& root, const std::string& subkey,
                                       const std::string& name) override {
    const Value* v = Find(root, subkey, name);
    // The kind must match: a value last written as bytes reads as absent here and is not
    // converted.
    if (v == nullptr || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return std::get<std::string>(*v);
  }
  void WriteValue(const std::string& root, const std::string& subkey, const std::string& name,
                  const std::string& value) override {
    // The assignment replaces the whole variant, so bytes stored earlier under this name are gone.
    roots_[root][subkey][name] = value;
  }
  std::optional<std::vector<uint8_t>> ReadBinary(const std::string& root, const std::string& subkey,
                                                 const std::string& name) override {
    const Value* v = Find(root, subkey, name);
    if (v == nullptr || !std::holds_alternative<std::vector<uint8_t>>(*v)) return std::nullopt;
    return std::get<std::vector<uint8_t>>(*v);
  }
  void WriteBinary(const std::string& root, const std::string& subkey, const std::string& name,
                   const std::vector<uint8_t>& bytes) override {
    roots_[root][subkey][name] = bytes;
  }

 private:
  using Value = std::variant<std::string, std::vector<uint8_t>>;
  // Looks up with find, not with indexing, because a read must not create a subkey: SubkeyExists
  // would then turn true and later reads would give valueDefault instead of missingDefault. The
  // pointer goes into the map, so callers copy the value out at once.
  const Value* Find(const std::string& root, const std::string& subkey, const std::string& name) const {
    auto r = roots_.find(root);
    if (r == roots_.end()) return nullptr;
    auto s = r->second.find(subkey);
    if (s == r->second.end()) return nullptr;
    auto v = s->second.find(name);
    return v == s->second.end() ? nullptr : &v->second;
  }
  std::map<std::string, std::map<std::string, std::map<std::string, Value>>> roots_;
};

// The store is built at the first call, so it is ready even for code that runs during static
// initialization.
InMemorySettings& MemoryStore() {
  static InMemorySettings store;
  return store;
}

SettingsStore* gInstalled = nullptr;

// An integer value as text: decimal digits with an optional sign, blanks at
// the ends allowed; anything else is unreadable.
std::optional<int> ParseInt(const std::string& text) {
  std::size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  // One past the last non-blank: for " 42 " b is 1 and e is 3, which leaves "42".
  std::size_t e = text.find_last_not_of(" \t") + 1;
  const char* first = text.data() + b;
  const char* last = text.data() + e;
  // from_chars takes a minus sign but no plus sign, so the plus is stepped over here.
  if (*first == '+') ++first;
  int value = 0;
  auto [ptr, ec] = std::from_chars(first, last, value);
  // Both tests are needed: ec catches text without digits and numbers too large for an int, ptr
  // catches trailing characters, as in "12a", where parsing stops after 12.
  if (ec != std::errc() || ptr != last) return std::nullopt;
  return value;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  std::size_t n = std::strlen(prefix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char a = s[i], b = prefix[i];
    // Only the tested string is normalized, so the prefix itself must be written with backslashes.
    if (a == '/') a = '\\';
    // The casts matter because tolower is undefined for negative values, which a plain char beyond
    // ASCII can have.
    if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))) return false;
  }
  return true;
}

std::string WithSlash(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

SettingsStore& Settings() { return gInstalled != nullptr ? *gInstalled : MemoryStore(); }

void SetSettingsStore(SettingsStore* store) { gInstalled = store; }

// Assigns into the existing object, so references already obtained from MemoryStore stay valid. An
// installed store is neither cleared nor removed.
void ResetInMemorySettings() { MemoryStore() = InMemorySettings(); }

namespace {

// A text value by the reading rule: the missing default when the subkey does
// not exist; otherwise the parsed value, or the value default when the value
// is absent or unreadable.
template <class T, class Parse>
T ReadTextSetting(const std::string& root, const std::string& subkey, const std::string& name, T missingDefault,
                  T valueDefault, Parse parse) {
  SettingsStore& s = Settings();
  // Must come before the read, since an empty result from ReadValue cannot tell a missing subkey
  // from a missing value.
  if (!s.SubkeyExists(root, subkey)) return missingDefault;
  auto text = s.ReadValue(root, subkey, name);
  if (!text) return valueDefault;
  std::optional<T> value = parse(*text);
  return value ? *value : valueDefault;
}

}  // namespace

bool ReadBoolSetting(const std::string& subkey, const std::string& name, bool missingDefault, bool valueDefault,
                     const std::string& root) {
  return ReadTextSetting<bool>(root, subkey, name, missingDefault, valueDefault,
                               [](const std::string& t) -> std::optional<bool> {
                                 auto v = ParseInt(t);
                                 // Any non-zero number counts as true, such as "2" or "-1"; the
                                 // word "true" is unreadable and gives valueDefault.
                                 return v ? std::optional<bool>(*v != 0) : std::nullopt;
                               });
}

int ReadIntSetting(const std::string& subkey, const std::string& name, int missingDefault, int valueDefault,
                   const std::string& root) {
  return ReadTextSetting<int>(root, subkey, name, missingDefault, valueDefault, ParseInt);
}

std::string ReadStringSetting(const std::string& subkey, const std::string& name, const std::string& missingDefault,
                              const std::string& valueDefault, const std::string& root) {
  // The parser accepts everything, so a stored empty string comes back empty and not as
  // valueDefault.
  return ReadTextSetting<std::string>(root, subkey, name, missingDefault, valueDefault,
                                      [](const std::string& t) { return std::optional<std::string>(t); });
}

double ReadDoubleSetting(const std::string& subkey, const std::string& name, double missingDefault,
                         double valueDefault, const std::string& root) {
  SettingsStore& s = Settings();
  if (!s.SubkeyExists(root, subkey)) return missingDefault;
  auto bytes = s.ReadBinary(root, subkey, name);
  // The size check keeps memcpy from reading past the end of a shorter value.
  if (!bytes || bytes->size() != sizeof(double)) return valueDefault;
  double value;
  std::memcpy(&value, bytes->data(), sizeof value);
  return value;
}

int ReadIntSettingInRange(const std::string& subkey, const std::string& name, int lo, int hi, int missingDefault,
                          int valueDefault, const std::string& root) {
  return ReadTextSetting<int>(root, subkey, name, missingDefault, valueDefault,
                              [lo, hi](const std::string& t) -> std::optional<int> {
                                auto v = ParseInt(t);
                                // Returning nullopt makes the template treat the number as
                                // unreadable: with limits 1 and 10000, a stored "0" gives
                                // valueDefault. The defaults themselves are not checked against
                                // the limits.
                                if (v && (*v < lo || *v > hi)) return std::nullopt;
                                return v;
                              });
}

double ReadDoubleSettingInRange(const std::string& subkey, const std::string& name, double lo, double hi,
                                double missingDefault, double valueDefault, const std::string& root) {
  // Tested here as well so that missingDefault is returned as given; passed on to
  // ReadDoubleSetting, it would go through the range test below.
  if (!Settings().SubkeyExists(root, subkey)) return missingDefault;
  const double v = ReadDoubleSetting(subkey, name, valueDefault, valueDefault, root);
  // Written so that NaN fails the test too.
  return v >= lo && v <= hi ? v : valueDefault;
}

int ReadFigureScaleSetting() {
  return ReadIntSettingInRange("EditForm", "SchaalFactorFiguren", 1, kMaxFigureScale, kDefaultFigureScale,
                               kDefaultFigureScale);
}

void WriteBoolSetting(const std::string& subkey, const std::string& name, bool value, const std::string& root) {
  Settings().WriteValue(root, subkey, name, value ? "1" : "0");
}

void WriteIntSetting(const std::string& subkey, const std::string& name, int value, const std::string& root) {
  Settings().WriteValue(root, subkey, name, std::to_string(value));
}

void WriteStringSetting(const std::string& subkey, const std::string& name, const std::string& value,
                        const std::string& root) {
  Settings().WriteValue(root, subkey, name, value);
}

void WriteDoubleSetting(const std::string& subkey, const std::string& name, double value, const std::string& root) {
  std::vector<uint8_t> bytes(sizeof value);
  std::memcpy(bytes.data(), &value, sizeof value);
  Settings().WriteBinary(root, subkey, name, bytes);
}

std::string UserDataFolder() {
  // The XDG rule: a relative XDG_DATA_HOME is ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // WithSlash makes "/data" and "/data/" both give "/data/Kalorvisto/".
  if (xdg != nullptr && xdg[0] == '/') return WithSlash(xdg) + "Kalorvisto/";
  const char* home = std::getenv("HOME");
  std::string base;
  if (home != nullptr && home[0] != '\0') {
    // HOME takes precedence; the user database is asked only when HOME is unset or empty.
    base = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    base = pw->pw_dir;
  }
  return WithSlash(base) + ".local/share/Kalorvisto/";
}

std::string MapSystemFolder(const std::string& windowsPath) {
  static constexpr const char* kPrefix = "C:\\Konstrav";
  if (!StartsWithNoCase(windowsPath, kPrefix)) return windowsPath;
  std::string rest = windowsPath.substr(std::strlen(kPrefix));
  // "C:\Konstrav" itself, or a name under it; not "C:\KonstravOld".
  if (!rest.empty() && rest.front() != '\\' && rest.front() != '/') return windowsPath;
  // Drops all leading separators because UserDataFolder already ends in one. For
  // "c:/konstrav/INI\x.ini" the rest "/INI\x.ini" becomes "INI\x.ini", and the loop below makes it
  // "INI/x.ini", with its letter case kept.
  std::size_t skip = rest.find_first_not_of("\\/");
  rest = skip == std::string::npos ? std::string() : rest.substr(skip);
  for (char& c : rest) {
    if (c == '\\') c = '/';
  }
  return UserDataFolder() + rest;
}

}  // namespace kalorvisto
