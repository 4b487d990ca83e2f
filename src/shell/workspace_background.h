#pragma once
// The workspace background as plain rules: the stored choice, which picture
// file a choice shows, and where the desktop says its wallpaper is.
#include <optional>
#include <string>

namespace kalorvisto {

// The kinds of background, also the items of the background dialog.
enum BackgroundKind { kCleanWorkspace = 0, kDefaultPicture = 1, kOwnPicture = 2, kDesktopWallpaper = 3 };

constexpr const char* kDefaultBackgroundFile = "DravikBackGround.JPG";

// The subkey "WeergaveWerkbladKalorvisto": "Type_Afbeelding",
// "WerkbladDirectory", "NaamWerkbladBitmap".
struct BackgroundSettings {
  bool stored = false;  // the subkey exists
  int kind = kDesktopWallpaper;
  std::string directory;
  std::string name;
};
// Reads the stored choice; kind, directory and name keep the given values
// where nothing is stored.
BackgroundSettings ReadBackgroundSettings(int kind, const std::string& directory, const std::string& name);
// Writes the choice; an empty name is not written (a clean workspace).
void WriteBackgroundSettings(int kind, const std::string& directory, const std::string& name);

// The picture file the kind shows at start-up, or none: kind 1 the default
// picture of the folder, kind 2 the stored name; kinds 0 and 3 have no file
// of their own here (3 asks the desktop).
std::optional<std::string> BackgroundFileOf(int kind, const std::string& name, const std::string& folder);

// The wallpaper path from the answer of "gsettings get
// org.gnome.desktop.background picture-uri": a quoted file URI or path.
std::optional<std::string> WallpaperFromGSettings(const std::string& answer);
// The wallpaper path from a Plasma desktop configuration: the first
// "Image=" entry of a wallpaper section.
std::optional<std::string> WallpaperFromPlasmaConfig(const std::string& config);
// A "file://" URI as a path (percent escapes decoded); a plain absolute path
// as it is; none for anything else.
std::optional<std::string> PathOfFileUri(const std::string& uri);

}  // namespace kalorvisto
