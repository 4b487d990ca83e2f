/*
 * Tests the Dutch and English text table, first through its lookup functions and then by reading
 * the table files and the sources on disk. Txt follows the global language set by SetLanguage,
 * while TextIn is told the language in its second argument. An id without a text gives an empty
 * string, not an error, so gaps would go unnoticed at run time; the file tests look for them.
 */
#include "shell/text_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace kalorvisto;

namespace {

// Puts English back after each test, because the language is global and would carry over into the
// next one.
class TextTableTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLanguage(false); }
};

// Ids that must have no text in either language. The lookup test and the file test share this
// rule, so an id given a text has to leave this list first.
bool InAbsentRange(int id) {
  return (id >= 434 && id <= 566) || id == 625 || id == 648 || id == 1099 || id == 1100 || id == 1117 ||
         id == 1119 || id == 1122;
}

// SetLanguage also sets LanguageBase, 10000 for Dutch and 20000 for English. The last check asks
// for Dutch while English is active, so TextIn must not depend on the current language.
TEST_F(TextTableTest, IdZeroNamesTheLanguage) {
  SetLanguage(true);
  EXPECT_EQ(LanguageBase, 10000);
  EXPECT_EQ(LoadTextTableEntry(0), "Nederlands");
  SetLanguage(false);
  EXPECT_EQ(LanguageBase, 20000);
  EXPECT_EQ(Txt(0), "English");
  EXPECT_EQ(TextIn(0, true), "Nederlands");
}

TEST_F(TextTableTest, AbsentIdsAreEmptyInBothLanguages) {
  for (int id = 0; id <= 1224; ++id) {
    if (!InAbsentRange(id)) continue;
    EXPECT_EQ(TextIn(id, true), "") << id;
    EXPECT_EQ(TextIn(id, false), "") << id;
  }
  // Ids just outside the table, and ids that already include a language base: 20000 + 62 must not
  // be taken for English text 62.
  for (int id : {-1, 1225, 9999, 10000, 20000 + 62}) {
    EXPECT_EQ(TextIn(id, true), "") << id;
    EXPECT_EQ(TextIn(id, false), "") << id;
  }
}

// A missing English text stays empty; neither TextIn nor Txt falls back to the Dutch one.
TEST_F(TextTableTest, DutchOnlyIdsHaveNoEnglishText) {
  for (int id : {628, 633, 996, 1055}) {
    EXPECT_EQ(TextIn(id, false), "") << id;
    SetLanguage(false);
    EXPECT_EQ(Txt(id), "") << id;
  }
  EXPECT_FALSE(TextIn(628, true).empty());
  EXPECT_EQ(TextIn(996, true), "zijn");
}

// Messages are put together from such pieces, so trimming would join words. The number of blanks
// can differ by language: text 1109 starts with two in English and one in Dutch.
TEST_F(TextTableTest, BlanksAtBothEndsAreKept) {
  EXPECT_EQ(TextIn(60, false), "The following file is loaded: ");
  EXPECT_EQ(TextIn(60, true), "Het volgende bestand is geladen: ");
  EXPECT_EQ(TextIn(1017, false), " error raised, with message: ");
  EXPECT_EQ(TextIn(1109, false), "  as decimal separation character");
  EXPECT_EQ(TextIn(1109, true), " als decimaal scheidingsteken");
  EXPECT_EQ(TextIn(413, false), "Number of lines for descriptive  text per layer                     : ");
}

// Text 37 offers the other language, so it reads ENGLISH while Dutch is active and NEDERLANDS
// while English is.
TEST_F(TextTableTest, TheLanguageSwitchChangesTheTextAtOnce) {
  SetLanguage(true);
  EXPECT_EQ(Txt(37), "Language &ENGLISH");
  EXPECT_EQ(Txt(1132), "Oké");
  SetLanguage(false);
  EXPECT_EQ(Txt(37), "Taal &NEDERLANDS");
  EXPECT_EQ(Txt(1132), "OK");
  // The English hint of the home-page command is the program's own wording.
  EXPECT_EQ(Txt(53), "Opens the Internet page with information about the program");
}

// The table files themselves: every line an id and two fields, each id in
// one file only, never one of the absent ids, and below 10000 so that a
// Dutch text can never take the place of an English one.
// Counts in messages: grouped from five digits on, by the language.
TEST_F(TextTableTest, CountsAreGroupedFromFiveDigitsOnByTheLanguage) {
  // 9999 and 10000 mark the limit on both sides: four digits stay whole, five get a separator, a
  // point in Dutch and a comma in English. A minus sign stays in front and does not disturb the
  // groups.
  const struct {
    long long n;
    const char* dutch;
    const char* english;
  } cases[] = {{0, "0", "0"},
               {1000, "1000", "1000"},
               {9999, "9999", "9999"},
               {10000, "10.000", "10,000"},
               {123456, "123.456", "123,456"},
               {25'000'000, "25.000.000", "25,000,000"},
               {-25'000'000, "-25.000.000", "-25,000,000"}};
  for (const auto& c : cases) {
    SetLanguage(true);
    EXPECT_EQ(CountText(c.n), c.dutch) << c.n;
    SetLanguage(false);
    EXPECT_EQ(CountText(c.n), c.english) << c.n;
  }
}

