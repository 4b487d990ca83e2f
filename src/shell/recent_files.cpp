/*
 * Keeps recently opened paths in memory, moves them to and from the settings store, and turns them
 * into menu items. Load and Store derive the settings root from the start folder, so both need the
 * same folder to reach the same values. Between them, Update and Blank change the entries, and
 * MenuItems numbers and greys them with the caller's existence check. CheckFileAccessible works
 * apart from the list and decides whether a path is blocked.
 */
#include "shell/recent_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/settings.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {
constexpr const char* kSection = "MRUG";
}

RecentFilesList::RecentFilesList() : entries_(kRecentFilesCount) {}

std::string RecentFilesRoot(const std::string& startDirectory) {
  return startDirectory + "\\" + "KalorvistoRead.INI";
}

void RecentFilesList::Load(const std::string& startDirectory) {
  const std::string root = RecentFilesRoot(startDirectory);
  // Clearing first makes the ten pushes below leave entry i at index i.
  entries_.clear();
  for (int i = 0; i <= RecentFilesMaxIndex; ++i)
    entries_.push_back(ReadStringSetting(kSection, std::to_string(i), "", "", root));
}

void RecentFilesList::Store(const std::string& startDirectory) const {
  const std::string root = RecentFilesRoot(startDirectory);
  // Entry returns an empty string past the end, so a shorter list set through SetEntries still
  // overwrites all ten stored values.
  for (int i = 0; i <= RecentFilesMaxIndex; ++i) WriteStringSetting(kSection, std::to_string(i), Entry(i), root);
}

void RecentFilesList::Update(const std::string& path) {
  // The last entry is not compared: it falls off below anyway.
  std::size_t i = 0;
  while (i + 1 < entries_.size()) {
    // After an erase the next entry slides into position i, so i advances only when nothing was
    // removed.
    if (entries_[i] == path)
      entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
    else
      ++i;
  }
  while (entries_.size() > static_cast<std::size_t>(RecentFilesMaxIndex)) entries_.pop_back();
  while (entries_.size() < static_cast<std::size_t>(RecentFilesMaxIndex)) entries_.emplace_back();
  // Nine entries remain here, whether trimmed or padded, so the insert brings the list back to
  // ten.
  entries_.insert(entries_.begin(), path);
}

void RecentFilesList::Blank(const std::vector<std::string>& paths) {
  for (std::string& e : entries_)
    if (!e.empty() && std::find(paths.begin(), paths.end(), e) != paths.end()) e.clear();
}

std::string RecentFilesList::Entry(int index) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return {};
  return entries_[static_cast<std::size_t>(index)];
}

std::vector<std::string> RecentFilesList::NonEmpty() const {
  std::vector<std::string> out;
  for (const std::string& e : entries_)
    if (!e.empty()) out.push_back(e);
  return out;
}

bool RecentFilesList::ClearListVisible() const {
  for (int i = 0; i <= RecentFilesMaxIndex; ++i)
    if (!Entry(i).empty()) return true;
  return false;
}

std::vector<RecentMenuItem> RecentFilesList::MenuItems(
    const std::function<bool(const std::string&)>& fileExists) const {
  std::vector<RecentMenuItem> items(kRecentFilesCount);
  int n = 0;
  for (int i = 0; i <= RecentFilesMaxIndex; ++i) {
    const std::string entry = Entry(i);
    RecentMenuItem& item = items[static_cast<std::size_t>(i)];
    item.visible = !entry.empty();
    item.grey = true;
    if (!item.visible) continue;
    // n counts filled entries while i keeps the slot: with only entries 0 and 2 filled, items 0
    // and 2 get captions starting "&1" and "&2".
    ++n;
    const bool exists = fileExists(entry);
    item.caption = BuildRecentFileCaption(n, entry);
    item.hint = Txt(exists ? 1187 : 1188);
    item.grey = !exists;
  }
  return items;
}

std::string BuildRecentFileCaption(int n, const std::string& entry) {
  return "&" + std::to_string(n) + " " + entry;
}

bool IsRecent1DProject(const std::string& entry) { return FileExtension(entry) == kProjectExtension1D; }

bool CheckFileAccessible(const std::string& path,
                         const std::function<bool(const std::string& fileName)>& askOpenReadOnly,
                         const std::function<bool(const std::string& path)>& fileInUse) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const bool exists = fs::exists(path, ec);
  // The permission bits, not access(): the owner may be the superuser.
  const bool readOnly = exists && (fs::status(path, ec).permissions() & fs::perms::owner_write) == fs::perms::none;
  if (readOnly) {
    // True means blocked, so a refusal ends here without running the in-use probe.
    if (!askOpenReadOnly(FileNameOf(path))) return true;
    // Yes: the file loses its read-only state, as the user agreed.
    fs::permissions(path, fs::perms::owner_write, fs::perm_options::add, ec);
  }
  return fileInUse(path);
}

}  // namespace kalorvisto
