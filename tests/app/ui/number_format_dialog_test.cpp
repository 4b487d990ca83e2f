// The number-format dialog, opened from the status bar over a category
// wizard that holds typed cells: another separator chosen and taken, the
// wizard is still in front with its cells, the numbers it wrote shown with
// the new separator and still standing for every digit they hold.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QGroupBox>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <string>

#include "app/ui/main_window_test_support.h"
#include "app/ui/number_format_dialog.h"
#include "app/ui/small_dialogs.h"
#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/category_wizard.h"
#include "model3d/ui/geometry3d_form.h"
#include "platform/message_box.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "typed_separator_cases.h"

namespace kalorvisto {
namespace {

struct SwitchCase {
  const char* name;
  char before, after;  // the decimal separator chosen
};

void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class SeparatorSwitchOverTheWizardTest : public ::testing::TestWithParam<SwitchCase> {
 protected:
  void SetUp() override {
    FreshProgramState();
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      messages_.push_back(msg);
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1600, 1000);
    window_->EenofDriedimensionaal1Click();
    ASSERT_TRUE(DravikRekenDimensie);
    DravikRekenDimensie->Item(1)->setChecked(true);
    DravikRekenDimensie->BitBtn1Click();
    Flush();
    ASSERT_TRUE(Model().Is3D);
    ChooseSeparator(GetParam().before);
    // A block of two categories with a layer volume whose top holds more
    // digits than the wizard shows.
    TData3D& d = Model().Data3D;
    d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
    d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
    d.NXBlok = d.NYBlok = d.NZBlok = {4};
    SetCategoryCount(d, 2);
    bool failed = false;
    GenerateGrid(d, 1, failed);
    ASSERT_FALSE(failed);
    d.NVolumesLagen = 1;
    d.LagenVorm.Richting = {2};
    d.LagenVorm.LaagsteWaarde = {0};
    d.LagenVorm.HoogsteWaarde = {kTop};
    d.LagenVormCategorie = {2};
    window_->GroothedenLagen->trigger();
    Flush();
    ASSERT_TRUE(Geometrie3D);
    ASSERT_TRUE(Links().openCategoryWizard);
    Links().openCategoryWizard();
    Flush();
    ASSERT_TRUE(GeneratieCategorien);
  }
  void TearDown() override {
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
    ResetNumberText();
  }

  static constexpr double kTop = 0.123456;
  std::unique_ptr<TestWindow> window_;
  std::vector<std::string> messages_;
};

TEST_P(SeparatorSwitchOverTheWizardTest, TheWizardStaysInFrontWithItsCells) {
  const SwitchCase& c = GetParam();
  TGeneratieCategorien& wizard = *GeneratieCategorien;
  auto* wizardSub = qobject_cast<QMdiSubWindow*>(wizard.parentWidget());
  ASSERT_TRUE(wizardSub);
  QMdiArea* area = window_->Workspace();
  area->setActiveSubWindow(wizardSub);
  Flush();
  QTableWidget* layer = wizard.StringGrid3;
  const QString topBefore = layer->item(0, 1)->text();
  ASSERT_NE(topBefore.indexOf(QChar(c.before)), -1) << topBefore.toStdString();
  // The bottom typed, as a user leaves the cell.
  const std::string typed = std::string("0") + c.before + "05";
  layer->item(0, 0)->setText(QString::fromStdString(typed));
  ASSERT_EQ(Model().Data3D.LagenVorm.LaagsteWaarde[0], 0.05);

  // The separator indicator of the status bar, the other separator, OK.
  QTest::mouseClick(window_->Panel9, Qt::LeftButton);
  Flush();
  ASSERT_TRUE(NumeriekFormaatSetUp);
  const QList<QRadioButton*> choices = NumeriekFormaatSetUp->RadioGroup1->findChildren<QRadioButton*>();
  ASSERT_EQ(choices.size(), 3);
  choices[c.after == ',' ? 2 : 1]->click();
  NumeriekFormaatSetUp->BitBtn1Click();
  Flush();
  ASSERT_EQ(DecimalSeparator(), c.after);

  ASSERT_TRUE(GeneratieCategorien) << "the wizard was closed";
  EXPECT_TRUE(wizard.isVisible());
  EXPECT_EQ(area->activeSubWindow(), wizardSub) << "the wizard is no longer in front";
  // The number it wrote follows the separator; the one typed stays.
  EXPECT_EQ(layer->item(0, 1)->text(), QString::fromStdString(FormatNumber(kTop, 8, 8, 4)).trimmed());
  EXPECT_EQ(layer->item(0, 0)->text().toStdString(), typed);

  // Its OK takes the typed bottom and the top with every digit, unasked.
  wizard.BitBtn1Click();
  Flush();
  EXPECT_TRUE(messages_.empty()) << messages_.front();
  EXPECT_EQ(Model().Data3D.LagenVorm.LaagsteWaarde[0], 0.05);
  EXPECT_EQ(Model().Data3D.LagenVorm.HoogsteWaarde[0], kTop);
}

INSTANTIATE_TEST_SUITE_P(Each, SeparatorSwitchOverTheWizardTest,
                         ::testing::Values(SwitchCase{"PointToComma", '.', ','}, SwitchCase{"CommaToPoint", ',', '.'}),
                         [](const ::testing::TestParamInfo<SwitchCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalorvisto
