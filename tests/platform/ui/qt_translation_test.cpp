// Qt's own dialogs and standard buttons follow the program's language: Dutch
// from Qt's translation, English without it, and English, quietly, where the
// translation file is absent.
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

namespace kalorvisto {
namespace {

std::string CancelCaption() {
  QMessageBox box;
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  return box.button(QMessageBox::Cancel)->text().toStdString();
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
  EXPECT_EQ(CancelCaption(), "Annuleren");
  EXPECT_EQ(LookInCaption(), "Zoeken in:");
  // Asked again in the same language: it stays in force.
  EXPECT_TRUE(ApplyQtLanguage(true));
  EXPECT_EQ(CancelCaption(), "Annuleren");

  EXPECT_FALSE(ApplyQtLanguage(false));
  EXPECT_EQ(CancelCaption(), "Cancel");
  EXPECT_EQ(LookInCaption(), "Look in:");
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
