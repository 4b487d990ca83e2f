/*
 * Stores the background choice in the settings and turns a choice, or the desktop's own wallpaper
 * setting, into a picture path. Reading and writing share one subkey and its value names. Both
 * wallpaper parsers end in PathOfFileUri, so a path they return starts with '/'. Whether the
 * picture exists is not checked here.
 */
#include "shell/workspace_background.h"

#include <cctype>
#include <sstream>

#include "platform/settings.h"

namespace kalorvisto {
namespace {
constexpr const char* kSubkey = "WeergaveWerkbladKalorvisto";

std::string Trim(const std::string& s) {
  std::size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  std::size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

BackgroundSettings ReadBackgroundSettings(int kind, const std::string& directory, const std::string& name) {
  BackgroundSettings s;
  s.kind = kind;
  s.directory = directory;
  s.name = name;
  s.stored = Settings().SubkeyExists(kSettingsRoot, kSubkey);
  if (!s.stored) return s;
  s.directory = ReadStringSetting(kSubkey, "WerkbladDirectory", directory, directory);
  s.name = ReadStringSetting(kSubkey, "NaamWerkbladBitmap", name, name);
  s.kind = ReadIntSetting(kSubkey, "Type_Afbeelding", kDesktopWallpaper, kDesktopWallpaper);
  return s;
}

void WriteBackgroundSettings(int kind, const std::string& directory, const std::string& name) {
  WriteIntSetting(kSubkey, "Type_Afbeelding", kind);
  WriteStringSetting(kSubkey, "WerkbladDirectory", directory);
  // A blank name skips the write, so a name stored earlier stays in the subkey.
  if (!Trim(name).empty()) WriteStringSetting(kSubkey, "NaamWerkbladBitmap", name);
}

std::optional<std::string> BackgroundFileOf(int kind, const std::string& name, const std::string& folder) {
  switch (kind) {
    case kDefaultPicture: {
      std::string f = folder;
      // An empty folder gets no slash, which would turn the bare file name into a path at the
      // root.
      if (!f.empty() && f.back() != '/') f += '/';
      return f + kDefaultBackgroundFile;
    }
    case kOwnPicture:
      if (Trim(name).empty()) return std::nullopt;
      return Trim(name);
    default:
      return std::nullopt;
  }
}

std::optional<std::string> PathOfFileUri(const std::string& uri) {
  std::string u = Trim(uri);
  if (u.rfind("file://", 0) == 0) {
    u = u.substr(7);
    // "file://localhost/path" names the same path.
    if (u.rfind("localhost/", 0) == 0) u = u.substr(9);
    std::string path;
    for (std::size_t i = 0; i < u.size(); ++i) {
      // A '%' without two hex digits after it is kept literally, so "100%" survives.
      if (u[i] == '%' && i + 2 < u.size() && HexValue(u[i + 1]) >= 0 && HexValue(u[i + 2]) >= 0) {
        // "%20" gives 2 * 16 + 0 = 32, a space.
        path += static_cast<char>(HexValue(u[i + 1]) * 16 + HexValue(u[i + 2]));
        i += 2;
      } else {
        path += u[i];
      }
    }
    if (path.empty() || path[0] != '/') return std::nullopt;
    return path;
  }
  if (!u.empty() && u[0] == '/') return u;
  return std::nullopt;
}

std::optional<std::string> WallpaperFromGSettings(const std::string& answer) {
  std::string a = Trim(answer);
  // The length test keeps a lone quote from matching itself as both ends.
  if (a.size() >= 2 && (a.front() == '\'' || a.front() == '"') && a.back() == a.front()) a = a.substr(1, a.size() - 2);
  if (a.empty()) return std::nullopt;
  return PathOfFileUri(a);
}

std::optional<std::string> WallpaperFromPlasmaConfig(const std::string& config) {
  std::istringstream in(config);
  std::string line;
  bool wallpaperSection = false;
  while (std::getline(in, line)) {
    line = Trim(line);
    if (!line.empty() && line[0] == '[') {
      // Every header line sets this anew, so "[Containments][1][Wallpaper][x]" opens a section and
      // the next header without "[Wallpaper]" closes it.
      wallpaperSection = line.find("[Wallpaper]") != std::string::npos;
      continue;
    }
    if (wallpaperSection && line.rfind("Image=", 0) == 0) {
      // An entry that gives no path does not end the search; a later one can still match.
      if (auto p = PathOfFileUri(line.substr(6))) return p;
    }
  }
  return std::nullopt;
}

}  // namespace kalorvisto
