// The category-generation wizard driven headless: empty panels, counts and
// tabs, storing the tables, the copy buttons, and a block with a cylinder
// inside generated as a user would.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>
#include <tuple>

#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QRadioButton>
#include <algorithm>
#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QMdiSubWindow>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>

#include "layout_check.h"
#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/model3d_test_support.h"
#include "model3d/ui/category_wizard.h"
#include "model3d/ui/geometry3d_form.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "typed_separator_cases.h"

namespace kalorvisto {
namespace {

class CategoryWizardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshBlockProblem();
    SetMessageBoxPresenter({});
    TData3D& d = Model().Data3D;
    d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
    d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {2.0};
    d.NXBlok = d.NYBlok = d.NZBlok = {4};
    SetCategoryCount(d, 3);
    bool failed = false;
    GenerateGrid(d, 1, failed);
    ASSERT_FALSE(failed);
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1400, 950);
    area_->show();
    wizard_ = OpenCategoryWizard(area_.get());
    ASSERT_TRUE(wizard_);
  }
  void TearDown() override {
    if (GeneratieCategorien) delete GeneratieCategorien.data();
    area_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  static void Set(QTableWidget* t, int r, int c, double x) {
    t->item(r, c)->setText(QString::fromStdString(FormatNumber(x, 8, 8, 4)));
  }
  static int CountOf(int c) {
    int n = 0;
    const auto& cat = Model().Data3D.CategorieNummer;
    for (std::size_t m = 1; m < cat.size(); ++m) n += cat[m] == c;
    return n;
  }

  std::unique_ptr<QMdiArea> area_;
  TGeneratieCategorien* wizard_ = nullptr;
};

// The wizard belongs to the model form: its OK takes the volumes into the
// form's input, which the form's OK confirms (the problem then counts as
// changed) and its Cancel gives back. No stored result is of them.
TEST_F(CategoryWizardTest, OkTakesTheVolumesIntoTheModelFormsInput) {
  delete GeneratieCategorien.data();
  TGeometrie3D* form = OpenGeometry3DForm(area_.get());
  ASSERT_TRUE(form);
  wizard_ = OpenCategoryWizard(area_.get());
  Model().ProblemModified = false;
  Model().ResultsValid = true;
  EXPECT_TRUE(form->HoldsUnconfirmedInput()) << "an open wizard is input going on";
  wizard_->SpinEdit1->setValue(1);
  wizard_->BitBtn1Click();
  wizard_ = nullptr;
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_FALSE(Model().ProblemModified);
  EXPECT_EQ(Model().Data3D.NVolumes8Point, 1);
  EXPECT_TRUE(form->HoldsUnconfirmedInput());
  form->BitBtn2Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Model().Data3D.NVolumes8Point, 0) << "the form's Cancel gives the volumes back";
  EXPECT_FALSE(Model().ProblemModified);
}

TEST_F(CategoryWizardTest, EmptyPanelsAndCounts) {
  EXPECT_FALSE(wizard_->BitBtn7->isEnabled());
  EXPECT_FALSE(wizard_->BitBtn8->isEnabled());
  EXPECT_FALSE(wizard_->BitBtn10->isEnabled());
  EXPECT_FALSE(wizard_->StringGrid1->isEnabled());
  EXPECT_FALSE(wizard_->BitBtn4->isEnabled());
  wizard_->Edit1->setText("1-5");
  EXPECT_TRUE(wizard_->BitBtn4->isEnabled());
  EXPECT_EQ(wizard_->Label2->text().toStdString(), "125");

  wizard_->SpinEdit1->setValue(30);
  EXPECT_EQ(wizard_->SpinEdit1->value(), 25);
  wizard_->SpinEdit1->setValue(3);
  ASSERT_EQ(wizard_->TabControl1->count(), 3);
  EXPECT_EQ(wizard_->TabControl1->tabText(2).toStdString(), "Volume 3");
  EXPECT_EQ(Model().Data3D.NVolumes8Point, 3);
  EXPECT_TRUE(wizard_->BitBtn7->isEnabled());

  // A category above NCategorien shows NCategorien.
  wizard_->ComboBox1->setCurrentText("9");
  EXPECT_EQ(wizard_->ComboBox1->currentText().toStdString(), "3");
}

