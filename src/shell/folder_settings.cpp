/*
 * Keeps the starting folders of the file dialogs in the settings store. The readers pass a default
 * along with the key, and the writers cut a file path down to its folder, so callers can hand in a
 * whole file name.
 */
#include "shell/folder_settings.h"

#include <filesystem>
#include <system_error>

#include "platform/settings.h"
#include "shell/project_caption.h"

namespace kalorvisto {
namespace {
constexpr const char* kInputKey = "InvoerBestanden";
constexpr const char* kExampleKey = "ExampleDirectory";

// When the query fails the result stays empty and gets no '/', which would otherwise turn it into
// the root folder.
std::string CurrentFolder() {
  std::error_code ec;
  std::string cwd = std::filesystem::current_path(ec).string();
  if (!cwd.empty() && cwd.back() != '/') cwd += '/';
  return cwd;
}
}  // namespace

void ReadInputDirectory(std::string& folder) {
  if (!Settings().SubkeyExists(kSettingsRoot, kInputKey)) {
    Settings().CreateSubkey(kSettingsRoot, kInputKey);
    folder = CurrentFolder();
    return;
  }
  folder = ReadStringSetting(kInputKey, kInputKey, CurrentFolder(), CurrentFolder());
}

void WriteInputDirectory(const std::string& path) {
  // An empty path leaves the stored folder as it was; WriteExampleDirectory has no such check.
  if (path.empty()) return;
  WriteStringSetting(kInputKey, kInputKey, FolderOf(path));
}

void ReadExampleDirectory(std::string& folder) {
  const std::string fallback = MapSystemFolder("C:\\Konstrav\\Examples\\");
  folder = ReadStringSetting(kExampleKey, kExampleKey, fallback, fallback);
}

void WriteExampleDirectory(const std::string& path) { WriteStringSetting(kExampleKey, kExampleKey, FolderOf(path)); }

std::string OwnExampleFile() {
  std::string folder = MapSystemFolder("C:\\Konstrav\\Examples\\");
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder + "Example.Kalorvisto";
}

namespace {
constexpr const char* kMaterialFolderKey = "DirectoryEigenschappenData";
constexpr const char* kMaterialFolderDefault = "../../../TemperatureMaterialData/";
}  // namespace

std::string ReadMaterialFolder() {
  const std::string folder =
      ReadStringSetting(kMaterialFolderKey, kMaterialFolderKey, kMaterialFolderDefault, kMaterialFolderDefault);
  // An empty stored value counts as missing: SaveMaterialFolder("a.TempData") finds no separator
  // and stores "", so the next read gives the default.
  return folder.empty() ? std::string(kMaterialFolderDefault) : folder;
}

void SaveMaterialFolder(const std::string& fileName) {
  // Either separator ends the folder part: "data/x.TempData" stores "data/".
  const std::size_t sep = fileName.find_last_of("/\\");
  WriteStringSetting(kMaterialFolderKey, kMaterialFolderKey, sep == std::string::npos ? "" : fileName.substr(0, sep + 1));
}

}  // namespace kalorvisto
