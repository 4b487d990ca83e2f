#include "shell/folder_settings.h"

#include <filesystem>
#include <system_error>

#include "platform/settings.h"
#include "shell/project_caption.h"

namespace kalorvisto {
namespace {
constexpr const char* kInputKey = "InvoerBestanden";
constexpr const char* kExampleKey = "ExampleDirectory";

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
  if (path.empty()) return;
  WriteStringSetting(kInputKey, kInputKey, FolderOf(path));
}

void ReadExampleDirectory(std::string& folder) {
  const std::string fallback = MapSystemFolder("C:\\Konstrav\\Examples\\");
  folder = ReadStringSetting(kExampleKey, kExampleKey, fallback, fallback);
}

void WriteExampleDirectory(const std::string& path) { WriteStringSetting(kExampleKey, kExampleKey, FolderOf(path)); }

}  // namespace kalorvisto
