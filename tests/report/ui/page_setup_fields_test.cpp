// The margin fields of the page setup box read their numbers as every form
// does: with the point or the comma chosen, either separator is the decimal
// separator, and text that reads as no number or may group thousands is
// refused with the forms' message, the margin kept; Enter on a refused
// field does not close the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTest>
#include <string>
#include <vector>

#include "platform/message_box.h"
#include "report/ui/page_setup_fields.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "typed_separator_cases.h"

namespace kalorvisto {
namespace {

class PageSetupTyped : public ::testing::TestWithParam<SeparatorCase> {
 protected:
  void SetUp() override {
    ResetNumberText();
    SetLanguage(false);
    ChooseSeparator(GetParam().separator);
    RecordedMessages().clear();
  }
  void TearDown() override { ResetNumberText(); }
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const RecordedMessage& r : RecordedMessages()) out.push_back(r.text);
    return out;
  }
};

TEST_P(PageSetupTyped, AMarginIsTakenAsTypedOrRefused) {
  const SeparatorCase& c = GetParam();
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setPageMargins(QMarginsF(25, 30, 15, 15.92), QPageLayout::Millimeter);
  QPageSetupDialog dialog(&printer);
  ReadMarginsAsTheForms(&dialog);
  dialog.show();
  const QList<QDoubleSpinBox*> spins = dialog.findChildren<QDoubleSpinBox*>();
  ASSERT_GE(spins.size(), 4);
  // The margin of 25 mm.
  QDoubleSpinBox* spin = nullptr;
  for (QDoubleSpinBox* s : spins)
    if (std::abs(s->value() - 25) < 1e-9) spin = s;
  ASSERT_TRUE(spin);
  auto* line = spin->findChild<QLineEdit*>();
  ASSERT_TRUE(line);
  // The box writes its numbers with the separator chosen.
  EXPECT_TRUE(line->text().contains(QChar(c.separator))) << line->text().toStdString();
  const QString shown = line->text();
  spin->setFocus();
  // The box's own select-all (Ctrl+A) leaves its unit after the number.
  QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClicks(spin, c.typed);
  ASSERT_TRUE(line->text().endsWith("mm")) << line->text().toStdString();
  QTest::keyClick(spin, Qt::Key_Return);
  if (c.taken) {
    EXPECT_TRUE(Messages().empty());
    EXPECT_DOUBLE_EQ(spin->value(), *c.taken);
    EXPECT_FALSE(dialog.isVisible());  // Enter is OK
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
  } else {
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(IsRefusalOf(Messages()[0], c.typed)) << Messages()[0];
    EXPECT_DOUBLE_EQ(spin->value(), 25);
    EXPECT_EQ(line->text(), shown);
    EXPECT_TRUE(dialog.isVisible());
    // Leaving the field refused says so too, once, and keeps the margin.
    RecordedMessages().clear();
    line->selectAll();
    QTest::keyClicks(spin, c.typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(spin, &out);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_DOUBLE_EQ(spin->value(), 25);
    dialog.reject();
  }
}

INSTANTIATE_TEST_SUITE_P(Typed, PageSetupTyped, ::testing::ValuesIn(SeparatorCases(false)),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                           return SeparatorCaseName(info.param);
                         });

}  // namespace
}  // namespace kalorvisto
