/*
 * Checks the message boxes that CreateMessageBox builds: title and captions by language, look by
 * kind and pixel density, the Escape button and the result of a press. The current language and
 * Model().ScreenState are shared state, so a test that depends on them sets them before it makes a
 * box. The language goes back to English after the Dutch cases. Except in the test that presses
 * buttons, the boxes are not shown; their properties are read straight after creation.
 */
#include "platform/ui/qt_message_box.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/box_case_name.h"

#include "shell/model.h"
#include "shell/scaling.h"
#include "shell/text_table.h"

using namespace kalorvisto;

namespace {

// Sorted, so that a comparison does not depend on the order in which the box lists its buttons.
QStringList Captions(const QMessageBox& box) {
  QStringList captions;
  for (QAbstractButton* b : box.buttons()) captions << b->text();
  captions.sort();
  return captions;
}

struct BoxCase {
  bool dutch;
  MsgKind kind;
  unsigned buttons;
  const char* title;
  QStringList captions;  // sorted
};

class QtMessageBoxSetUp : public ::testing::TestWithParam<BoxCase> {
 protected:
  // Runs after a failed case too, so a Dutch setting does not leak into the next test.
  void TearDown() override { SetLanguage(false); }
};

TEST_P(QtMessageBoxSetUp, TitleAndCaptionsInTheCurrentLanguage) {
  const BoxCase& c = GetParam();
  SetLanguage(c.dutch);
  auto box = CreateMessageBox("Tekst", c.kind, c.buttons);
  EXPECT_EQ(box->windowTitle(), QString::fromUtf8(c.title));
  // The parameter is const, so a copy is sorted: Yes, No from the table becomes No, Yes, the order
  // Captions gives.
  QStringList expected = c.captions;
  expected.sort();
  EXPECT_EQ(Captions(*box), expected);
  EXPECT_EQ(box->text(), "Tekst");
}

// Information with Yes and No is titled as a question, Confirmation, but with OK alone it stays
// Information; an Error keeps its title even with Yes and No. The language prefix keeps the test
// names unique where two rows share kind and buttons.
INSTANTIATE_TEST_SUITE_P(Table, QtMessageBoxSetUp, ::testing::Values(
    BoxCase{false, MsgKind::Information, MbYes | MbNo, "Confirmation", {"Yes", "No"}},
    BoxCase{true, MsgKind::Information, MbYes | MbNo, "Bevestiging", {"Ja", "Nee"}},
    BoxCase{false, MsgKind::Warning, MbOK, "Warning", {"OK"}},
    BoxCase{true, MsgKind::Warning, MbOK, "Waarschuwing", {"Oké"}},
    BoxCase{false, MsgKind::Warning, MbOK | MbCancel, "Warning", {"OK", "Cancel"}},
    BoxCase{false, MsgKind::Error, MbOK, "Error", {"OK"}},
    BoxCase{true, MsgKind::Error, MbYes | MbNo, "Fout", {"Ja", "Nee"}},
    BoxCase{true, MsgKind::Information, MbOK, "Informatie", {"Oké"}},
    BoxCase{false, MsgKind::Confirmation, MbOK, "Confirmation", {"OK"}}),
    [](const auto& info) { return (info.param.dutch ? "Dutch_" : "English_") + BoxCaseName(info.param.kind, info.param.buttons); });

TEST(QtMessageBox, TranslucentTimesNewRomanSizedByTheScaleFactor) {
  Model().ScreenState.HDPI_Aware = true;
  // 144 is 1.5 times 96, so the 11 points expected at 96 become 16.5 here.
  Model().ScreenState.CurrentDPI = 144;
  auto box = CreateMessageBox("x", MsgKind::Warning, MbOK);
  EXPECT_NEAR(box->windowOpacity(), 225.0 / 255.0, 0.01);
  EXPECT_EQ(box->font().family(), "Times New Roman");
  EXPECT_EQ(box->font().pointSize(), 16);  // 16.5 to even
  EXPECT_TRUE(box->styleSheet().contains("rgb(84, 127, 133)"));
  EXPECT_TRUE(box->styleSheet().contains("rgb(225, 247, 246)"));
  EXPECT_TRUE(box->styleSheet().contains("bold"));
  Model().ScreenState.CurrentDPI = 96;
  auto error = CreateMessageBox("x", MsgKind::Error, MbOK);
  EXPECT_EQ(error->font().pointSize(), 11);
  EXPECT_TRUE(error->styleSheet().contains("rgb(255, 0, 0)"));
  auto info = CreateMessageBox("x", MsgKind::Information, MbOK);
  EXPECT_TRUE(info->styleSheet().contains("rgb(128, 0, 0)"));
  EXPECT_TRUE(info->styleSheet().contains("normal"));
}

TEST(QtMessageBox, CustomKindHasNoTitleAndKeepsThePlatformCaptions) {
  // In Dutch the program's own caption would be Oké, so any other text shows that it was not
  // applied.
  SetLanguage(true);
  auto box = CreateMessageBox("x", MsgKind::Custom, MbOK);
  EXPECT_EQ(box->windowTitle(), "");
  ASSERT_EQ(box->buttons().size(), 1);
  EXPECT_NE(box->buttons()[0]->text(), QString::fromUtf8("Oké"));
  SetLanguage(false);
}

TEST(QtMessageBox, PressedButtonsGiveThePlatformResults) {
  auto box = CreateMessageBox("Doorgaan?", MsgKind::Confirmation, MbYes | MbNo | MbOK | MbCancel);
  box->show();  // not modal: the test presses the buttons itself
  // A null button, none pressed, counts as Cancel.
  EXPECT_EQ(ModalResultOf(*box, nullptr), mrCancel);
  // The casts give the pairs one common type, which a braced list in a range-for needs.
  for (auto [standard, result] : {std::pair{QMessageBox::Yes, int(mrYes)}, std::pair{QMessageBox::No, int(mrNo)},
                                  std::pair{QMessageBox::Ok, int(mrOK)},
                                  std::pair{QMessageBox::Cancel, int(mrCancel)}}) {
    QAbstractButton* b = box->button(standard);
    ASSERT_NE(b, nullptr);
    // click() works on a hidden button too, so one box serves all four presses although a press
    // closes it.
    b->click();
    EXPECT_EQ(ModalResultOf(*box, box->clickedButton()), result);
  }
  box->hide();
}

// Neither box is shown, so the Escape button must already be set when CreateMessageBox returns.
TEST(QtMessageBox, EscapeGivesNoOrCancel) {
  auto yesNo = CreateMessageBox("q", MsgKind::Confirmation, MbYes | MbNo);
  EXPECT_EQ(yesNo->escapeButton(), yesNo->button(QMessageBox::No));
  auto okCancel = CreateMessageBox("q", MsgKind::Warning, MbOK | MbCancel);
  EXPECT_EQ(okCancel->escapeButton(), okCancel->button(QMessageBox::Cancel));
}

}  // namespace