// The volume counts are taken when typing ends: clearing a field drops no
// volume on the way; out of range says so; a lower count asks before it
// drops volumes that hold data.
enum class VolumeKind { EightPoint, Cylinder, Layer };
struct VolumeCountCase {
  const char* name;
  VolumeKind kind;
  const char* typed;
  int answer;
  int expectedCount;
};
// The case's name in test listings, never its bytes.
void PrintTo(const VolumeCountCase& c, std::ostream* os) { *os << c.name; }

class CategoryWizardVolumeCountTest : public CategoryWizardTest,
                                      public ::testing::WithParamInterface<VolumeCountCase> {
 protected:
  QSpinBox* Field(VolumeKind k) const {
    return k == VolumeKind::EightPoint ? wizard_->SpinEdit1 : k == VolumeKind::Cylinder ? wizard_->SpinEdit2 : wizard_->SpinEdit3;
  }
  static int Count(VolumeKind k) {
    const TData3D& d = Model().Data3D;
    return k == VolumeKind::EightPoint ? d.NVolumes8Point : k == VolumeKind::Cylinder ? d.NVolumesCilinder : d.NVolumesLagen;
  }
  // The second volume gets data of its own.
  static void FillSecondVolume(VolumeKind k) {
    TData3D& d = Model().Data3D;
    if (k == VolumeKind::EightPoint) d.PrismaVorm[1][3] = {1, 1, 0};
    if (k == VolumeKind::Cylinder) d.CilinderVorm.Straal[1] = 0.1;
    if (k == VolumeKind::Layer) d.LagenVorm.HoogsteWaarde[1] = 0.2;
  }
};

