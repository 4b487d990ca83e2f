/*
 * Checks typed settings on top of a store addressed by root, subkey and value name, and the folder
 * paths derived from the environment. The settings tests write through the typed helpers or the
 * raw store, then read back through the other side, so that both the stored form and the fallback
 * rules are pinned. Reads take two defaults, one for an absent subkey and one for a subkey that
 * lacks a usable value, and the tests usually pass different ones to show which was chosen. The
 * store and the environment variables are shared by the whole process, so the fixtures reset or
 * restore them around each test.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "case_name.h"

using namespace kalorvisto;

namespace {

// The store outlives a test, so it is emptied on both sides: before, so that "missing" really
// means missing, and after, so that nothing written here reaches tests that use another fixture.
class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetInMemorySettings(); }
  void TearDown() override { ResetInMemorySettings(); }
};

TEST_F(SettingsTest, TypedValuesRoundTripAsText) {
  WriteBoolSetting("TaalInstelling", "TaalInstelling", true);
  WriteIntSetting("SchermHoogteVerhouding", "SchermHoogteVerhouding", -1296);
  WriteStringSetting("ExampleDirectory", "ExampleDirectory", "  C:\\Some where\\ ");
  // Reading the raw text pins the stored form itself; a round trip alone would also pass if writer
  // and reader agreed on some other spelling.
  EXPECT_EQ(Settings().ReadValue(kSettingsRoot, "TaalInstelling", "TaalInstelling"), "1");
  EXPECT_EQ(Settings().ReadValue(kSettingsRoot, "SchermHoogteVerhouding", "SchermHoogteVerhouding"), "-1296");
  // The defaults are the opposite of what was stored, so a read that fell back would fail here.
  EXPECT_TRUE(ReadBoolSetting("TaalInstelling", "TaalInstelling", false, false));
  EXPECT_EQ(ReadIntSetting("SchermHoogteVerhouding", "SchermHoogteVerhouding", 1080, 1080), -1296);
  EXPECT_EQ(ReadStringSetting("ExampleDirectory", "ExampleDirectory", "x", "y"), "  C:\\Some where\\ ");
  WriteBoolSetting("TaalInstelling", "TaalInstelling", false);
  EXPECT_EQ(Settings().ReadValue(kSettingsRoot, "TaalInstelling", "TaalInstelling"), "0");
  EXPECT_FALSE(ReadBoolSetting("TaalInstelling", "TaalInstelling", true, true));
}

TEST_F(SettingsTest, TheDoubleIsKeptAsItsEightBytes) {
  // The values include ones that a detour through decimal text or a plain comparison could lose:
  // -0.0 equals 0.0 under ==, which is why the checks below compare bytes.
  for (double v : {1.2345678901234567, -0.1, 0.0, -0.0, 1e-300, std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::max()}) {
    WriteDoubleSetting("KeyboardAfmetingen", "ZoomFactorKeyBoard", v);
    auto bytes = Settings().ReadBinary(kSettingsRoot, "KeyboardAfmetingen", "ZoomFactorKeyBoard");
    ASSERT_TRUE(bytes.has_value());
    // The size must be settled before the memcpy, which reads eight bytes whatever the vector
    // holds.
    ASSERT_EQ(bytes->size(), 8u);
    double raw;
    std::memcpy(&raw, bytes->data(), 8);
    EXPECT_EQ(std::memcmp(&raw, &v, 8), 0);
    double back = ReadDoubleSetting("KeyboardAfmetingen", "ZoomFactorKeyBoard", 7, 8);
    EXPECT_EQ(std::memcmp(&back, &v, 8), 0) << v;
  }
}

TEST_F(SettingsTest, MissingSubkeyAndMissingValueHaveTheirOwnDefaults) {
  // No subkey exists yet, so these reads give the first default.
  EXPECT_TRUE(ReadBoolSetting("KnopenPlotten", "KnopenPlotten", true, false));
  EXPECT_EQ(ReadIntSetting("KnoopDiameter", "CodeKnoopDiameter", 1, 2), 1);
  EXPECT_EQ(ReadStringSetting("S", "S", "missing", "value"), "missing");
  EXPECT_EQ(ReadDoubleSetting("D", "D", 1.5, 2.5), 1.5);
  // An empty subkey is enough to switch every read below to its second default: the integer goes
  // from 1 to 2, the double from 1.5 to 2.5.
  for (const char* key : {"KnopenPlotten", "KnoopDiameter", "S", "D"}) Settings().CreateSubkey(kSettingsRoot, key);
  EXPECT_FALSE(ReadBoolSetting("KnopenPlotten", "KnopenPlotten", true, false));
  EXPECT_EQ(ReadIntSetting("KnoopDiameter", "CodeKnoopDiameter", 1, 2), 2);
  EXPECT_EQ(ReadStringSetting("S", "S", "missing", "value"), "value");
  EXPECT_EQ(ReadDoubleSetting("D", "D", 1.5, 2.5), 2.5);
  // A value of another name in the subkey does not count.
  WriteIntSetting("KnoopDiameter", "KnoopDiameter", 5);
  EXPECT_EQ(ReadIntSetting("KnoopDiameter", "CodeKnoopDiameter", 1, 2), 2);
}

struct UnreadableCase {
  const char* text;
  int asInt;    // value default 42 when unreadable
  bool asBool;  // value default true when unreadable
};

class UnreadableValues : public SettingsTest, public ::testing::WithParamInterface<UnreadableCase> {};

TEST_P(UnreadableValues, FallBackToTheValueDefault) {
  // Writing the text also brings the subkey into being, so unreadable text must give the value
  // default 42, not the missing default 1.
  WriteStringSetting("K", "K", GetParam().text);
  EXPECT_EQ(ReadIntSetting("K", "K", 1, 42), GetParam().asInt) << GetParam().text;
  EXPECT_EQ(ReadBoolSetting("K", "K", false, true), GetParam().asBool) << GetParam().text;
}

// The whole text has to be a number: "12x" and "1.5" are not cut down to 12 and 1, and 99999999999
// does not fit an int. Spaces around the number and a plus sign are accepted. As a bool, only "0"
// gives false in this table.
INSTANTIATE_TEST_SUITE_P(Table, UnreadableValues, ::testing::Values(
    UnreadableCase{"", 42, true}, UnreadableCase{"abc", 42, true}, UnreadableCase{"12x", 42, true},
    UnreadableCase{"1.5", 42, true}, UnreadableCase{"99999999999", 42, true},
    UnreadableCase{" 7 ", 7, true}, UnreadableCase{"+3", 3, true}, UnreadableCase{"0", 0, false},
    UnreadableCase{"2", 2, true}),
    [](const auto& info) { return "Text_" + TextCaseName(info.param.text); });

// A stored value outside its range reads as its default, so that no
// reader goes on with an extreme value (stepping the figure scale down
// from the smallest integer overflowed).
TEST_F(SettingsTest, StoredValuesOutsideTheirRangeReadAsTheDefault) {
  EXPECT_EQ(ReadFigureScaleSetting(), kDefaultFigureScale);  // never stored
  // The range is 1 to 10000 with both ends included: 1 and 10000 are kept, while 0 and 10001 read
  // as 100.
  const struct {
    const char* stored;
    int scale;
  } scales[] = {{"-2147483648", 100}, {"2147483647", 100}, {"0", 100},     {"-5", 100},
                {"10001", 100},       {"1", 1},          {"10000", 10000}, {"250", 250}};
  for (const auto& c : scales) {
    WriteStringSetting("EditForm", "SchaalFactorFiguren", c.stored);
    EXPECT_EQ(ReadFigureScaleSetting(), c.scale) << c.stored;
  }

  const double inf = std::numeric_limits<double>::infinity();
  // With the range 0 to 100, both ends are kept. NaN needs its own row because every ordered
  // comparison with it is false, so a test for "below 0 or above 100" would let it through.
  const struct {
    double stored;
    double read;
  } doubles[] = {{std::nan(""), 7}, {inf, 7}, {-inf, 7}, {-1, 7}, {1e308, 7}, {0, 0}, {100, 100}, {2.5, 2.5}};
  for (const auto& c : doubles) {
    WriteDoubleSetting("D", "D", c.stored);
    EXPECT_EQ(ReadDoubleSettingInRange("D", "D", 0, 100, 3, 7), c.read) << c.stored;
  }
  // The range does not change the choice of default: an absent subkey gives 3, where a bad stored
  // value gives 7.
  EXPECT_EQ(ReadDoubleSettingInRange("Missing", "D", 0, 100, 3, 7), 3);
}

TEST_F(SettingsTest, TextAndBinaryDoNotStandInForEachOther) {
  WriteStringSetting("D", "D", "1.5");
  // The text would parse as 1.5, yet a double is only read from binary, so the value default is
  // returned.
  EXPECT_EQ(ReadDoubleSetting("D", "D", 0, -1), -1);
  Settings().WriteBinary(kSettingsRoot, "D", "D", {1, 2, 3});  // not 8 bytes
  EXPECT_EQ(ReadDoubleSetting("D", "D", 0, -1), -1);
  // The binary write took the place of the text under the same name, so a text read now finds
  // nothing it can use.
  EXPECT_EQ(ReadStringSetting("D", "D", "m", "v"), "v");
}

TEST_F(SettingsTest, RootsAreSeparate) {
  WriteIntSetting("Marges", "Links", 20, kRichPrintRoot);
  EXPECT_FALSE(Settings().SubkeyExists(kSettingsRoot, "Marges"));
  EXPECT_EQ(ReadIntSetting("Marges", "Links", 0, 0, kRichPrintRoot), 20);
  // Getting -1 and not -2 shows that under the default root the subkey itself is absent, not just
  // the value.
  EXPECT_EQ(ReadIntSetting("Marges", "Links", -1, -2), -1);
}

TEST_F(SettingsTest, AnInstalledStoreIsUsedUntilRemoved) {
  struct Fixed : SettingsStore {
    bool SubkeyExists(const std::string&, const std::string&) override { return true; }
    void CreateSubkey(const std::string&, const std::string&) override {}
    std::optional<std::string> ReadValue(const std::string&, const std::string&, const std::string&) override {
      return "9";
    }
    void WriteValue(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    std::optional<std::vector<uint8_t>> ReadBinary(const std::string&, const std::string&,
                                                   const std::string&) override {
      return std::nullopt;
    }
    void WriteBinary(const std::string&, const std::string&, const std::string&,
                     const std::vector<uint8_t>&) override {}
  } fixed;
  // The store gets the address of a local object, so it has to be withdrawn before the test
  // returns; TearDown runs only after that object is gone.
  SetSettingsStore(&fixed);
  EXPECT_EQ(ReadIntSetting("X", "X", 0, 0), 9);
  SetSettingsStore(nullptr);
  // X was answered only by the installed store, so the read is back to its default once that is
  // removed.
  EXPECT_EQ(ReadIntSetting("X", "X", 0, 0), 0);
}

// First start: the plain defaults of the keys of the model and the main
// window, read through the helpers with the missing and value defaults that
// their readers pass.
struct BoolKey {
  const char* subkey;
  const char* value;
  bool missing;
  // Default for a subkey that exists without the value.
  bool valueOnly;
};

class FirstStartBoolKeys : public SettingsTest, public ::testing::WithParamInterface<BoolKey> {};

TEST_P(FirstStartBoolKeys, MissingSubkeyThenSubkeyWithoutValue) {
  const BoolKey& k = GetParam();
  // This read must come before CreateSubkey, as afterwards the missing default can no longer be
  // reached.
  EXPECT_EQ(ReadBoolSetting(k.subkey, k.value, k.missing, k.valueOnly), k.missing);
  Settings().CreateSubkey(kSettingsRoot, k.subkey);
  EXPECT_EQ(ReadBoolSetting(k.subkey, k.value, k.missing, k.valueOnly), k.valueOnly);
}

// KnopenPlotten is the row whose two defaults differ: true on a first start, false once its subkey
// exists. The subkeys are distinct and purely alphanumeric, so they can serve as test names
// directly.
INSTANTIATE_TEST_SUITE_P(Table, FirstStartBoolKeys, ::testing::Values(
    BoolKey{"TaalInstelling", "TaalInstelling", false, false}, BoolKey{"Dimensie", "Dimensie", false, false},
    BoolKey{"AutomatischeSchermVerhouding", "AutomatischeSchermVerhouding", true, true},
    BoolKey{"VectorFormatToClipboard", "VectorFormatToClipboard", false, false},
    BoolKey{"KnopenPlotten", "KnopenPlotten", true, false},
    BoolKey{"AssenTekenen3D", "AssenTekenen3D", true, true}, BoolKey{"GifAnimatie", "GifAnimatie", false, false}),
    [](const auto& info) { return std::string(info.param.subkey); });

TEST_F(SettingsTest, FirstStartIntegerAndTextKeys) {
  // Nothing is stored and both defaults are equal in each call, so the result does not depend on
  // whether the subkey exists.
  EXPECT_EQ(ReadIntSetting("SchermHoogteVerhouding", "SchermHoogteVerhouding", 1080, 1080), 1080);
  EXPECT_EQ(ReadIntSetting("KnoopDiameter", "CodeKnoopDiameter", 1, 1), 1);
  EXPECT_EQ(ReadIntSetting("WelkVlakKnopenZichtbaar", "WelkVlakKnopenZichtbaar", 0, 0), 0);
  EXPECT_EQ(ReadStringSetting("AlgemeneFontEigenschappen", "AlgemeneFontNaam", "Arial", "Arial"), "Arial");
  EXPECT_EQ(ReadIntSetting("AlgemeneFontEigenschappen", "AlgemeneFontGrootte", 10, 10), 10);
  EXPECT_EQ(ReadStringSetting("ExampleDirectory", "ExampleDirectory", "C:\\Konstrav\\Examples\\",
                              "C:\\Konstrav\\Examples\\"),
            "C:\\Konstrav\\Examples\\");
}

// The per-user data folder follows XDG_DATA_HOME, else HOME.
class DataFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Save("XDG_DATA_HOME", xdg_, hadXdg_);
    Save("HOME", home_, hadHome_);
  }
  // Runs even when an assertion in the test failed, so later tests see the original environment.
  void TearDown() override {
    Restore("XDG_DATA_HOME", xdg_, hadXdg_);
    Restore("HOME", home_, hadHome_);
  }

 private:
  // The text is copied because a later setenv may invalidate the pointer from getenv. The flag
  // keeps an unset variable apart from one set to empty text.
  static void Save(const char* name, std::string& value, bool& had) {
    const char* v = std::getenv(name);
    had = v != nullptr;
    if (had) value = v;
  }
  static void Restore(const char* name, const std::string& value, bool had) {
    // A variable that was unset is removed again, not left behind as empty text.
    if (had) setenv(name, value.c_str(), 1); else unsetenv(name);
  }
  std::string xdg_, home_;
  bool hadXdg_ = false, hadHome_ = false;
};

TEST_F(DataFolderTest, XdgDataHomeThenHome) {
  setenv("XDG_DATA_HOME", "/data/user", 1);
  setenv("HOME", "/home/u", 1);
  EXPECT_EQ(UserDataFolder(), "/data/user/Kalorvisto/");
  // A slash already at the end is not doubled.
  setenv("XDG_DATA_HOME", "/data/user/", 1);
  EXPECT_EQ(UserDataFolder(), "/data/user/Kalorvisto/");
  setenv("XDG_DATA_HOME", "relative/dir", 1);  // not absolute: ignored
  EXPECT_EQ(UserDataFolder(), "/home/u/.local/share/Kalorvisto/");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(UserDataFolder(), "/home/u/.local/share/Kalorvisto/");
}

struct MapCase {
  const char* windows;
  const char* mapped;  // "@" stands for the data folder
};

class MapSystemFolderCases : public DataFolderTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(MapSystemFolderCases, MapsTheKonstravFoldersOnly) {
  // A fixed folder makes the expected paths independent of the account running the tests; the
  // inherited TearDown puts the old value back.
  setenv("XDG_DATA_HOME", "/d", 1);
  std::string expected = GetParam().mapped;
  // "@Examples/" becomes "/d/Kalorvisto/Examples/"; paths without the mark are expected back
  // unchanged.
  if (!expected.empty() && expected[0] == '@') expected = "/d/Kalorvisto/" + expected.substr(1);
  EXPECT_EQ(MapSystemFolder(GetParam().windows), expected);
}

// The folder matches in any letter case, with either kind of slash and with or without a closing
// one. What follows keeps its case, as "ini" and "INI" show, and its backslashes turn into
// slashes. The match must end at a whole folder name, so KonstravOld stays as it is, as does the
// same folder on another drive.
INSTANTIATE_TEST_SUITE_P(Table, MapSystemFolderCases, ::testing::Values(
    MapCase{"C:\\Konstrav\\", "@"}, MapCase{"C:\\Konstrav", "@"},
    MapCase{"C:\\Konstrav\\Examples\\", "@Examples/"}, MapCase{"c:\\KONSTRAV\\ini\\", "@ini/"},
    MapCase{"C:\\Konstrav\\INI\\PreviewMetafile3.CPR", "@INI/PreviewMetafile3.CPR"},
    MapCase{"C:\\Konstrav\\VersieDravikCheck.txt", "@VersieDravikCheck.txt"},
    MapCase{"C:/Konstrav/Examples/", "@Examples/"},
    MapCase{"C:\\KonstravOld\\x", "C:\\KonstravOld\\x"}, MapCase{"D:\\Konstrav\\", "D:\\Konstrav\\"},
    MapCase{"/home/u/project.Kalorvisto", "/home/u/project.Kalorvisto"}, MapCase{"", ""}),
    [](const auto& info) { return TextCaseName(info.param.windows); });

}  // namespace
