/*
 * Tests the list of recently opened projects and the helpers for project names and captions that
 * go with it. A list is filled through Update or SetEntries, has entries emptied through Blank,
 * and is read back through Entries, MenuItems or a round trip of Store and Load. Unused slots stay
 * in the list as empty strings, so whole lists are compared through Padded. The language and the
 * settings are shared by the whole program, so tests that depend on them set them first.
 */
#include "shell/recent_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/settings.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

using Entries = std::vector<std::string>;

// Entries returns the unused slots too, so a bare {"A", "B"} would not compare equal without this
// filling up.
Entries Padded(Entries e) {
  e.resize(kRecentFilesCount);
  return e;
}

TEST(RecentFiles, UpdatePutsThePathOnTopWithoutCopies) {
  RecentFilesList list;
  list.Update("A");
  list.Update("B");
  // A sits in slot 1 below B at this point; it moves to slot 0 instead of being added a second
  // time.
  list.Update("A");
  EXPECT_EQ(list.Entries(), Padded({"A", "B"}));
  // Empty entries left by the removal dialog are pushed down and out.
  list.SetEntries(Padded({"A", "", "B"}));
  // C takes slot 0, the rest move down one and the last empty string falls out. The gap between A
  // and B stays: Update does not close gaps.
  list.Update("C");
  EXPECT_EQ(list.Entries(), Padded({"C", "A", "", "B"}));
}

TEST(RecentFiles, EleventhFileDropsTheOldest) {
  RecentFilesList list;
  // The newest path is at index 0, so after ten updates f10 leads and f1 is at index 9, the next
  // to go.
  for (int i = 1; i <= 10; ++i) list.Update("f" + std::to_string(i));
  EXPECT_EQ(list.Entries().back(), "f1");
  list.Update("f11");
  ASSERT_EQ(list.Entries().size(), 10u);
  EXPECT_EQ(list.Entry(0), "f11");
  EXPECT_EQ(list.Entry(9), "f2");
  // Re-opening the oldest entry moves it up, nothing falls off.
  list.Update("f2");
  EXPECT_EQ(list.Entry(0), "f2");
  EXPECT_EQ(list.Entry(9), "f3");
}

TEST(RecentFiles, PathsDifferingOnlyInCaseAreTwoEntries) {
  RecentFilesList list;
  list.Update("/work/Wall.Kalorvisto");
  list.Update("/work/wall.Kalorvisto");
  EXPECT_EQ(list.Entries(), Padded({"/work/wall.Kalorvisto", "/work/Wall.Kalorvisto"}));
  // Blanking is exact about case as well: this third spelling matches neither entry, so both
  // remain.
  list.Blank({"/work/WALL.Kalorvisto"});
  EXPECT_EQ(list.NonEmpty().size(), 2u);
}

TEST(RecentFiles, MenuNumbersTheShownEntriesWithoutGaps) {
  SetLanguage(false);
  RecentFilesList list;
  list.SetEntries(Padded({"e0", "e1", "e2", "e3", "e4"}));
  // Blank empties slot 2 but does not close it, so e3 and e4 keep the indexes 3 and 4. Captions
  // count visible items instead: e3 is the third one shown and gets the number 3.
  list.Blank({"e2"});
  // The test for existence is passed in, so the paths need not be on disk; only e3 is reported as
  // gone.
  const auto exists = [](const std::string& p) { return p != "e3"; };
  const auto items = list.MenuItems(exists);
  ASSERT_EQ(items.size(), 10u);
  EXPECT_TRUE(items[0].visible);
  EXPECT_FALSE(items[2].visible);
  // Item 4 (entry 3) shows &3 and is grey: its file has gone.
  EXPECT_EQ(items[3].caption, "&3 e3");
  EXPECT_TRUE(items[3].grey);
  EXPECT_EQ(items[3].hint, Txt(1188));
  EXPECT_EQ(items[4].caption, "&4 e4");
  EXPECT_EQ(items[4].hint, Txt(1187));
  EXPECT_FALSE(items[4].grey);
  for (int i = 5; i < 10; ++i) EXPECT_FALSE(items[static_cast<std::size_t>(i)].visible);
  EXPECT_TRUE(list.ClearListVisible());
  list.Blank(list.NonEmpty());
  EXPECT_FALSE(list.ClearListVisible());
  EXPECT_EQ(list.Entries().size(), 10u);
}

TEST(RecentFiles, StoredUnderTheStartFolderAndReadBack) {
  // Without the reset, a list stored earlier in the same process could show up in the first Load,
  // which must give blanks only.
  ResetInMemorySettings();
  RecentFilesList list;
  list.Load("/home/user");
  EXPECT_EQ(list.Entries(), Padded({}));
  list.Update("/p/one.Kalorvisto");
  list.Update("/p/two.Kalorvisto3D");
  list.Store("/home/user");
  // Slot 0 is stored under the key "0", so the newest path is found there.
  EXPECT_EQ(ReadStringSetting("MRUG", "0", "", "", RecentFilesRoot("/home/user")), "/p/two.Kalorvisto3D");
  EXPECT_EQ(RecentFilesRoot("/home/user"), "/home/user\\KalorvistoRead.INI");
  RecentFilesList again;
  again.Load("/home/user");
  EXPECT_EQ(again.Entries(), list.Entries());
  // The start folder is part of the root, so another folder has a list of its own, still empty
  // here.
  RecentFilesList elsewhere;
  elsewhere.Load("/home/other");
  EXPECT_TRUE(elsewhere.NonEmpty().empty());
}

// Case counts, and only the end of the path does: an extension on a folder name does not make its
// content a 1D project.
TEST(RecentFiles, OnlyTheExactOneDimensionalExtensionGoesToTheOneDimensionalReader) {
  EXPECT_TRUE(IsRecent1DProject("/a/b.Kalorvisto"));
  EXPECT_FALSE(IsRecent1DProject("/a/b.KALORVISTO"));
  EXPECT_FALSE(IsRecent1DProject("/a/b.Kalorvisto3D"));
  EXPECT_FALSE(IsRecent1DProject("/a.Kalorvisto/b"));
}

// Mind the sense of the result: CheckFileAccessible returns true when the file must not be opened,
// that is after a "no" to the question or when the file is in use, and false when opening may go
// on.
TEST(RecentFiles, ReadOnlyFileAsksAndLosesItsReadOnlyStateOnYes) {
  namespace fs = std::filesystem;
  // The process id in the name keeps test runs at the same time from sharing the file.
  const fs::path file = fs::temp_directory_path() / ("recent_ro_" + std::to_string(::getpid()) + ".Kalorvisto");
  std::ofstream(file) << "x";
  fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  std::string asked;
  const auto notInUse = [](const std::string&) { return false; };
  EXPECT_TRUE(CheckFileAccessible(file.string(), [&](const std::string& n) { asked = n; return false; }, notInUse));
  EXPECT_EQ(asked, file.filename().string());
  // A "yes" gives the owner the write permission back. The last check below needs this, as it
  // expects a writable file.
  EXPECT_FALSE(CheckFileAccessible(file.string(), [](const std::string&) { return true; }, notInUse));
  EXPECT_NE(fs::status(file).permissions() & fs::perms::owner_write, fs::perms::none);
  // A writable file asks nothing; the in-use probe decides.
  bool askedAgain = false;
  EXPECT_TRUE(CheckFileAccessible(file.string(), [&](const std::string&) { askedAgain = true; return true; },
                                  [](const std::string&) { return true; }));
  EXPECT_FALSE(askedAgain);
  fs::remove(file);
}

TEST(ProjectNames, ExtensionRulesAndUntitledNames) {
  struct Case {
    const char* path;
    const char* ext;
    const char* withTmu;
    bool untitled;
  };
  // A dot in a folder name starts no extension, so /w.d/wall has none and gets .TMU appended. A
  // path that is empty or a bare extension counts as untitled.
  const Case cases[] = {
      {"", "", ".TMU", true},
      {".TMU", ".TMU", ".TMU", true},
      {"/w/wall.Kalorvisto", ".Kalorvisto", "/w/wall.TMU", false},
      {"/w.d/wall", "", "/w.d/wall.TMU", false},
      {"/w/wall.tmu", ".tmu", "/w/wall.TMU", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(FileExtension(c.path), c.ext);
    EXPECT_EQ(ChangeExtension(c.path, ".TMU"), c.withTmu);
    EXPECT_EQ(IsUntitled(c.path), c.untitled);
  }
  EXPECT_TRUE(SameTextIgnoringCase(".KALORVISTO", ".Kalorvisto"));
  EXPECT_FALSE(SameTextIgnoringCase(".Kalorvisto3D", ".Kalorvisto"));
  EXPECT_EQ(FolderOf("/w/wall.Kalorvisto"), "/w/");
}

TEST(ProjectNames, CaptionsCarryDimensionAndPath) {
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    const std::string base = Txt(59) + Txt(146) + "5.30";
    EXPECT_EQ(BaseCaption(), base + " (64 bits)");
    // A 3D project reads "3- " before the word, a 1D one "1 ", and the path follows after two
    // blanks. The caption of a recent file has no part about the bits.
    EXPECT_EQ(ProjectCaption(true, "/w/b.Kalorvisto3D"), base + " -- 3- " + Txt(738) + " (64 bits)  /w/b.Kalorvisto3D");
    EXPECT_EQ(RecentFileCaption(false, "/w/a"), base + " -- 1 " + Txt(738) + "  /w/a");
    // No two words run together: every "--" and the bits stand between blanks.
    for (const std::string& caption : {BaseCaption(), ProjectCaption(false, "/w/a"), CommandLineCaption("/W/A")}) {
      for (std::size_t at = caption.find("--"); at != std::string::npos; at = caption.find("--", at + 2)) {
        EXPECT_EQ(caption[at - 1], ' ') << caption;
        EXPECT_EQ(caption[at + 2], ' ') << caption;
      }
      const std::size_t bits = caption.find("(64 bits)");
      ASSERT_NE(bits, std::string::npos);
      EXPECT_EQ(caption[bits - 1], ' ') << caption;
      // The text "(64 bits)" is 9 characters long, so bits + 9 is the first one after it; in
      // BaseCaption nothing follows.
      if (bits + 9 < caption.size()) EXPECT_EQ(caption[bits + 9], ' ') << caption;
    }
  }
  // The language outlives the test, so English is put back for the next one.
  SetLanguage(false);
}

}  // namespace
}  // namespace kalorvisto