TEST_P(CategoryWizardVolumeCountTest, TypedCountKeepsTheVolumesUntilItIsTaken) {
  const VolumeCountCase& c = GetParam();
  QSpinBox* field = Field(c.kind);
  field->setValue(2);
  ASSERT_EQ(Count(c.kind), 2);
  FillSecondVolume(c.kind);
  RecordedMessages().clear();
  SetRecordedAnswer(c.answer);
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  EXPECT_EQ(Count(c.kind), 2);
  QTest::keyClicks(field, c.typed);
  QTest::keyClick(field, Qt::Key_Return);
  QApplication::processEvents();
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(Count(c.kind), c.expectedCount);
  EXPECT_EQ(field->value(), c.expectedCount);
  const std::string typed = c.typed;
  std::vector<std::string> expected;
  if (std::stoi(typed) > 25) expected.push_back(CountOutOfRangeMessage(std::stoi(typed), 0, 25));
  else if (std::stoi(typed) < 2) expected.push_back(Txt(9773) + typed + Txt(9774) + Txt(9677));
  std::vector<std::string> shown;
  for (const auto& r : RecordedMessages()) shown.push_back(r.text);
  EXPECT_EQ(shown, expected);
  // A second volume that stays keeps its data.
  if (c.expectedCount >= 2) {
    const TData3D& d = Model().Data3D;
    if (c.kind == VolumeKind::EightPoint) EXPECT_EQ(d.PrismaVorm[1][3].x, 1.0);
    if (c.kind == VolumeKind::Cylinder) EXPECT_EQ(d.CilinderVorm.Straal[1], 0.1);
    if (c.kind == VolumeKind::Layer) EXPECT_EQ(d.LagenVorm.HoogsteWaarde[1], 0.2);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Typed, CategoryWizardVolumeCountTest,
    ::testing::Values(VolumeCountCase{"EightPointMore", VolumeKind::EightPoint, "12", mrNo, 12},
                      VolumeCountCase{"EightPointAboveTheMaximum", VolumeKind::EightPoint, "30", mrYes, 2},
                      VolumeCountCase{"EightPointFewerKept", VolumeKind::EightPoint, "1", mrNo, 2},
                      VolumeCountCase{"EightPointFewerConfirmed", VolumeKind::EightPoint, "1", mrYes, 1},
                      VolumeCountCase{"CylinderFewerKept", VolumeKind::Cylinder, "1", mrNo, 2},
                      VolumeCountCase{"CylinderFewerConfirmed", VolumeKind::Cylinder, "0", mrYes, 0},
                      VolumeCountCase{"LayerFewerKept", VolumeKind::Layer, "1", mrNo, 2},
                      VolumeCountCase{"LayerMore", VolumeKind::Layer, "20", mrNo, 20}),
    [](const ::testing::TestParamInfo<VolumeCountCase>& info) { return std::string(info.param.name); });

// Closing the wizard's window by Cancel, Escape or its close box takes
// nothing still being typed there: no count, no radius, no cell; and it asks
// or says nothing about it on the way out.
struct WizardCloseRoad {
  const char* name;
  std::function<void(TGeneratieCategorien*)> close;
};
void PrintTo(const WizardCloseRoad& r, std::ostream* os) { *os << r.name; }
const WizardCloseRoad kWizardCloseRoads[] = {
    {"CancelClicked", [](TGeneratieCategorien* w) { QTest::mouseClick(w->BitBtn2, Qt::LeftButton); }},
    // The first Escape in an open cell editor only gives the cell back.
    {"Escape",
     [](TGeneratieCategorien*) {
       for (int i = 0; i < 2 && GeneratieCategorien && GeneratieCategorien->isVisible(); ++i)
         QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
     }},
    {"CloseBox", [](TGeneratieCategorien* w) { w->parentWidget()->close(); }},
    // A press on the window's close box gives the window the focus first.
    {"CloseBoxPressed",
     [](TGeneratieCategorien* w) {
       w->parentWidget()->setFocus(Qt::MouseFocusReason);
       w->parentWidget()->close();
     }},
};

class CategoryWizardCloseTest : public CategoryWizardTest,
                                public ::testing::WithParamInterface<std::tuple<const char*, WizardCloseRoad>> {};

TEST_P(CategoryWizardCloseTest, ClosingTakesNothingStillBeingTyped) {
  const std::string input = std::get<0>(GetParam());
  const WizardCloseRoad& road = std::get<1>(GetParam());
  TData3D& d = Model().Data3D;
  // The wizard opens on two cylinders and a layer volume.
  wizard_->SpinEdit2->setValue(2);
  wizard_->SpinEdit3->setValue(1);
  d.CilinderVorm.Straal[1] = 0.1;
  d.LagenVorm.HoogsteWaarde[0] = 0.2;
  wizard_->BitBtn1Click();
  QApplication::processEvents();
  wizard_ = OpenCategoryWizard(area_.get());
  const TData3D before = d;
  area_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(area_.get()));
  area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(wizard_->parentWidget()));
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);  // were a count to be asked about, it would be dropped
  auto type = [](QWidget* field, const char* text) {
    field->setFocus();
    if (auto* spin = qobject_cast<QSpinBox*>(field)) spin->selectAll();
    if (auto* line = qobject_cast<QLineEdit*>(field)) line->selectAll();
    QTest::keyClicks(field, text);
  };
  if (input == "EightPointCount") type(wizard_->SpinEdit1, "3");
  if (input == "CylinderCountLower") type(wizard_->SpinEdit2, "0");
  if (input == "LayerCountOutOfRange") type(wizard_->SpinEdit3, "40");
  if (input == "Radius") type(wizard_->Edit2, "0.7");
  if (input == "LayerCell") {
    QTableWidget* t = wizard_->StringGrid3;
    t->setFocus();
    t->setCurrentCell(0, 1);
    t->editItem(t->item(0, 1));
    QWidget* editor = t->indexWidget(t->model()->index(0, 1));
    ASSERT_TRUE(editor);
    type(editor, "0.9");
  }
  road.close(wizard_);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(GeneratieCategorien.isNull());
  EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text;
  EXPECT_EQ(d.NVolumes8Point, before.NVolumes8Point);
  EXPECT_EQ(d.NVolumesCilinder, 2);
  EXPECT_EQ(d.NVolumesLagen, 1);
  EXPECT_EQ(d.CilinderVorm.Straal, before.CilinderVorm.Straal);
  EXPECT_EQ(d.LagenVorm.HoogsteWaarde, before.LagenVorm.HoogsteWaarde);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, CategoryWizardCloseTest,
    ::testing::Combine(::testing::Values("EightPointCount", "CylinderCountLower", "LayerCountOutOfRange", "Radius",
                                         "LayerCell"),
                       ::testing::ValuesIn(kWizardCloseRoads)),
    [](const ::testing::TestParamInfo<std::tuple<const char*, WizardCloseRoad>>& info) {
      return std::string(std::get<0>(info.param)) + std::get<1>(info.param).name;
    });

// What the wizard took while it was open (a volume dropped after Yes, a
// radius, a generation run) is given back by Cancel, Escape and the close
// box: the volumes and the node categories as the wizard found them. OK
// keeps them.
class CategoryWizardGiveBackTest : public CategoryWizardTest, public ::testing::WithParamInterface<WizardCloseRoad> {};

