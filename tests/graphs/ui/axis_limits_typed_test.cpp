// The axis limits dialog reads its fields as every form reads a number: with
// the point or the comma chosen, either separator is the decimal separator,
// and OK refuses text that reads as no number or may group thousands, with
// the forms' message; the dialog stays open and the plot keeps its axes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "graphs/graph_fixture.h"
#include "graphs/ui/axis_dialogs.h"
#include "graphs/ui/graph_window.h"
#include "platform/message_box.h"
#include "typed_separator_cases.h"

namespace kalorvisto {
namespace {

class AxisLimitsTypedTest : public testing::FireProblemSuite, public ::testing::WithParamInterface<SeparatorCase> {
 protected:
  void SetUp() override {
    FireProblemSuite::SetUp();
    ChooseSeparator(GetParam().separator);
    RecordedMessages().clear();
  }
  void TearDown() override {
    FAxisLmtsDlg().hide();
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ResetNumberText();
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const RecordedMessage& r : RecordedMessages()) out.push_back(r.text);
    return out;
  }
};

TEST_P(AxisLimitsTypedTest, OkTakesTheLimitTypedOrRefusesIt) {
  const SeparatorCase& c = GetParam();
  Model().GraphKind = 1;
  TForm2* w = OpenGraphWindow(nullptr);
  ASSERT_TRUE(w);
  GraphSetup& g = w->State().Setup();
  g.plot1.left.SetRange(0, 1250.75);
  TFAxisLmtsDlg& dlg = FAxisLmtsDlg();
  dlg.cbAutoY->setChecked(false);
  dlg.cbAutoX->setChecked(false);
  dlg.Load(g, 1);
  dlg.show();
  const QString shown = dlg.rseMaxY->text();
  dlg.rseMaxY->selectAll();
  QTest::keyClicks(dlg.rseMaxY, c.typed);
  dlg.OKBtn->click();
  if (c.taken) {
    EXPECT_TRUE(Messages().empty());
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    dlg.Apply(g, 1);
    EXPECT_DOUBLE_EQ(g.plot1.left.max, *c.taken);
    EXPECT_DOUBLE_EQ(g.plot1.left.min, 0);
  } else {
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(IsRefusalOf(Messages()[0], c.typed)) << Messages()[0];
    EXPECT_TRUE(dlg.isVisible());  // still open
    EXPECT_EQ(dlg.rseMaxY->text(), shown);
    EXPECT_DOUBLE_EQ(g.plot1.left.max, 1250.75);
    // OK again takes the limit shown: the maximum written cut to 1250.
    dlg.OKBtn->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    dlg.Apply(g, 1);
    EXPECT_DOUBLE_EQ(g.plot1.left.max, 1250);
    EXPECT_EQ(Messages().size(), 1u);
  }
}

// A spin reads the field as OK does: text that holds no number is refused
// and left as it was before the edit, not counted from 0.
TEST_P(AxisLimitsTypedTest, TheSpinButtonsCountFromTheNumberTypedOrRefuseIt) {
  const SeparatorCase& c = GetParam();
  Model().GraphKind = 1;
  TForm2* w = OpenGraphWindow(nullptr);
  GraphSetup& g = w->State().Setup();
  TFAxisLmtsDlg& dlg = FAxisLmtsDlg();
  dlg.cbAutoX->setChecked(false);
  dlg.Load(g, 1);
  const QString shown = dlg.rseMinX->text();
  dlg.rseMinX->selectAll();
  QTest::keyClicks(dlg.rseMinX, c.typed);
  dlg.Spin(dlg.rseMinX, 1.0);
  if (c.taken) {
    EXPECT_TRUE(Messages().empty());
    EXPECT_DOUBLE_EQ(TextToNumber(dlg.rseMinX->text().toStdString()), *c.taken + 1.0);
  } else {
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(IsRefusalOf(Messages()[0], c.typed)) << Messages()[0];
    EXPECT_EQ(dlg.rseMinX->text(), shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Typed, AxisLimitsTypedTest, ::testing::ValuesIn(SeparatorCases(false)),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                           return SeparatorCaseName(info.param);
                         });

}  // namespace
}  // namespace kalorvisto