TEST(TextTableFiles, EachIdOnceInRangeAndNotAbsent) {
  const std::filesystem::path dir = std::filesystem::path(KALORVISTO_SOURCE_DIR) / "resources";
  // Maps each id to the file and line where it was first seen, across all table files, so a
  // duplicate in another file is found too.
  std::map<int, std::string> seen;
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("texts", 0) != 0 || entry.path().extension() != ".tsv") continue;
    ++files;
    std::ifstream in(entry.path());
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
      ++lineNo;
      if (line.empty() || line[0] == '#') continue;
      const std::string where = name + ":" + std::to_string(lineNo);
      const std::size_t tab1 = line.find('\t');
      // The steps below cut the line at its tabs, so a missing tab ends the test here instead of
      // giving wrong positions.
      ASSERT_NE(tab1, std::string::npos) << where;
      const std::size_t tab2 = line.find('\t', tab1 + 1);
      ASSERT_NE(tab2, std::string::npos) << where << ": two fields expected";
      EXPECT_EQ(line.find('\t', tab2 + 1), std::string::npos) << where << ": a tab inside a text";
      const std::string idText = line.substr(0, tab1);
      ASSERT_FALSE(idText.empty()) << where;
      // Digits only, checked before std::stoi, which would accept "12x" as 12 and throw on text
      // without a leading number.
      ASSERT_EQ(idText.find_first_not_of("0123456789"), std::string::npos) << where;
      const int id = std::stoi(idText);
      EXPECT_GE(id, 0) << where;
      EXPECT_LT(id, 10000) << where;
      EXPECT_FALSE(InAbsentRange(id)) << where << ": id " << id << " is absent by rule";
      // One of the two fields may be empty, as for a text in one language only, but not both: "5",
      // tab, tab and nothing more fails.
      EXPECT_TRUE(tab1 + 1 < tab2 || tab2 + 1 < line.size()) << where << ": no text in either language";
      // On a duplicate, emplace keeps the first place, so the message can name both.
      auto [it, inserted] = seen.emplace(id, where);
      EXPECT_TRUE(inserted) << "id " << id << " in " << where << " and in " << it->second;
    }
  }
  // With no table file found, the loop would check nothing and pass.
  EXPECT_GE(files, 1);
  EXPECT_TRUE(seen.count(0));
}

// Every text the code names by a constant is in the table: a missing one
// shows as an empty string, and a message would end in a blank where its
// advice should stand.
TEST(TextTableFiles, EveryNamedTextIsThere) {
  const std::filesystem::path src = std::filesystem::path(KALORVISTO_SOURCE_DIR) / "src";
  // Finds a name starting with kTxt that is set to a plain decimal number, and captures the name
  // and the id. A constant set in braces or from another constant is not matched and so not
  // checked.
  const std::regex named(R"(\b(kTxt\w+)\s*=\s*([0-9]+)\b)");
  int constants = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(src)) {
    const std::string ext = entry.path().extension().string();
    if (ext != ".h" && ext != ".cpp") continue;
    std::ifstream in(entry.path());
    // The match iterators refer to this string and to the regex, so both must outlive the loop
    // below.
    const std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (auto it = std::sregex_iterator(code.begin(), code.end(), named); it != std::sregex_iterator(); ++it) {
      ++constants;
      const int id = std::stoi((*it)[2].str());
      // One language is enough, as some ids have Dutch text only. This test has no fixture to
      // restore the language, so English is set again before the check.
      SetLanguage(false);
      const bool english = !Txt(id).empty();
      SetLanguage(true);
      const bool dutch = !Txt(id).empty();
      SetLanguage(false);
      EXPECT_TRUE(english || dutch) << (*it)[1].str() << " = " << id << " in " << entry.path().filename().string()
                                    << " has no text";
    }
  }
  // Guards against a pattern or folder that no longer matches anything, which would let the test
  // pass unchecked.
  EXPECT_GT(constants, 0);
}

// Each table file is named after its subject: texts are looked for by
// subject, not by the branch or the walk that brought them.
TEST(TextTableFiles, NamedAfterTheirSubject) {
  const std::filesystem::path dir = std::filesystem::path(KALORVISTO_SOURCE_DIR) / "resources";
  // The whole name must match to be refused: texts-h12.tsv and texts-h12-menu.tsv are, and so is a
  // name with "walk" after "texts-". A subject such as texts-heat.tsv passes, since a digit must
  // follow the h.
  const std::regex notASubject(R"(texts-(h[0-9]+(-.*)?|.*walk.*)\.tsv)");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("texts", 0) != 0 || entry.path().extension() != ".tsv") continue;
    EXPECT_FALSE(std::regex_match(name, notASubject)) << name << " is named after a branch or a walk";
  }
}

}  // namespace