TEST_P(CategoryWizardGiveBackTest, EveryCloseButOkGivesTheWizardsDataBack) {
  TData3D& d = Model().Data3D;
  // A rod: one cylinder of category 2, generated, the wizard closed by OK.
  wizard_->SpinEdit2->setValue(1);
  const double axis[2][3] = {{1, 1, 0}, {1, 1, 2}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) Set(wizard_->StringGrid2, r, c, axis[r][c]);
  wizard_->Edit2->setText("0.1");
  emit wizard_->Edit2->editingFinished();
  wizard_->ComboBox3->setCurrentText("2");
  wizard_->BitBtn8Click();
  ASSERT_EQ(CountOf(2), 5);
  wizard_->BitBtn1Click();
  QApplication::processEvents();
  ASSERT_TRUE(GeneratieCategorien.isNull());
  const TData3D before = d;

  wizard_ = OpenCategoryWizard(area_.get());
  area_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(area_.get()));
  area_->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(wizard_->parentWidget()));
  // The rod's radius typed wider and generated, then its count typed 0 and
  // taken with Yes.
  wizard_->Edit2->setText("0.6");
  emit wizard_->Edit2->editingFinished();
  wizard_->BitBtn8Click();
  ASSERT_GT(CountOf(2), 5);
  SetRecordedAnswer(mrYes);
  wizard_->SpinEdit2->setFocus();
  wizard_->SpinEdit2->selectAll();
  QTest::keyClicks(wizard_->SpinEdit2, "0");
  QTest::keyClick(wizard_->SpinEdit2, Qt::Key_Return);
  ASSERT_EQ(d.NVolumesCilinder, 0);
  SetRecordedAnswer(mrNo);
  RecordedMessages().clear();
  GetParam().close(wizard_);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(GeneratieCategorien.isNull());
  EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages()[0].text;
  EXPECT_EQ(d.NVolumesCilinder, 1);
  EXPECT_EQ(d.CilinderVorm.Straal, before.CilinderVorm.Straal);
  EXPECT_EQ(d.CilinderCategorie, before.CilinderCategorie);
  EXPECT_EQ(d.CategorieNummer, before.CategorieNummer);
  EXPECT_EQ(CountOf(2), 5);
}

INSTANTIATE_TEST_SUITE_P(Roads, CategoryWizardGiveBackTest, ::testing::ValuesIn(kWizardCloseRoads),
                         [](const ::testing::TestParamInfo<WizardCloseRoad>& info) { return std::string(info.param.name); });

// The wizard follows a language switched while it is open, as every other
// window does.
TEST_F(CategoryWizardTest, ALanguageSwitchedWhileOpenRenewsEveryCaption) {
  wizard_->SpinEdit1->setValue(1);
  SetLanguage(true);
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(area_.get(), &change);
  EXPECT_EQ(wizard_->windowTitle().toStdString(), TextIn(816, true));
  EXPECT_EQ(wizard_->BitBtn2->text().toStdString(), TextIn(290, true));
  EXPECT_EQ(wizard_->BitBtn12->text().toStdString(), TextIn(838, true));
  EXPECT_EQ(wizard_->BitBtn7->text().toStdString(), TextIn(826, true));
  EXPECT_EQ(wizard_->RadioGroup1[0]->text().toStdString(), "X-" + TextIn(821, true));
  EXPECT_EQ(wizard_->StringGrid1->horizontalHeaderItem(0)->text().toStdString(), "X-" + TextIn(813, true) + " [m]");
  EXPECT_EQ(wizard_->StringGrid1->verticalHeaderItem(7)->text().toStdString(), TextIn(812, true) + " 8");
  EXPECT_EQ(wizard_->StringGrid3->horizontalHeaderItem(1)->text().toStdString(), TextIn(815, true) + " [m]");
  std::vector<std::string> labels, groups;
  for (QLabel* l : wizard_->findChildren<QLabel*>()) labels.push_back(l->text().toStdString());
  for (QGroupBox* g : wizard_->findChildren<QGroupBox*>()) groups.push_back(g->title().toStdString());
  for (int id : {920, 976, 822, 818, 823, 833, 817})
    EXPECT_NE(std::find(labels.begin(), labels.end(), TextIn(id, true)), labels.end()) << id;
  EXPECT_NE(std::find(groups.begin(), groups.end(), "(IV)  " + TextIn(831, true)), groups.end());
  EXPECT_NE(std::find(groups.begin(), groups.end(), TextIn(820, true)), groups.end());
  // The volume's tab and its corner values stay as they were.
  EXPECT_EQ(wizard_->TabControl1->count(), 1);
  SetLanguage(false);
}

// Opened in one language and switched to the other, the series panel's
// help under its node field reads the text table in the language shown.
class CategoryWizardLanguageTest : public CategoryWizardTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CategoryWizardLanguageTest, TheNodeFieldsHelpIsInTheLanguageShown) {
  const bool openedDutch = GetParam();
  SetLanguage(openedDutch);
  if (GeneratieCategorien) delete GeneratieCategorien.data();
  wizard_ = OpenCategoryWizard(area_.get());
  ASSERT_TRUE(wizard_);
  auto labels = [this] {
    std::vector<std::string> out;
    for (QLabel* l : wizard_->findChildren<QLabel*>()) out.push_back(l->text().toStdString());
    return out;
  };
  for (const bool dutch : {openedDutch, !openedDutch}) {
    if (dutch != openedDutch) {
      SetLanguage(dutch);
      QEvent change(QEvent::LanguageChange);
      QApplication::sendEvent(area_.get(), &change);
    }
    const std::vector<std::string> shown = labels();
    for (int id : {kTxtNodeRange, kTxtNodeRangeExample}) {
      EXPECT_NE(std::find(shown.begin(), shown.end(), TextIn(id, dutch)), shown.end()) << id << " dutch " << dutch;
      EXPECT_EQ(std::find(shown.begin(), shown.end(), TextIn(id, !dutch)), shown.end()) << id << " dutch " << dutch;
    }
  }
  SetLanguage(false);
}

INSTANTIATE_TEST_SUITE_P(OpenedIn, CategoryWizardLanguageTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Dutch" : "English");
                         });

TEST_F(CategoryWizardTest, TablesAreStoredPerTabAndTheCopyButtons) {
  wizard_->SpinEdit1->setValue(2);
  const double corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int m = 0; m < 4; ++m) {
    Set(wizard_->StringGrid1, m, 0, corners[m][0]);
    Set(wizard_->StringGrid1, m, 1, corners[m][1]);
  }
  Set(wizard_->StringGrid1, 4, 2, 1.0);
  wizard_->BitBtn5Click();
  wizard_->BitBtn6Click();
  const TData3D& d = Model().Data3D;
  for (int m = 5; m <= 8; ++m) {
    EXPECT_EQ(d.PrismaVorm[0][m].x, corners[m - 5][0]);
    EXPECT_EQ(d.PrismaVorm[0][m].y, corners[m - 5][1]);
    EXPECT_EQ(d.PrismaVorm[0][m].z, 1.0);
  }
  wizard_->ComboBox1->setCurrentText("3");
  wizard_->TabControl1->setCurrentIndex(1);
  EXPECT_EQ(d.PrismaVormCategorie[0], 3);
  EXPECT_EQ(TextToNumber(wizard_->StringGrid1->item(6, 0)->text().toStdString()), 0.0);
  wizard_->TabControl1->setCurrentIndex(0);
  EXPECT_EQ(TextToNumber(wizard_->StringGrid1->item(6, 0)->text().toStdString()), 1.0);
  EXPECT_EQ(wizard_->ComboBox1->currentText().toStdString(), "3");
}

TEST_F(CategoryWizardTest, ABlockWithACylinderInsideAsAUserGeneratesIt) {
  // 8-point volume: the unit cube, category 2.
  wizard_->SpinEdit1->setValue(1);
  const double cube[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  for (int m = 0; m < 8; ++m)
    for (int c = 0; c < 3; ++c) Set(wizard_->StringGrid1, m, c, cube[m][c]);
  wizard_->ComboBox1->setCurrentText("2");
  // A cylinder along z through the cube's middle, category 3.
  wizard_->SpinEdit2->setValue(1);
  const double axis[2][3] = {{0.5, 0.5, 0}, {0.5, 0.5, 1}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) Set(wizard_->StringGrid2, r, c, axis[r][c]);
  wizard_->Edit2->setText("0.1");
  emit wizard_->Edit2->editingFinished();
  wizard_->ComboBox3->setCurrentText("3");
  wizard_->BitBtn12->click();
  EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages().back().text;
  EXPECT_EQ(CountOf(3), 3);        // (0.5, 0.5, z), z = 0, 0.5, 1
  EXPECT_EQ(CountOf(2), 27 - 3);   // the cube around it
  EXPECT_EQ(CountOf(1), 125 - 27);

  // Erase asks first.
  SetRecordedAnswer(mrNo);
  wizard_->BitBtn11->click();
  EXPECT_EQ(CountOf(3), 3);
  SetRecordedAnswer(mrYes);
  wizard_->BitBtn11->click();
  EXPECT_EQ(CountOf(1), 125);
  SetRecordedAnswer(mrNo);

  // A cylinder of radius 0 is refused with its message.
  wizard_->Edit2->setText("0");
  emit wizard_->Edit2->editingFinished();
  RecordedMessages().clear();
  wizard_->BitBtn8Click();
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Straal van cylinder nr. 1 moet groter dan nul zijn");
  EXPECT_EQ(CountOf(1), 125);
}

TEST_F(CategoryWizardTest, CoordinateHeadingsAreWholeInBothLanguages) {
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    if (GeneratieCategorien) delete GeneratieCategorien.data();
    wizard_ = OpenCategoryWizard(area_.get());
    QApplication::processEvents();
    for (QTableWidget* t : {wizard_->StringGrid1, wizard_->StringGrid2}) {
      const QFontMetrics fm(t->horizontalHeader()->font());
      for (int c = 0; c < t->columnCount(); ++c) {
        const QString text = t->horizontalHeaderItem(c)->text();
        EXPECT_GE(t->horizontalHeader()->sectionSize(c), fm.horizontalAdvance(text)) << dutch << " " << text.toStdString();
      }
    }
  }
  SetLanguage(false);
}

// The mesh's bounds at the top read as one kind of number: each lower bound
// in the separator and notation of the upper one beside it, in every number
// format with either separator chosen.
struct BoundsCase {
  int outputFormat;  // 0 exponent, 1 fixed, 2 general
  int separatorChoice;  // 1 point, 2 comma
};
std::string BoundsCaseName(const BoundsCase& c) {
  const std::string format = c.outputFormat == 0 ? "Exponent" : c.outputFormat == 1 ? "Fixed" : "General";
  return format + (c.separatorChoice == 2 ? "Comma" : "Point");
}
void PrintTo(const BoundsCase& c, std::ostream* os) { *os << BoundsCaseName(c); }
class CategoryWizardBounds : public CategoryWizardTest, public ::testing::WithParamInterface<BoundsCase> {};

TEST_P(CategoryWizardBounds, LowerBoundsReadAsTheUpperOnes) {
  NumberFormatSettings().OutputFormat = GetParam().outputFormat;
  NumberFormatSettings().DecimalSeparatorChoice = GetParam().separatorChoice;
  ApplyNumberFormatSettings();
  delete GeneratieCategorien.data();
  wizard_ = OpenCategoryWizard(area_.get());
  ASSERT_TRUE(wizard_);
  const char chosen = GetParam().separatorChoice == 2 ? ',' : '.';
  const char other = chosen == ',' ? '.' : ',';
  const std::pair<QLabel*, QLabel*> pairs[] = {
      {wizard_->Label20, wizard_->Label17}, {wizard_->Label21, wizard_->Label18}, {wizard_->Label22, wizard_->Label19}};
  for (const auto& [lower, upper] : pairs) {
    ASSERT_TRUE(lower);
    const std::string low = lower->text().toStdString(), up = upper->text().toStdString();
    const std::string number = low.substr(low.find('=') + 1, low.find('[') - low.find('=') - 1);
    EXPECT_EQ(number.find(other), std::string::npos) << low << " beside " << up;
    EXPECT_EQ(number.find('E') != std::string::npos, up.find('E') != std::string::npos) << low << " beside " << up;
    EXPECT_EQ(TextToNumber(number), 0.0) << low;
  }
  ResetNumberText();
}

INSTANTIATE_TEST_SUITE_P(Formats, CategoryWizardBounds,
                         ::testing::Values(BoundsCase{0, 1}, BoundsCase{0, 2}, BoundsCase{1, 1}, BoundsCase{1, 2},
                                           BoundsCase{2, 1}, BoundsCase{2, 2}),
                         [](const ::testing::TestParamInfo<BoundsCase>& info) { return BoundsCaseName(info.param); });

// On a screen 1080 or 1000 pixels high, at 100 and 125 %, in both
// languages, the wizard shows every control whole and within reach: all
// eight points of its table can be typed.
class CategoryWizardLayout : public CategoryWizardTest, public ::testing::WithParamInterface<test::ScreenFormat> {};

