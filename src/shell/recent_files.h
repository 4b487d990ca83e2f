#pragma once
// The list of the ten most recently opened project files, newest first, as
// the File menu shows it. Entries are paths exactly as the open dialog gave
// them; comparisons are exact and case-sensitive. Empty entries keep their
// place and are simply not shown.
#include <functional>
#include <string>
#include <vector>

namespace kalorvisto {

inline constexpr int RecentFilesMaxIndex = 9;
inline constexpr int kRecentFilesCount = RecentFilesMaxIndex + 1;

// One menu item of the list: item k stands for entry k - 1.
struct RecentMenuItem {
  bool visible = false;
  std::string caption;  // "&n path"
  std::string hint;     // text 1187, or 1188 when the file has gone
  bool grey = false;    // empty entry or missing file
};

class RecentFilesList {
 public:
  RecentFilesList();

  // Reads values "0".."9" of section "MRUG" under the key of the start folder
  // (an absent value is an empty entry).
  void Load(const std::string& startDirectory);
  // Writes the ten entries back under the same key.
  void Store(const std::string& startDirectory) const;

  // Puts path on top; the other entries keep their order below it without a
  // copy of path, the oldest falls off.
  void Update(const std::string& path);
  // Blanks every entry equal to one of the paths (the entries keep their
  // places; the list keeps ten entries).
  void Blank(const std::vector<std::string>& paths);

  const std::vector<std::string>& Entries() const { return entries_; }
  // Entry i (0-based); empty beyond the list.
  std::string Entry(int index) const;
  // The non-empty entries in list order.
  std::vector<std::string> NonEmpty() const;
  // The "Clear list" item is shown when an entry is not empty.
  bool ClearListVisible() const;
  // The ten menu items, numbered without gaps over the non-empty entries.
  std::vector<RecentMenuItem> MenuItems(const std::function<bool(const std::string&)>& fileExists) const;

  // Replaces the entries (tests and the removal dialog's preview).
  void SetEntries(std::vector<std::string> entries) { entries_ = std::move(entries); }

 private:
  std::vector<std::string> entries_;
};

// The settings root of the list: the start folder, a backslash and
// "KalorvistoRead.INI".
std::string RecentFilesRoot(const std::string& startDirectory);

// Caption "&<n> <entry>" of a menu item.
std::string BuildRecentFileCaption(int n, const std::string& entry);

// An entry is read as a 1D project when its extension is exactly
// ".Kalorvisto" (same case); anything else goes to the 3D reader.
bool IsRecent1DProject(const std::string& entry);

// Whether the file must not be opened from the list. A read-only file asks
// askOpenReadOnly (with the file name): No keeps it closed; Yes lifts the
// read-only permission. Then the in-use probe decides.
bool CheckFileAccessible(const std::string& path,
                         const std::function<bool(const std::string& fileName)>& askOpenReadOnly,
                         const std::function<bool(const std::string& path)>& fileInUse);

}  // namespace kalorvisto
