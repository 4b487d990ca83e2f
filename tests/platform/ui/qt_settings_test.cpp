/*
 * Runs QtSettingsStore on an INI file in a temporary folder, both directly and through the typed
 * read and write functions. Those functions work on the store handed to SetSettingsStore as a
 * plain pointer, so a store must stay alive while they use it. The tests cover what a new store
 * finds in the file, the choice between two defaults, a root with path separators, and the split
 * between text and bytes.
 */
#include "platform/ui/qt_settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>

using namespace kalorvisto;

namespace {

class QtSettingsTest : public ::testing::Test {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, so no store is opened in an unusable
  // folder.
  void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
  void TearDown() override { SetSettingsStore(nullptr); }
  QString File() const { return dir_.filePath("settings.ini"); }
  QTemporaryDir dir_;
};

TEST_F(QtSettingsTest, ValuesSurviveANewStoreOnTheSameFile) {
  {
    // The block ends this store's life, so the values read below come through a second store.
    QtSettingsStore store(File());
    SetSettingsStore(&store);
    WriteBoolSetting("TaalInstelling", "TaalInstelling", true);
    WriteIntSetting("KnoopDiameter", "CodeKnoopDiameter", 3);
    // Outer spaces, backslashes, a comma and an @ need escaping or quoting in QSettings' INI
    // format; the text must come back unchanged.
    WriteStringSetting("ExampleDirectory", "ExampleDirectory", " C:\\Konstrav\\Examples\\ , @x ");
    WriteStringSetting("Leeg", "Leeg", "");
    WriteDoubleSetting("KeyboardAfmetingen", "ZoomFactorKeyBoard", 0.1);
    WriteIntSetting("Marges", "Links", 12, kRichPrintRoot);
    SetSettingsStore(nullptr);
  }
  QtSettingsStore store(File());
  SetSettingsStore(&store);
  EXPECT_TRUE(ReadBoolSetting("TaalInstelling", "TaalInstelling", false, false));
  EXPECT_EQ(ReadIntSetting("KnoopDiameter", "CodeKnoopDiameter", 1, 1), 3);
  EXPECT_EQ(ReadStringSetting("ExampleDirectory", "ExampleDirectory", "", ""), " C:\\Konstrav\\Examples\\ , @x ");
  EXPECT_EQ(ReadStringSetting("Leeg", "Leeg", "m", "v"), "");
  // Compared exactly: 0.1 has no finite binary form, but the 8 stored bytes bring back the same
  // Double without rounding through text.
  EXPECT_EQ(ReadDoubleSetting("KeyboardAfmetingen", "ZoomFactorKeyBoard", 0, 0), 0.1);
  EXPECT_EQ(ReadIntSetting("Marges", "Links", 0, 0, kRichPrintRoot), 12);
  // Text values are stored in the file as text, the Double as 8 bytes.
  const QSettings file(File(), QSettings::IniFormat);
  EXPECT_EQ(file.value("Kalorvisto.Instel/KnoopDiameter/CodeKnoopDiameter").typeId(), QMetaType::QString);
  EXPECT_EQ(file.value("Kalorvisto.Instel/KeyboardAfmetingen/ZoomFactorKeyBoard").toByteArray().size(), 8);
}

TEST_F(QtSettingsTest, ASubkeyWithoutValuesExistsAndGivesTheValueDefault) {
  QtSettingsStore store(File());
  EXPECT_FALSE(store.SubkeyExists(kSettingsRoot, "InvoerBestanden"));
  store.CreateSubkey(kSettingsRoot, "InvoerBestanden");
  EXPECT_TRUE(store.SubkeyExists(kSettingsRoot, "InvoerBestanden"));
  EXPECT_FALSE(store.ReadValue(kSettingsRoot, "InvoerBestanden", "InvoerBestanden").has_value());
  SetSettingsStore(&store);
  // With the subkey missing the first default, false, is given; once it exists without the value,
  // the second, true, is.
  EXPECT_FALSE(ReadBoolSetting("KnopenPlotten", "KnopenPlotten", false, true));
  store.CreateSubkey(kSettingsRoot, "KnopenPlotten");
  EXPECT_TRUE(ReadBoolSetting("KnopenPlotten", "KnopenPlotten", false, true));
}

TEST_F(QtSettingsTest, ARootHoldingAPathStaysOneGroup) {
  QtSettingsStore store(File());
  // A slash separates groups in QSettings, so a root passed on as it is would fall apart into
  // nested groups.
  const std::string root = "/home/u/Kalorvisto\\KalorvistoRead.INI";
  store.WriteValue(root, "MRUG", "0", "/home/u/a.Kalorvisto");
  EXPECT_EQ(store.ReadValue(root, "MRUG", "0"), "/home/u/a.Kalorvisto");
  EXPECT_FALSE(store.SubkeyExists("/home", "u"));
  EXPECT_FALSE(store.SubkeyExists("/home/u/Kalorvisto/KalorvistoRead.INI", "MRUG"));
}

TEST_F(QtSettingsTest, TextAndBytesDoNotStandInForEachOther) {
  QtSettingsStore store(File());
  // Eight characters, as long as a stored Double, so length alone cannot tell the text from bytes.
  store.WriteValue(kSettingsRoot, "K", "K", "12345678");
  EXPECT_FALSE(store.ReadBinary(kSettingsRoot, "K", "K").has_value());
  store.WriteBinary(kSettingsRoot, "K", "K", {1, 2, 3, 4, 5, 6, 7, 8});
  EXPECT_FALSE(store.ReadValue(kSettingsRoot, "K", "K").has_value());
}

}  // namespace