TEST_P(CategoryWizardLayout, EveryControlIsWholeAndWithinReach) {
  const test::ScreenFormat& format = GetParam();
  test::ScreenFormatScope scope(format);
  SetLanguage(format.dutch);
  if (GeneratieCategorien) delete GeneratieCategorien.data();
  area_->resize(format.WorkspaceWidth(), format.WorkspaceHeight());
  QApplication::processEvents();
  Model().Data3D.NVolumes8Point = 1;
  Model().Data3D.PrismaVorm.resize(1);
  Model().Data3D.PrismaVormCategorie.resize(1, 1);
  TGeneratieCategorien* w = OpenCategoryWizard(area_.get());
  QApplication::processEvents();
  EXPECT_EQ(test::LayoutFaults(w, area_.get()), std::vector<std::string>{});
  // Volumes made while the wizard is open bring their tabs without making
  // it scroll.
  w->SpinEdit2->setValue(25);
  w->SpinEdit3->setValue(3);
  QApplication::processEvents();
  EXPECT_EQ(test::LayoutFaults(w, area_.get()), std::vector<std::string>{}) << "with volumes";
  QTableWidget* t = w->StringGrid1;
  EXPECT_EQ(t->verticalScrollBar()->maximum(), 0);
  EXPECT_LE(t->rowViewportPosition(7) + t->rowHeight(7), t->viewport()->height());
  // Switched to the other language while it is open, it still shows
  // everything whole.
  SetLanguage(!format.dutch);
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(w, &change);
  QApplication::processEvents();
  EXPECT_EQ(test::LayoutFaults(w, area_.get()), std::vector<std::string>{}) << "after the language switch";
  SetLanguage(false);
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, CategoryWizardLayout, ::testing::ValuesIn(test::kScreenFormats),
                         [](const ::testing::TestParamInfo<test::ScreenFormat>& info) { return std::string(info.param.name); });

// Filled in with a volume of eight points and a cylinder, and its step
// taken, the wizard shows every control whole and within reach, in both
// languages.
TEST_F(CategoryWizardTest, FilledInItShowsWholeInBothLanguages) {
  for (bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    SetLanguage(dutch);
    delete GeneratieCategorien.data();
    wizard_ = OpenCategoryWizard(area_.get());
    wizard_->SpinEdit1->setValue(1);
    const double cube[8][3] = {{0.5, 0.5, 0}, {1.5, 0.5, 0}, {1.5, 1.5, 0}, {0.5, 1.5, 0},
                               {0.5, 0.5, 2}, {1.5, 0.5, 2}, {1.5, 1.5, 2}, {0.5, 1.5, 2}};
    for (int m = 0; m < 8; ++m)
      for (int c = 0; c < 3; ++c) Set(wizard_->StringGrid1, m, c, cube[m][c]);
    wizard_->ComboBox1->setCurrentText("2");
    wizard_->SpinEdit2->setValue(1);
    const double axis[2][3] = {{1, 1, 0}, {1, 1, 2}};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) Set(wizard_->StringGrid2, r, c, axis[r][c]);
    wizard_->Edit2->setText(QString::fromStdString(FormatNumber(0.25, 8, 8, 4)));
    emit wizard_->Edit2->editingFinished();
    wizard_->ComboBox3->setCurrentText("3");
    wizard_->BitBtn12->click();
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutFaults(wizard_, area_.get()), std::vector<std::string>{});
  }
  SetLanguage(false);
}

// The wizard's numbers are read as every form reads them: with the point or
// the comma chosen, either separator is the decimal separator, and a cell or
// the radius typed with text that reads as no number ("0,30 m" is no 0) or
// may group thousands is refused with the forms' message, the value kept and
// shown again, through OK too. The numbers not edited keep every digit.
enum class WizardNumber { EightPointCell, CylinderEnd, LayerCell, Radius };

struct WizardCase {
  WizardNumber where;
  SeparatorCase typed;
};

std::string WizardCaseName(const WizardCase& c) {
  static const char* names[] = {"EightPointCell", "CylinderEnd", "LayerCell", "Radius"};
  return std::string(names[static_cast<int>(c.where)]) + "_" + SeparatorCaseName(c.typed);
}

class WizardNumberTyped : public CategoryWizardTest, public ::testing::WithParamInterface<WizardCase> {
 protected:
  void SetUp() override {
    CategoryWizardTest::SetUp();
    ChooseSeparator(GetParam().typed.separator);
    for (QSpinBox* count : {wizard_->SpinEdit1, wizard_->SpinEdit2, wizard_->SpinEdit3}) count->setValue(1);
    TData3D& d = Model().Data3D;
    d.PrismaVorm[0][1] = {0.7, kOther, 0};
    d.CilinderVorm.Coordinaten[0][1] = {0.7, kOther, 0};
    d.CilinderVorm.Straal[0] = 0.7;
    d.LagenVorm.LaagsteWaarde[0] = kOther;
    d.LagenVorm.HoogsteWaarde[0] = 0.7;
    wizard_->ShowEightPoint();
    wizard_->ShowCylinder();
    wizard_->ShowLayer();
  }
  // The value typed at and one beside it, not edited.
  static double& Typed(WizardNumber where) {
    TData3D& d = Model().Data3D;
    switch (where) {
      case WizardNumber::EightPointCell: return d.PrismaVorm[0][1].x;
      case WizardNumber::CylinderEnd: return d.CilinderVorm.Coordinaten[0][1].x;
      case WizardNumber::LayerCell: return d.LagenVorm.HoogsteWaarde[0];
      case WizardNumber::Radius: return d.CilinderVorm.Straal[0];
    }
    return d.CilinderVorm.Straal[0];
  }
  static double& Beside(WizardNumber where) {
    TData3D& d = Model().Data3D;
    switch (where) {
      case WizardNumber::EightPointCell: return d.PrismaVorm[0][1].y;
      case WizardNumber::LayerCell: return d.LagenVorm.LaagsteWaarde[0];
      default: return d.CilinderVorm.Coordinaten[0][1].y;
    }
  }
  QString Shown(WizardNumber where) const {
    switch (where) {
      case WizardNumber::EightPointCell: return wizard_->StringGrid1->item(0, 0)->text();
      case WizardNumber::CylinderEnd: return wizard_->StringGrid2->item(1, 0)->text();
      case WizardNumber::LayerCell: return wizard_->StringGrid3->item(0, 1)->text();
      case WizardNumber::Radius: return wizard_->Edit2->text();
    }
    return {};
  }
  void Type(WizardNumber where, const char* text) {
    if (where == WizardNumber::Radius) {
      wizard_->Edit2->selectAll();
      QTest::keyClicks(wizard_->Edit2, text);
      emit wizard_->Edit2->editingFinished();
      return;
    }
    // What a cell's editor hands the table when its edit ends.
    QTableWidget* t = where == WizardNumber::EightPointCell ? wizard_->StringGrid1
                      : where == WizardNumber::CylinderEnd  ? wizard_->StringGrid2
                                                            : wizard_->StringGrid3;
    const int row = where == WizardNumber::CylinderEnd ? 1 : 0, column = where == WizardNumber::LayerCell ? 1 : 0;
    t->item(row, column)->setText(QString::fromUtf8(text));
  }
  static constexpr double kOther = 0.123456789;  // shown 0.1235
};

TEST_P(WizardNumberTyped, IsTakenAsTypedOrRefusedAndKept) {
  const WizardCase& c = GetParam();
  RecordedMessages().clear();
  Type(c.where, c.typed.typed);
  QApplication::processEvents();  // a cell's refusal is said after its edit
  std::vector<std::string> messages;
  for (const RecordedMessage& m : RecordedMessages()) messages.push_back(m.text);
  if (c.typed.taken) {
    EXPECT_TRUE(messages.empty());
    EXPECT_DOUBLE_EQ(Typed(c.where), *c.typed.taken);
  } else {
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(IsRefusalOf(messages[0], c.typed.typed)) << messages[0];
    EXPECT_EQ(Typed(c.where), 0.7);
    EXPECT_EQ(Shown(c.where), QString::fromStdString(FormatNumber(0.7, 8, 8, 4)).trimmed());
  }
  EXPECT_EQ(Beside(c.where), kOther);
  wizard_->BitBtn1Click();  // OK reads every table and the radius again
  wizard_ = nullptr;
  EXPECT_DOUBLE_EQ(Typed(c.where), c.typed.taken.value_or(0.7));
  EXPECT_EQ(Beside(c.where), kOther);
}

std::vector<WizardCase> WizardCases() {
  std::vector<WizardCase> cases;
  for (WizardNumber where :
       {WizardNumber::EightPointCell, WizardNumber::CylinderEnd, WizardNumber::LayerCell, WizardNumber::Radius})
    for (const SeparatorCase& typed : SeparatorCases(false)) cases.push_back({where, typed});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Typed, WizardNumberTyped, ::testing::ValuesIn(WizardCases()),
                         [](const ::testing::TestParamInfo<WizardCase>& info) { return WizardCaseName(info.param); });

}  // namespace
}  // namespace kalorvisto
