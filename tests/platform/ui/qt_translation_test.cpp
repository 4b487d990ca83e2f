// Qt's own dialogs and standard buttons follow the program's language: Dutch
// from Qt's translation, with the program's own words on the standard
// buttons, English without it, and English, quietly, where the translation
// file is absent.
#include "platform/ui/qt_translation.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

std::string CancelCaption() {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  return box.button(QMessageBox::Cancel)->text().toStdString();
}

// The captions of the Cancel button of Qt's own file dialog and of a
// standard OK button.
std::pair<std::string, std::string> FileDialogCancelAndOk() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* box = dialog.findChild<QDialogButtonBox*>();
  QPushButton* cancel = box ? box->button(QDialogButtonBox::Cancel) : nullptr;
  QDialogButtonBox ok(QDialogButtonBox::Ok);
  return {cancel ? cancel->text().toStdString() : std::string(),
          ok.button(QDialogButtonBox::Ok)->text().toStdString()};
}

// The caption of the file dialog's "Look in" label (Qt's own dialog, not the
// desktop's).
std::string LookInCaption() {
  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  auto* label = dialog.findChild<QLabel*>("lookInLabel");
  return label ? label->text().toStdString() : std::string();
}

class QtTranslationTest : public ::testing::Test {
 protected:
  void SetUp() override { RecordedMessages().clear(); }
  void TearDown() override { ApplyQtLanguage(false); }
};

TEST_F(QtTranslationTest, DutchFromQtsTranslationEnglishWithout) {
  ASSERT_TRUE(QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + "/qtbase_nl.qm"))
      << "Qt's translations are not installed";
  EXPECT_TRUE(ApplyQtLanguage(true));
  // The program's words, not Qt's "Annuleren" and "OK", beside its own
  // Cancel and OK buttons.
  EXPECT_EQ(CancelCaption(), "Annuleer");
  EXPECT_EQ(FileDialogCancelAndOk(), std::make_pair(std::string("Annuleer"), std::string("Oké")));
  EXPECT_EQ(LookInCaption(), "Zoeken in:");
  // Asked again in the same language: it stays in force.
  EXPECT_TRUE(ApplyQtLanguage(true));
  EXPECT_EQ(CancelCaption(), "Annuleer");

  EXPECT_FALSE(ApplyQtLanguage(false));
  EXPECT_EQ(CancelCaption(), "Cancel");
  EXPECT_EQ(FileDialogCancelAndOk(), std::make_pair(std::string("Cancel"), std::string("OK")));
  EXPECT_EQ(LookInCaption(), "Look in:");
}

// One word for one button: every Cancel caption of the text table says in
// Dutch what Qt's own Cancel buttons say.
TEST_F(QtTranslationTest, EveryCancelCaptionSaysOneWord) {
  ASSERT_TRUE(ApplyQtLanguage(true));
  const QString qtWord = QString::fromStdString(CancelCaption());
  int cancels = 0;
  for (int id = 1; id < kDutchBase; ++id) {
    const QString english = QString::fromStdString(TextIn(id, false)).remove('&').trimmed();
    if (english.compare("Cancel", Qt::CaseInsensitive) != 0) continue;
    ++cancels;
    EXPECT_EQ(QString::fromStdString(TextIn(id, true)).remove('&').trimmed(), qtWord) << "text " << id;
  }
  EXPECT_GE(cancels, 2) << "the table's Cancel captions are missing";
}

TEST_F(QtTranslationTest, AnAbsentTranslationLeavesQtEnglishWithoutAMessage) {
  QTemporaryDir empty;
  ASSERT_TRUE(empty.isValid());
  EXPECT_FALSE(ApplyQtLanguage(true, empty.path()));
  EXPECT_EQ(CancelCaption(), "Cancel");
  EXPECT_EQ(LookInCaption(), "Look in:");
  EXPECT_TRUE(RecordedMessages().empty());
  // Dutch that was in force goes when the file is not found the next time.
  ASSERT_TRUE(ApplyQtLanguage(true));
  EXPECT_FALSE(ApplyQtLanguage(true, empty.path()));
  EXPECT_EQ(CancelCaption(), "Cancel");
}

}  // namespace
}  // namespace kalorvisto
