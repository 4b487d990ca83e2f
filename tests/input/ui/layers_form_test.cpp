// The layers form driven headless: field checks, OK checks, Cancel, layer
// copy, material files through the grids, the Eurocode fill and the
// problem-description dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <functional>

#include "graphs/ui/graph_window.h"
#include "input/bounds_test_support.h"
#include "input/layers_logic.h"
#include "input/ui/eurocode_dialog.h"
#include "input/ui/layers_form.h"
#include "input/ui/layers_table_grid.h"
#include "input/ui/page_tab_click.h"
#include "input/ui/problem_description_dialog.h"
#include "input/ui/type_count.h"
#include "model3d/ui/layout_check.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/text_table.h"
#include "input/ui/delete_unasked.h"

namespace kalorvisto {
namespace {

std::string S(const QString& q) { return q.toStdString(); }
QString Q(const std::string& s) { return QString::fromStdString(s); }

class LayersFormTest : public InputTestBase {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    SetMessageBoxPresenter({});
    area_ = new QMdiArea;
    area_->resize(1500, 950);
    area_->show();
    form_ = OpenLayersForm(area_);
    form_->SubWindow()->resize(1400, 900);
  }
  void TearDown() override {
    DeleteUnasked(Form4);
    if (VolgensEurocode) delete VolgensEurocode.data();
    delete area_;
    QApplication::processEvents();
  }
  std::vector<std::string> Messages() const {
    QApplication::processEvents();  // a count field says its refusal afterwards
    std::vector<std::string> out;
    for (const auto& r : RecordedMessages()) out.push_back(r.text);
    return out;
  }
  // Types into a field and leaves it.
  static void Type(QLineEdit* edit, const std::string& text, void (TForm4::*exit)()) {
    edit->setText(Q(text));
    (Form4->*exit)();
  }
  void SetLayerCount(int n) {
    // A lowered count is asked first; these tests agree.
    SetRecordedAnswer(mrYes);
    form_->SpinEdit1->setValue(n);
    SetRecordedAnswer(mrNo);
    ASSERT_EQ(Model().LayerCount, n);
  }
  // A point count taken as Enter after typing it takes it.
  static void SetPoints(LayerTableGrid* g, int n) { g->CountField()->setValue(n); }
  static void TypeCount(QSpinBox* spin, const QString& text) { test::TypeCount(spin, text); }
  static void SetCell(LayerTableGrid* g, int row, int col, const std::string& text) {
    g->Grid()->item(row - 1, col)->setText(Q(text));
  }
  static std::string Cell(LayerTableGrid* g, int row, int col) {
    auto* item = g->Grid()->item(row - 1, col);
    return item ? S(item->text()) : std::string();
  }

  QMdiArea* area_ = nullptr;
  TForm4* form_ = nullptr;
};

TEST_F(LayersFormTest, NewProblemShowsLayerOneCompletelyAndOkCloses) {
  EXPECT_EQ(S(form_->windowTitle()), Txt(258));
  EXPECT_EQ(S(form_->MaskEdit3->text()), FormatNumber(2400, 8, 8, 3));
  EXPECT_EQ(S(form_->MaskEdit4->text()), FormatNumber(0.1, 8, 8, 4));
  EXPECT_EQ(S(form_->MaskEdit1->text()), FormatNumber(0.7, 8, 8, 3));
  EXPECT_EQ(form_->TabControl1->count(), 1);
  EXPECT_EQ(form_->HyperGrid1->Grid()->rowCount(), 1);
  EXPECT_EQ(Cell(form_->HyperGrid1, 1, 2), FormatNumber(0.2, 8, 8, 3));
  EXPECT_FALSE(form_->HyperGrid1->PictureButton()->isEnabled());
  EXPECT_FALSE(form_->CheckBox2->isVisibleTo(form_));
  form_->BitBtn1Click();
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_TRUE(Model().ProblemModified);
  QApplication::processEvents();
  EXPECT_TRUE(Form4.isNull());
}

TEST_F(LayersFormTest, TextThatIsNoNumberIsRefusedAndTheKeptValueShown) {
  ProblemModel& m = Model();
  const double thickness = m.LayerThickness[1], density = m.LayerDensity[1];
  const double start = m.LayerStartTemperature[1], emission = m.SurfaceEmissivityLeft;
  struct Case {
    QLineEdit* edit;
    void (TForm4::*exit)();
    const char* typed;
    std::string message;
    std::string shown;  // the model's value, as the field shows it
  };
  const Case cases[] = {
      {form_->MaskEdit4, &TForm4::MaskEdit4Exit, "2x0", Txt(310), FormatNumber(thickness, 8, 8, 4)},
      // Text that is no number says so, not that the density must be above 0.
      {form_->MaskEdit3, &TForm4::MaskEdit3Exit, "2 400", Txt(9504), FormatNumber(density, 8, 8, 3)},
      {form_->MaskEdit3, &TForm4::MaskEdit3Exit, "", Txt(9504), FormatNumber(density, 8, 8, 3)},
      {form_->MaskEdit5, &TForm4::MaskEdit5Exit, "-300", Txt(5200), FormatNumber(start, 8, 8, 1)},
      {form_->MaskEdit5, &TForm4::MaskEdit5Exit, "2x0", Txt(9504), FormatNumber(start, 8, 8, 1)},
      {form_->MaskEdit1, &TForm4::MaskEdit1Exit, "0.7.1", Txt(kTxtEmissionNotPositive), FormatNumber(emission, 8, 8, 3)},
      {form_->Edit1, &TForm4::Edit1Exit, "-", Txt(9504), FormatNumber(m.ReferencePoint, 8, 8, 3)},
  };
  for (const Case& c : cases) {
    RecordedMessages().clear();
    Type(c.edit, c.typed, c.exit);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(S(c.edit->text()), c.shown) << c.typed;
  }
  EXPECT_EQ(m.LayerThickness[1], thickness);
  EXPECT_EQ(m.LayerDensity[1], density);
  EXPECT_EQ(m.LayerStartTemperature[1], start);
  EXPECT_EQ(m.SurfaceEmissivityLeft, emission);
  // A start temperature of 0 is a number and is taken.
  RecordedMessages().clear();
  Type(form_->MaskEdit5, "0", &TForm4::MaskEdit5Exit);
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(m.LayerStartTemperature[1], 0);
}

TEST_F(LayersFormTest, ForceThatIsNoNumberKeepsTheFormOpenAtOk) {
  ProblemModel& m = Model();
  m.ExternalNormalForce = 12;
  form_->CheckBox5->setChecked(true);
  m.StressAnalysis = true;
  form_->TabbedNotebook1->setCurrentIndex(1);
  form_->Edit2->setText("1O0");  // a letter O
  form_->BitBtn1Click();
  EXPECT_FALSE(Form4.isNull());
  EXPECT_EQ(m.ExternalNormalForce, 12);
  EXPECT_EQ(S(form_->Edit2->text()), FormatNumber(12, 8, 8, 3));
  const std::vector<std::string> shown = Messages();
  EXPECT_EQ(std::count(shown.begin(), shown.end(), Txt(9504)), 1);
}

TEST_F(LayersFormTest, FieldChecksRefuseAndKeepTheModelsValue) {
  Type(form_->MaskEdit4, "0", &TForm4::MaskEdit4Exit);
  Type(form_->MaskEdit3, "-5", &TForm4::MaskEdit3Exit);
  Type(form_->MaskEdit1, "1.5", &TForm4::MaskEdit1Exit);
  Type(form_->MaskEdit1, "-0.2", &TForm4::MaskEdit1Exit);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(310), Txt(309), Txt(249), Txt(kTxtEmissionNotPositive)}));
  EXPECT_EQ(Model().LayerThickness[1], 0.1);
  EXPECT_EQ(Model().LayerDensity[1], 2400);
  EXPECT_EQ(Model().SurfaceEmissivityLeft, 0.7);
  // A refused field shows the value the model keeps, not the refused text.
  EXPECT_EQ(S(form_->MaskEdit4->text()), FormatNumber(0.1, 8, 8, 4));
  EXPECT_EQ(S(form_->MaskEdit3->text()), FormatNumber(2400, 8, 8, 3));
  EXPECT_EQ(S(form_->MaskEdit1->text()), FormatNumber(0.7, 8, 8, 3));
  Type(form_->MaskEdit4, "0.25", &TForm4::MaskEdit4Exit);
  EXPECT_EQ(Model().LayerThickness[1], 0.25);
  EXPECT_EQ(S(form_->Label20->text()), FormatNumber(0.25, 9, 9, 4));

  // Point counts: 2 taken, the picture button follows.
  SetPoints(form_->HyperGrid1, 2);
  EXPECT_EQ(form_->HyperGrid1->Grid()->rowCount(), 2);
  EXPECT_TRUE(form_->HyperGrid1->PictureButton()->isEnabled());
  // A cell typed with a letter in it is refused, not stripped to 12.5: it
  // keeps its point.
  RecordedMessages().clear();
  SetCell(form_->HyperGrid1, 2, 2, "1a2.5");
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
  EXPECT_EQ(Cell(form_->HyperGrid1, 2, 2), FormatNumber(0.2, 8, 8, 3));
  EXPECT_EQ(Model().ConductivityTable.Point(1, 2).V, 0.2);
  SetCell(form_->HyperGrid1, 2, 2, "12.5");
  EXPECT_EQ(Model().ConductivityTable.Point(1, 2).V, 12.5);
}

TEST_F(LayersFormTest, LayerTabsCavityBoxAndPageLock) {
  SetLayerCount(3);
  form_->ChooseLayer(2);
  EXPECT_EQ(form_->TabControl1->currentIndex() + 1, 2);
  EXPECT_EQ(Model().GraphLayer, 2);
  EXPECT_TRUE(form_->CheckBox2->isVisibleTo(form_));
  form_->CheckBox2->setChecked(true);
  form_->CheckBox2Click();
  EXPECT_TRUE(Model().LayerCavity[2]);
  EXPECT_FALSE(form_->CheckBox1->isEnabled());
  EXPECT_FALSE(form_->HyperGrid1->Grid()->isEnabled());  // radiation only
  EXPECT_FALSE(form_->MaskEdit3->isEnabled());
  // Page 2 is locked while a layer is a cavity.
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  EXPECT_EQ(form_->CurrentPage(), 0);
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(734)});
  // Moving to layer 3 leaves the cavity's own tables as they were, though
  // its grids showed them empty, and shows the normal layer enabled.
  form_->ChooseLayer(3);
  EXPECT_EQ(Model().ConductivityTable.Count[2], 1);
  EXPECT_EQ(Model().ConductivityTable.Point(2, 1).V, 0.2);
  EXPECT_EQ(Model().HeatCapacityTable.Point(2, 1).V, 1000);
  EXPECT_TRUE(form_->HyperGrid1->Grid()->isEnabled());
  EXPECT_FALSE(form_->CheckBox2->isVisibleTo(form_));
  // Unticking the cavity takes the tables back from the copy.
  form_->ChooseLayer(2);
  form_->CheckBox2->setChecked(false);
  form_->CheckBox2Click();
  EXPECT_FALSE(Model().LayerCavity[2]);
  EXPECT_EQ(Model().ConductivityTable.Point(2, 1).V, 0.2);
  EXPECT_EQ(Cell(form_->HyperGrid1, 1, 2), FormatNumber(0.2, 8, 8, 3));
}

// Ticking the cavity box of a layer whose tables hold several points shows
// both tables as one empty, disabled row and asks nothing, whatever a
// question would be answered: the layer keeps its points, and unticking
// shows them again.
class LayersFormCavityCountTest : public LayersFormTest, public ::testing::WithParamInterface<int> {};

TEST_P(LayersFormCavityCountTest, TickingACavityAsksNothingAboutItsTables) {
  SetLayerCount(3);
  ProblemModel& m = Model();
  for (LayerTable* t : {&m.ConductivityTable, &m.HeatCapacityTable}) {
    t->Count[2] = 4;
    for (int p = 1; p <= 4; ++p) t->Point(2, p) = {100.0 * p, 1.5 * p};
  }
  form_->FormActivate();
  form_->ChooseLayer(2);
  ASSERT_EQ(form_->HyperGrid1->Grid()->rowCount(), 4);
  RecordedMessages().clear();
  SetRecordedAnswer(GetParam());
  form_->CheckBox2->setChecked(true);
  form_->CheckBox2Click();
  SetRecordedAnswer(mrNo);
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  ASSERT_TRUE(m.LayerCavity[2]);
  for (LayerTableGrid* g : {form_->HyperGrid1, form_->HyperGrid2}) {
    EXPECT_EQ(TableOf(g->Kind()).Count[2], 4);
    EXPECT_EQ(TableOf(g->Kind()).Point(2, 4).V, 6.0);
    EXPECT_EQ(g->CountField()->value(), 1);
    EXPECT_TRUE(Cell(g, 1, 2).empty());
    EXPECT_EQ(g->Grid()->rowCount(), 1);
    EXPECT_FALSE(g->Grid()->isEnabled());
  }
  form_->CheckBox2->setChecked(false);
  form_->CheckBox2Click();
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  for (LayerTableGrid* g : {form_->HyperGrid1, form_->HyperGrid2}) {
    EXPECT_EQ(TableOf(g->Kind()).Count[2], 4);
    EXPECT_EQ(g->Grid()->rowCount(), 4);
    EXPECT_TRUE(g->Grid()->isEnabled());
    EXPECT_EQ(TextToNumber(Cell(g, 4, 2)), 6.0);
    EXPECT_FALSE(S(g->Grid()->horizontalHeaderItem(2)->text()).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, LayersFormCavityCountTest, ::testing::Values(mrYes, mrNo),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == mrYes ? "WouldAnswerYes" : "WouldAnswerNo");
                         });

// Unticking the cavity box gives back what the layer held just before the
// tick: the points typed and the data copied onto it since the form took its
// copy, not the copy's.
class LayersFormUntickTest : public LayersFormTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LayersFormUntickTest, UntickingACavityGivesBackWhatTheLayerHeldJustBeforeTheTick) {
  const bool copied = GetParam();
  SetLayerCount(3);
  form_->FormActivate();  // the form's copy: layer 2 as a new problem has it
  ProblemModel& m = Model();
  if (copied) {
    // Layer 1 gets three points and a density, and is copied onto layer 2.
    SetPoints(form_->HyperGrid1, 3);
    for (int r = 1; r <= 3; ++r) {
      SetCell(form_->HyperGrid1, r, 1, std::to_string(100 * r));
      SetCell(form_->HyperGrid1, r, 2, "1.7");
    }
    Type(form_->MaskEdit3, "2100", &TForm4::MaskEdit3Exit);
    form_->ChooseLayer(2);
    form_->MaskEdit6->setText("1");
    form_->Button2Click();
  } else {
    form_->ChooseLayer(2);
    SetPoints(form_->HyperGrid1, 3);
    for (int r = 1; r <= 3; ++r) {
      SetCell(form_->HyperGrid1, r, 1, std::to_string(100 * r));
      SetCell(form_->HyperGrid1, r, 2, "1.7");
    }
    Type(form_->MaskEdit3, "2100", &TForm4::MaskEdit3Exit);
  }
  ASSERT_EQ(m.ConductivityTable.Count[2], 3);
  form_->CheckBox2->setChecked(true);
  form_->CheckBox2Click();
  ASSERT_TRUE(m.LayerCavity[2]);
  form_->CheckBox2->setChecked(false);
  form_->CheckBox2Click();
  EXPECT_FALSE(m.LayerCavity[2]);
  EXPECT_EQ(m.ConductivityTable.Count[2], 3);
  EXPECT_EQ(m.ConductivityTable.Point(2, 3).T, 300);
  EXPECT_EQ(m.ConductivityTable.Point(2, 3).V, 1.7);
  EXPECT_EQ(m.LayerDensity[2], 2100);
  EXPECT_EQ(form_->HyperGrid1->Grid()->rowCount(), 3);
  EXPECT_EQ(TextToNumber(Cell(form_->HyperGrid1, 3, 2)), 1.7);
  EXPECT_EQ(S(form_->MaskEdit3->text()), FormatNumber(2100, 8, 8, 3));
  EXPECT_TRUE(Messages().empty()) << Messages().front();
}

INSTANTIATE_TEST_SUITE_P(Before, LayersFormUntickTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "CopiedOnto" : "TypedInto");
                         });

// A layer that was a cavity when the form opened gives back, unticked, the
// tables and density it held then: points typed into the cavity since are
// not what the layer held before it became one, whatever windows the user
// visited in between.
TEST_F(LayersFormTest, UntickingACavityOfTheOpeningGivesBackWhatTheLayerHeldThen) {
  form_->EmergencyClose = false;
  delete form_;
  ProblemModel& m = Model();
  m.LayerCount = 3;
  m.LayerCavity[2] = true;
  m.CavityProperties.RadiationOnly[2] = false;
  m.ConductivityTable.Count[2] = 2;
  m.ConductivityTable.Point(2, 1) = {20, 0.024};
  m.ConductivityTable.Point(2, 2) = {800, 0.06};
  m.LayerDensity[2] = 1.29;
  form_ = OpenLayersForm(area_);
  ASSERT_TRUE(form_);
  form_->FormActivate();
  form_->ChooseLayer(2);
  ASSERT_TRUE(form_->CheckBox2->isChecked());
  SetCell(form_->HyperGrid1, 1, 2, "0.5");
  ASSERT_EQ(m.ConductivityTable.Point(2, 1).V, 0.5);
  form_->FormActivate();  // back from another window
  form_->CheckBox2->setChecked(false);
  form_->CheckBox2Click();
  EXPECT_FALSE(m.LayerCavity[2]);
  EXPECT_EQ(m.ConductivityTable.Count[2], 2);
  EXPECT_EQ(m.ConductivityTable.Point(2, 1).V, 0.024);
  EXPECT_EQ(m.ConductivityTable.Point(2, 2).V, 0.06);
  EXPECT_EQ(m.LayerDensity[2], 1.29);
  EXPECT_EQ(TextToNumber(Cell(form_->HyperGrid1, 1, 2)), 0.024);
}

// After a cavity in the middle was shown, a surface layer shows its whole
// emission group again: label, field and unit of its side.
class LayersFormEmissionTest : public LayersFormTest, public ::testing::WithParamInterface<int> {};

TEST_P(LayersFormEmissionTest, SurfaceLayerAfterACavityShowsItsWholeEmissionGroup) {
  SetLayerCount(3);
  form_->ChooseLayer(2);
  form_->CheckBox2->setChecked(true);
  form_->CheckBox2Click();
  ASSERT_TRUE(Model().LayerCavity[2]);
  const int layer = GetParam();
  form_->ChooseLayer(layer);
  const bool right = layer == 3;
  const std::vector<QWidget*> fields = right ? std::vector<QWidget*>{form_->Label49, form_->Label13, form_->MaskEdit2,
                                                                     form_->Label14}
                                             : std::vector<QWidget*>{form_->Label22, form_->Label15, form_->MaskEdit1,
                                                                     form_->Label16};
  for (QWidget* w : fields) EXPECT_TRUE(w->isVisibleTo(form_)) << S(w->objectName());
  EXPECT_EQ(S((right ? form_->MaskEdit2 : form_->MaskEdit1)->text()),
            FormatNumber(right ? Model().SurfaceEmissivityRight : Model().SurfaceEmissivityLeft, 8, 8, 3));
}

INSTANTIATE_TEST_SUITE_P(Sides, LayersFormEmissionTest, ::testing::Values(1, 3),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return info.param == 1 ? std::string("LeftSurfaceLayer") : std::string("RightSurfaceLayer");
                         });

// Cancel gives back the input as the form opened on it: a return to the
// form in between (an activation) confirms nothing.
TEST_F(LayersFormTest, CancelGivesBackTheInputAsTheFormOpenedOnIt) {
  SetLayerCount(2);
  form_->BitBtn1Click();
  QApplication::processEvents();
  Model().ProblemModified = false;
  form_ = OpenLayersForm(nullptr);
  ASSERT_TRUE(form_);
  Type(form_->MaskEdit4, "0.3", &TForm4::MaskEdit4Exit);
  form_->FormActivate();  // as a return to the form
  EXPECT_TRUE(form_->HoldsUnconfirmedInput());
  form_->ChooseLayer(2);
  Type(form_->MaskEdit3, "1200", &TForm4::MaskEdit3Exit);
  Type(form_->MaskEdit5, "55", &TForm4::MaskEdit5Exit);
  form_->Memo1->setPlainText("new text");
  EXPECT_EQ(Model().LayerDescriptions[2].Lines[1], "new text");
  form_->BitBtn2Click();
  EXPECT_FALSE(Model().ProblemModified);
  EXPECT_EQ(Model().LayerCount, 2);
  EXPECT_EQ(Model().LayerThickness[1], 0.1);
  EXPECT_EQ(Model().LayerDensity[2], 2400);
  EXPECT_EQ(Model().LayerStartTemperature[2], 10);
  EXPECT_NE(Model().LayerDescriptions[2].Lines[1], "new text");
  EXPECT_TRUE(RecordedMessages().empty());
  QApplication::processEvents();
  EXPECT_TRUE(Form4.isNull());
}

// The shipped example opened and not touched: the form holds no input OK has
// not taken, on either page and after a change of layer, and OK changes no
// value of the problem, though the grids and fields show the values rounded
// (layer 1's conductivity 1.951408 shows as 1.95).
TEST_F(LayersFormTest, AnUntouchedExampleHoldsNothingAndOkChangesNoValue) {
  Form4->EmergencyClose = false;
  delete Form4.data();
  LoadProject1D(std::string(KALORVISTO_SOURCE_DIR) + "/resources/examples/Example.Kalorvisto");
  ASSERT_GE(Model().LayerCount, 2);
  ASSERT_EQ(Model().ConductivityTable.Point(1, 1).V, 1.951408);
  // Values with more digits than the form shows, in every kind of field.
  ProblemModel& m = Model();
  m.LayerThickness[1] = 0.0512345;
  m.LayerStartTemperature[2] = 12.345;
  m.SurfaceEmissivityLeft = 0.7125;
  m.ReferencePoint = 0.123456;
  m.ExternalNormalForce = -1234.567;
  m.ExternalMoment = 98.7654;
  const std::string file = Project1DText();
  const LayersFormInput input = LayersFormInput::Of(Model());
  form_ = OpenLayersForm(area_);
  ASSERT_TRUE(form_);
  EXPECT_FALSE(form_->HoldsUnconfirmedInput());
  form_->ChooseLayer(2);
  form_->ChooseLayer(1);
  EXPECT_FALSE(form_->HoldsUnconfirmedInput());
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  ASSERT_EQ(form_->CurrentPage(), 1);
  form_->Edit1->setFocus();  // a field entered and left as it stood
  form_->ChooseLayerPage2(2);
  EXPECT_FALSE(form_->HoldsUnconfirmedInput());
  test::ClickPageTab(form_->TabbedNotebook1, 0);
  form_->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_TRUE(Form4.isNull());
  EXPECT_TRUE(input.SameAs(Model()));
  EXPECT_EQ(Model().ConductivityTable.Point(1, 1).V, 1.951408);
  EXPECT_EQ(Model().ExternalNormalForce, -1234.567);
  EXPECT_EQ(Project1DText(), file);
}

// A form opened, walked over its layers and left without an edit, by OK or
// by Cancel, leaves the problem and the file it saves as they were: a layer
// description without lines keeps its count 0, and a cavity keeps the tables
// it holds, whether its grids show them (a conducting cavity) or show them
// empty (radiation only).
struct UntouchedCase {
  const char* name;
  std::function<void(ProblemModel&)> make;
  bool cancel;
};

void GiveTablesPoints(ProblemModel& m, int L, int n, double value) {
  for (LayerTable* t : {&m.ConductivityTable, &m.HeatCapacityTable}) {
    t->Count[L] = n;
    for (int p = 1; p <= n; ++p) t->Point(L, p) = {100.0 * p, value * p};
  }
}

void NoDescriptions(ProblemModel& m) {
  m.LayerCount = 2;
  for (int L = 1; L <= 2; ++L) m.LayerDescriptions[L] = {};
}

void RadiationOnlyCavity(ProblemModel& m) {
  m.LayerCount = 3;
  m.LayerCavity[2] = true;
  m.CavityProperties.RadiationOnly[2] = true;
  GiveTablesPoints(m, 2, 3, 1.5);
  m.LayerDensity[2] = 2100;
}

// A conducting cavity shown after a radiation-only one.
void BothCavityKinds(ProblemModel& m) {
  RadiationOnlyCavity(m);
  m.LayerCount = 5;
  m.LayerCavity[4] = true;
  m.CavityProperties.RadiationOnly[4] = false;
  GiveTablesPoints(m, 4, 2, 0.03);
  m.LayerDensity[4] = 1.2;
}

void PrintTo(const UntouchedCase& c, std::ostream* os) { *os << c.name; }

class LayersFormUntouchedTest : public LayersFormTest, public ::testing::WithParamInterface<UntouchedCase> {};

TEST_P(LayersFormUntouchedTest, LeavesTheProblemAndItsFileAsTheyWere) {
  Form4->EmergencyClose = false;
  delete Form4.data();
  GetParam().make(Model());
  const std::string file = Project1DText();
  const LayersFormInput input = LayersFormInput::Of(Model());
  form_ = OpenLayersForm(area_);
  ASSERT_TRUE(form_);
  for (int L = 1; L <= Model().LayerCount; ++L) form_->ChooseLayer(L);
  form_->ChooseLayer(1);
  EXPECT_FALSE(form_->HoldsUnconfirmedInput());
  if (GetParam().cancel) form_->BitBtn2Click();
  else form_->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_TRUE(Form4.isNull());
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_TRUE(input.SameAs(Model()));
  EXPECT_EQ(Project1DText(), file);
  // Read back, the file gives the same problem again.
  LoadProject1DFromText(file);
  EXPECT_TRUE(input.SameAs(Model()));
}

INSTANTIATE_TEST_SUITE_P(Problems, LayersFormUntouchedTest,
                         ::testing::Values(UntouchedCase{"NoDescriptionOk", NoDescriptions, false},
                                           UntouchedCase{"NoDescriptionCancel", NoDescriptions, true},
                                           UntouchedCase{"RadiationOnlyCavityOk", RadiationOnlyCavity, false},
                                           UntouchedCase{"RadiationOnlyCavityCancel", RadiationOnlyCavity, true},
                                           UntouchedCase{"BothCavityKindsOk", BothCavityKinds, false},
                                           UntouchedCase{"BothCavityKindsCancel", BothCavityKinds, true}),
                         [](const ::testing::TestParamInfo<UntouchedCase>& info) { return std::string(info.param.name); });

// A cell or field the user edits takes what was typed; the cells beside it
// keep their digits.
TEST_F(LayersFormTest, AnEditedCellTakesTheTypedNumberItsNeighboursKeepTheirs) {
  LayerTable& t = Model().ConductivityTable;
  t.Count[1] = 2;
  t.Point(1, 1) = {20.125, 1.951408};
  t.Point(1, 2) = {100, 1.7656};
  form_->FormActivate();
  SetCell(form_->HyperGrid1, 2, 2, "1.8");
  EXPECT_EQ(t.Point(1, 1).T, 20.125);
  EXPECT_EQ(t.Point(1, 1).V, 1.951408);
  EXPECT_EQ(t.Point(1, 2).T, 100);
  EXPECT_EQ(t.Point(1, 2).V, 1.8);
  // A cell typed over takes what was typed, also where that reads as the
  // rounding it showed.
  SetCell(form_->HyperGrid1, 1, 2, Cell(form_->HyperGrid1, 1, 2) + " ");
  EXPECT_EQ(t.Point(1, 1).V, 1.95);
}

// The normal force and moment typed on the load page stay as typed through a
// switch of pages, the copy on the page (also one refused with a message)
// and a return to the form, and OK takes them; until then the form holds
// input OK has not taken.
TEST_F(LayersFormTest, TypedForcesStayUntilOkTakesThem) {
  SetLayerCount(2);
  ProblemModel& m = Model();
  for (LayerTable* t : {&m.EModulusTable, &m.ExpansionTable, &m.StrengthTable})
    for (int L = 1; L <= 2; ++L) {
      t->Count[L] = 1;
      t->Point(L, 1) = {20, 30};
    }
  form_->FormActivate();
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  form_->CheckBox5->setChecked(true);
  form_->CheckBox5Click();
  form_->Edit2->setText("-150");
  form_->Edit3->setText("35,5");
  EXPECT_TRUE(form_->HoldsUnconfirmedInput());
  test::ClickPageTab(form_->TabbedNotebook1, 0);
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  form_->ChooseLayerPage2(2);
  form_->MaskEdit7->setText("1");
  form_->Button1Click();
  form_->MaskEdit7->setText("7");
  form_->Button1Click();
  EXPECT_EQ(Messages().back(), Txt(kTxtStressCopyWrongLayer));
  form_->FormActivate();  // a return to the form
  EXPECT_EQ(S(form_->Edit2->text()), "-150");
  EXPECT_EQ(S(form_->Edit3->text()), "35,5");
  EXPECT_EQ(m.ExternalNormalForce, 0);
  RecordedMessages().clear();
  form_->BitBtn1Click();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(m.ExternalNormalForce, -150);
  EXPECT_EQ(m.ExternalMoment, 35.5);
  QApplication::processEvents();
  EXPECT_TRUE(Form4.isNull());
}

TEST_F(LayersFormTest, LayerCopyAndItsRefusals) {
  SetLayerCount(3);
  Type(form_->MaskEdit4, "0.35", &TForm4::MaskEdit4Exit);
  form_->ChooseLayer(3);
  EXPECT_TRUE(form_->Bevel5->isVisibleTo(form_));
  form_->MaskEdit6->setText("1");
  form_->Button2Click();
  EXPECT_EQ(Model().LayerThickness[3], 0.35);
  EXPECT_EQ(S(form_->MaskEdit4->text()), FormatNumber(0.35, 8, 8, 4));
  form_->MaskEdit6->setText("7");
  form_->Button2Click();
  EXPECT_EQ(Messages().back(), Txt(241));
  // A cavity copied onto the last layer is refused.
  form_->ChooseLayer(2);
  form_->CheckBox2->setChecked(true);
  form_->CheckBox2Click();
  form_->ChooseLayer(3);
  form_->MaskEdit6->setText("2");
  form_->Button2Click();
  EXPECT_FALSE(Model().LayerCavity[3]);
  EXPECT_EQ(Messages().back(), Txt(kTxtCavityAtSurfaceLayer));
  EXPECT_TRUE(form_->CheckBox1->isEnabled());
}

TEST_F(LayersFormTest, OkChecksKeepTheFormOpenAndTheCloseBoxAsks) {
  SetLayerCount(2);
  SetCell(form_->HyperGrid1, 1, 2, "");
  form_->ChooseLayer(2);
  form_->BitBtn1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(1128) + "1" + Txt(1130)});
  EXPECT_EQ(form_->TabControl1->currentIndex() + 1, 1);
  QApplication::processEvents();
  ASSERT_FALSE(Form4.isNull());
  RecordedMessages().clear();
  SetRecordedAnswer(mrNo);
  form_->SubWindow()->close();
  QApplication::processEvents();
  ASSERT_FALSE(Form4.isNull());
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(689)});
  SetRecordedAnswer(mrYes);
  form_->SubWindow()->close();
  QApplication::processEvents();
  EXPECT_TRUE(Form4.isNull());
}

TEST_F(LayersFormTest, StressEvaluationNeedsPositiveTables) {
  SetLayerCount(2);
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  ASSERT_EQ(form_->CurrentPage(), 1);
  form_->CheckBox5->setChecked(true);
  form_->CheckBox5Click();
  form_->Edit2->setText("-150");
  form_->BitBtn1Click();
  // The new problem's tables hold zeros: refused, the forces taken anyway.
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(252) + "1" + Txt(kTxtEModulusNotPositive),
                                                  Txt(252) + "1" + Txt(kTxtExpansionNotPositive),
                                                  Txt(252) + "1" + Txt(kTxtStrengthNotPositive)}));
  EXPECT_EQ(Model().ExternalNormalForce, -150);
  for (int L = 1; L <= 2; ++L) {
    form_->ChooseLayerPage2(L);
    SetCell(form_->HyperGrid3, 1, 2, "30000");
    SetCell(form_->HyperGrid6, 1, 2, "1.2");
    SetCell(form_->StringGrid1, 1, 2, "30");
  }
  EXPECT_EQ(Model().EModulusTable.Point(2, 1).V, 30000);
  // Page 2 copy offers the layer before.
  EXPECT_EQ(S(form_->MaskEdit7->text()), "1");
  RecordedMessages().clear();
  form_->BitBtn1Click();
  EXPECT_TRUE(RecordedMessages().empty());
  QApplication::processEvents();
  EXPECT_TRUE(Form4.isNull());
}

TEST_F(LayersFormTest, Page2HeadingFollowsTheLayerAfterAnActivation) {
  SetLayerCount(3);
  Type(form_->MaskEdit4, "0.2", &TForm4::MaskEdit4Exit);
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  form_->ChooseLayerPage2(3);
  // Returning to the form (from the Eurocode dialog, say) activates it again.
  form_->FormActivate();
  EXPECT_EQ(form_->TabControl2->currentIndex(), 2);
  EXPECT_EQ(S(form_->Label25->text()), Txt(kTxtLayerNo) + "3");
  EXPECT_EQ(S(form_->Label31->text()), Txt(kTxtToLayer) + "3");
  EXPECT_EQ(S(form_->Label34->text()), FormatNumber(0.4, 8, 8, 4));
}

TEST_F(LayersFormTest, MaterialFilesThroughTheGrids) {
  QTemporaryDir dir;
  const std::string file = S(dir.filePath("concrete.TempData"));
  form_->Memo1->setPlainText("Concrete C30\nsecond line");
  form_->MaskEdit3->setText("2300");
  SetPoints(form_->HyperGrid1, 2);
  SetCell(form_->HyperGrid1, 1, 1, "20");
  SetCell(form_->HyperGrid1, 1, 2, "1.5");
  SetCell(form_->HyperGrid1, 2, 1, "600");
  SetCell(form_->HyperGrid1, 2, 2, "0.8");
  form_->SaveMaterialToFile(MaterialFileNameFor(S(dir.filePath("concrete.txt"))));
  ASSERT_TRUE(QFile::exists(Q(file)));

  // Another layer loads it: description, density, tables, caption, model.
  SetLayerCount(2);
  form_->ChooseLayer(2);
  form_->LoadMaterialFromFile(file);
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_EQ(S(form_->Memo1->toPlainText()), "Concrete C30\nsecond line");
  EXPECT_EQ(Model().LayerDescriptions[2].Count, 2);
  EXPECT_EQ(S(form_->MaskEdit3->text()), FormatNumber(2300, 8, 8, 3));
  EXPECT_EQ(form_->HyperGrid1->Grid()->rowCount(), 2);
  EXPECT_EQ(Cell(form_->HyperGrid1, 2, 2), FormatNumber(0.8, 7, 7, 3));
  EXPECT_EQ(Model().ConductivityTable.Count[2], 2);
  EXPECT_DOUBLE_EQ(Model().ConductivityTable.Point(2, 2).T, 600);
  EXPECT_NEAR(Model().ConductivityTable.Point(2, 2).V, 0.8, 1e-9);
  EXPECT_EQ(S(form_->windowTitle()), Txt(59) + file);
  EXPECT_EQ(ReadMaterialFolder(), S(dir.path()) + "/");

  // A file that breaks off leaves the form as it was and says so, naming
  // the line that holds no point.
  const std::string bad = S(dir.filePath("bad.TempData"));
  std::ofstream(bad) << "Kalorvisto material properties for a certain material\nother\nSpecific mass\n"
                        " 1.00000000000000E+0003\nTemperature   Heat conduction coefficients\n20\n";
  form_->LoadMaterialFromFile(bad);
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(kTxtMaterialFileUnreadable) +
                                                 "line 6 holds \"20\", where a point must stand: a temperature and a "
                                                 "value, separated by a blank.\n" +
                                                 bad});
  EXPECT_EQ(S(form_->Memo1->toPlainText()), "Concrete C30\nsecond line");
  EXPECT_EQ(S(form_->MaskEdit3->text()), FormatNumber(2300, 8, 8, 3));
  EXPECT_EQ(Model().ConductivityTable.Count[2], 2);
}

// A material file of two points replaces a table of six without a question
// about the points above 2: the user asked for the file's table.
TEST_F(LayersFormTest, MaterialFileWithFewerPointsAsksNothing) {
  QTemporaryDir dir;
  const std::string file = S(dir.filePath("board.TempData"));
  SetPoints(form_->HyperGrid1, 2);
  SetCell(form_->HyperGrid1, 2, 1, "600");
  SetCell(form_->HyperGrid1, 2, 2, "0.8");
  form_->SaveMaterialToFile(file);
  ASSERT_TRUE(QFile::exists(Q(file)));
  SetLayerCount(2);
  LayerTable& t = Model().ConductivityTable;
  t.Count[2] = 6;
  for (int p = 1; p <= 6; ++p) t.Point(2, p) = {100.0 * p, 2.0};
  form_->FormActivate();
  form_->ChooseLayer(2);
  RecordedMessages().clear();
  SetRecordedAnswer(mrNo);
  form_->LoadMaterialFromFile(file);
  EXPECT_TRUE(Messages().empty()) << Messages().front();
  EXPECT_EQ(t.Count[2], 2);
  EXPECT_EQ(form_->HyperGrid1->Grid()->rowCount(), 2);
  EXPECT_NEAR(t.Point(2, 2).V, 0.8, 1e-9);
}

TEST_F(LayersFormTest, EurocodeDialogFillsTheCurrentLayer) {
  SetLayerCount(2);
  form_->ChooseLayer(2);
  form_->HyperGrid2->EurocodeButton()->click();
  ASSERT_FALSE(VolgensEurocode.isNull());
  EXPECT_EQ(S(VolgensEurocode->LabelEffect1->text()), Txt(168));  // the specific heat's heading
  EXPECT_EQ(Model().GraphLayer, 2);
  EXPECT_TRUE(VolgensEurocode->Edit1->isVisibleTo(VolgensEurocode));
  EXPECT_FALSE(VolgensEurocode->ComboBox1->isVisibleTo(VolgensEurocode));
  // A moisture content that is no number fills nothing.
  const int points = Model().HeatCapacityTable.Count[2];
  VolgensEurocode->Edit1->setText("2x0");
  VolgensEurocode->BitBtn1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
  EXPECT_EQ(Model().HeatCapacityTable.Count[2], points);
  RecordedMessages().clear();
  VolgensEurocode->Edit1->setText("5");
  VolgensEurocode->BitBtn1Click();
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(668)});
  EXPECT_EQ(S(VolgensEurocode->Edit1->text()), FormatNumber(3, 8, 8, 1));
  EXPECT_EQ(Model().HeatCapacityTable.Count[2], 15);
  EXPECT_EQ(form_->HyperGrid2->Grid()->rowCount(), 15);
  EXPECT_EQ(TextToNumber(Cell(form_->HyperGrid2, 3, 2)), TextToNumber(FormatNumber(2020, 8, 8, 3)));
  EXPECT_EQ(S(form_->MaskEdit3->text()), FormatNumber(2400, 8, 8, 3));
  EXPECT_EQ(Model().LayerDescriptions[2].Count, 2);
  EXPECT_EQ(Model().LayerDescriptions[2].Lines[1], Txt(862));
  EXPECT_EQ(Model().LayerDescriptions[2].Lines[2], Txt(675));
  EXPECT_TRUE(form_->HyperGrid2->PictureButton()->isEnabled());

  // The E-modulus dialog asks fck and offers the compatibility switch.
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  form_->HyperGrid3->EurocodeButton()->click();
  ASSERT_EQ(S(VolgensEurocode->LabelEffect1->text()), Txt(169));  // the E-modulus's heading
  EXPECT_TRUE(VolgensEurocode->CheckBox1->isVisibleTo(VolgensEurocode));
  VolgensEurocode->Calcareous->setChecked(true);
  VolgensEurocode->ComboBox1->setCurrentText("30");
  SetRecordedAnswer(mrYes);  // the siliceous description goes after a question
  VolgensEurocode->BitBtn1Click();
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(Model().EModulusTable.Count[2], 12);
  EXPECT_EQ(Model().LayerDescriptions[2].Lines[2], Txt(676));
}

// The specific-heat fill comes with the concrete's density of 2400 kg/m3: a
// layer with another density typed is asked first, and No keeps it. The
// filled points reach the problem with every digit, not as the grid shows
// them.
TEST_F(LayersFormTest, EurocodeSpecificHeatAsksBeforeItReplacesATypedDensity) {
  SetLayerCount(2);
  form_->ChooseLayer(2);
  form_->HyperGrid2->EurocodeButton()->click();
  ASSERT_FALSE(VolgensEurocode.isNull());
  const std::string question = Txt(kTxtEurocodeDensityOfLayer) + "2" + Txt(kTxtEurocodeDensityIs) + "2.30E+3" +
                               Txt(kTxtEurocodeDensityReplace);
  for (const int answer : {mrNo, mrYes}) {
    form_->MaskEdit3->setText("2300");  // typed, not left
    RecordedMessages().clear();
    SetRecordedAnswer(answer);
    VolgensEurocode->BitBtn1Click();
    SetRecordedAnswer(mrNo);
    EXPECT_EQ(Messages(), std::vector<std::string>{question}) << answer;
    EXPECT_EQ(Model().HeatCapacityTable.Count[2], 15);
    const double density = answer == mrYes ? 2400 : 2300;
    EXPECT_EQ(Model().LayerDensity[2], density) << answer;
    EXPECT_EQ(TextToNumber(S(form_->MaskEdit3->text())), density) << answer;
  }
  // A layer of 2400 kg/m3 is not asked.
  RecordedMessages().clear();
  VolgensEurocode->BitBtn1Click();
  EXPECT_TRUE(Messages().empty());
  // The conductivity of EN 1992-1-2 at 20 °C, 1.951408, shows as 1.95.
  form_->HyperGrid1->EurocodeButton()->click();
  ASSERT_EQ(S(VolgensEurocode->LabelEffect1->text()), Txt(167));  // the conductivity's heading
  VolgensEurocode->BitBtn1Click();
  EXPECT_EQ(Model().ConductivityTable.Point(2, 1).V, 1.951408);
  EXPECT_EQ(Model().ConductivityTable.Point(2, 2).V, EurocodeConductivity(100, Aggregate::Siliceous));
}

// Every fill writes its two lines as the layer's description: the layer's
// own description is asked about first, as its density is. No keeps it and
// fills the table all the same; an empty description, or the fill's own
// lines, are not asked about.
TEST_F(LayersFormTest, EurocodeAsksBeforeItReplacesTheLayersOwnDescription) {
  form_->HyperGrid1->EurocodeButton()->click();
  ASSERT_FALSE(VolgensEurocode.isNull());
  RecordedMessages().clear();
  VolgensEurocode->BitBtn1Click();  // the description is empty
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(S(form_->Memo1->toPlainText()), Txt(862) + "\n" + Txt(675));
  VolgensEurocode->BitBtn1Click();  // it is the fill's own
  EXPECT_TRUE(Messages().empty());

  const std::string own = "Concrete cover on the fire side, C45/55";
  const std::string question = Txt(kTxtEurocodeDescriptionOfLayer) + "1" + Txt(kTxtEurocodeDescriptionIs) + own +
                               " / mesh 150 mm" + Txt(kTxtEurocodeDescribedAs) + Txt(862) + " / " + Txt(675) +
                               Txt(kTxtEurocodeReplaceDescription);
  for (const int answer : {mrNo, mrYes}) {
    form_->Memo1->setPlainText(Q(own + "\nmesh 150 mm\n"));
    Model().ConductivityTable.Count[1] = 1;
    RecordedMessages().clear();
    SetRecordedAnswer(answer);
    VolgensEurocode->BitBtn1Click();
    SetRecordedAnswer(mrNo);
    EXPECT_EQ(Messages(), std::vector<std::string>{question}) << answer;
    EXPECT_EQ(Model().ConductivityTable.Count[1], 13) << answer;
    const LaagBeschrijving& d = Model().LayerDescriptions[1];
    ASSERT_EQ(d.Count, 2) << answer;
    EXPECT_EQ(d.Lines[1], answer == mrYes ? Txt(862) : own) << answer;
    EXPECT_EQ(d.Lines[2], answer == mrYes ? Txt(675) : "mesh 150 mm") << answer;
  }
}

TEST(ProblemDescriptionDialogTest, OkStoresCancelKeepsCloseAsks) {
  ResetModel();
  SetLanguage(false);
  SetMessageBoxPresenter({});
  RecordedMessages().clear();
  QMdiArea area;
  area.show();
  Model().ProblemDescription = {"old"};
  TForm3* d = OpenProblemDescriptionDialog(&area);
  EXPECT_EQ(S(d->Memo1->toPlainText()), "old");
  EXPECT_EQ(S(d->windowTitle()), Txt(333));
  d->Memo1->setPlainText("one\ntwo\nthree");
  Model().ExampleLoaded = true;
  EXPECT_TRUE(d->HoldsUnconfirmedInput());
  d->BitBtn1Click();
  EXPECT_EQ(Model().ProblemDescription, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_FALSE(Model().ExampleLoaded);
  // The description is in the project file: a new one is a change of the
  // problem, which a New or an Open asks about.
  EXPECT_TRUE(Model().ProblemModified);
  QApplication::processEvents();
  EXPECT_TRUE(Form3.isNull());

  d = OpenProblemDescriptionDialog(&area);
  d->Memo1->setPlainText("changed");
  d->BitBtn2Click();
  EXPECT_EQ(Model().ProblemDescription.size(), 3u);
  QApplication::processEvents();

  d = OpenProblemDescriptionDialog(&area);
  SetRecordedAnswer(mrNo);
  qobject_cast<QMdiSubWindow*>(d->parentWidget())->close();
  QApplication::processEvents();
  ASSERT_FALSE(Form3.isNull());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(689));
  d->EmergencyClose = false;
  delete d;
}

// Both pages, with a layer of points, the first layer and a cavity, show
// every control whole and within reach; the layer tabs of page 2, filled
// while the page was hidden, show.
TEST_F(LayersFormTest, ThePagesShowWholeWithPointsACavityAndTheFirstLayer) {
  SetLayerCount(3);
  form_->ChooseLayer(2);
  SetPoints(form_->HyperGrid1, 3);
  form_->Memo1->setPlainText("Concrete wall\nC30/37");
  auto whole = [&](const char* state) {
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutFaults(form_, area_), std::vector<std::string>{}) << state;
  };
  whole("layer 2 with points");
  form_->ChooseLayer(1);
  whole("layer 1");
  form_->ChooseLayer(2);
  form_->CheckBox2->setChecked(true);
  form_->CheckBox2Click();
  whole("a cavity");
  form_->CheckBox2->setChecked(false);
  form_->CheckBox2Click();
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  whole("page 2");
  EXPECT_GT(form_->TabControl2->height(), 0);
  EXPECT_EQ(form_->TabControl2->count(), 3);
}

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

TEST_F(LayersFormTest, PictureButtonsFollowTheCurrentLayer) {
  SetLayerCount(3);
  form_->ChooseLayer(2);
  SetPoints(form_->HyperGrid1, 2);
  form_->HyperGrid1->PictureButton()->click();
  ASSERT_TRUE(!Form2.isNull() && Form2->isVisible());
  EXPECT_EQ(Model().GraphKind, 5);
  EXPECT_EQ(Model().GraphLayer, 2);
  form_->ChooseLayer(3);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(!Form2.isNull() && Form2->isVisible());
  EXPECT_EQ(Model().GraphLayer, 3);
  // The first layer closes the graph without opening it again.
  form_->ChooseLayer(1);
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form2.isNull());
  SetPoints(form_->HyperGrid2, 2);
  form_->HyperGrid2->PictureButton()->click();
  EXPECT_EQ(Model().GraphKind, 6);
  ASSERT_TRUE(!Form2.isNull() && Form2->isVisible());
  // Graphs belong to the form and close with it.
  form_->BitBtn2Click();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Form2.isNull());
}

// The graph window hides its legend box while the layers form is open, as
// it does for the boundary form; without the form the box is back.
TEST_F(LayersFormTest, GraphWindowHidesItsLegendBoxWhileTheFormIsOpen) {
  SetPoints(form_->HyperGrid1, 2);
  form_->HyperGrid1->PictureButton()->click();
  ASSERT_TRUE(!Form2.isNull() && Form2->isVisible());
  EXPECT_TRUE(Form2->CheckBox1->isHidden());
  form_->BitBtn2Click();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(Form4.isNull());
  Model().GraphKind = 5;
  TForm2* graph = OpenGraphWindow(nullptr);
  EXPECT_FALSE(graph->CheckBox1->isHidden());
  CloseGraphWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(LayersFormTest, TypedCountsAreTakenWholeAndLoweringAsksFirst) {
  SetLayerCount(5);
  Model().LayerDescriptions[5].Count = 1;
  Model().LayerDescriptions[5].Lines[1] = "lining";
  LayerTable& t = Model().ConductivityTable;
  t.Count[1] = 13;
  for (int p = 1; p <= 13; ++p) t.Point(1, p) = {20.0 * p, 1.0 + p};
  form_->FormActivate();
  // 30 layers: refused, never cut to 3 on the way nor to 25.
  RecordedMessages().clear();
  TypeCount(form_->SpinEdit1, "30");
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(255) + "25" + Txt(256)}));
  EXPECT_EQ(Model().LayerCount, 5);
  EXPECT_EQ(form_->SpinEdit1->value(), 5);
  EXPECT_EQ(Model().LayerDescriptions[5].Lines[1], "lining");
  // Lowering the layers: No keeps them.
  RecordedMessages().clear();
  TypeCount(form_->SpinEdit1, "3");
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtLowerLayers) + "3" + Txt(kTxtLowerLayersDrops) +
                                                   Txt(kTxtGoOnNevertheless1D)}));
  EXPECT_EQ(Model().LayerCount, 5);
  EXPECT_EQ(form_->SpinEdit1->value(), 5);
  EXPECT_EQ(Model().LayerDescriptions[5].Lines[1], "lining");
  // 60 points: refused, and the 13 points are all still there.
  QSpinBox* points = form_->HyperGrid1->CountField();
  RecordedMessages().clear();
  TypeCount(points, "60");
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(257) + "50" + Txt(256)}));
  EXPECT_EQ(t.Count[1], 13);
  EXPECT_EQ(points->value(), 13);
  EXPECT_EQ(t.Point(1, 13).V, 14.0);
  // Lowering the points: No keeps them, Yes cuts the table.
  RecordedMessages().clear();
  TypeCount(points, "3");
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtLowerPoints1D) + "3" + Txt(kTxtLowerPoints1DDrops) +
                                                   Txt(kTxtGoOnNevertheless1D)}));
  EXPECT_EQ(t.Count[1], 13);
  EXPECT_EQ(points->value(), 13);
  EXPECT_EQ(form_->HyperGrid1->Grid()->rowCount(), 13);
  SetRecordedAnswer(mrYes);
  TypeCount(points, "3");
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(t.Count[1], 3);
}

// Every count field of the form refuses a count outside its range, once,
// asks nothing and changes nothing: not 0 for a table that needs a point,
// nor 26 layers, nor 51 points. Above its range a field says its own words
// (the layers, the thermal tables and the load page's tables each theirs),
// below it the shared refusal.
struct CountRefusalCase {
  const char* name;
  int field;  // 0 the layer count, else the table grid 1..5 (page 1: 1, 2)
  const char* typed;
};
void PrintTo(const CountRefusalCase& c, std::ostream* os) { *os << c.name; }

std::string CountRefusal(int field, long long typed, int lo, int hi) {
  if (typed <= hi) return CountOutOfRangeMessage(typed, lo, hi);
  const int words = field == 0 ? 255 : field <= 2 ? 257 : 311;
  return Txt(words) + std::to_string(hi) + Txt(256);
}

class LayersFormCountRefusalTest : public LayersFormTest, public ::testing::WithParamInterface<CountRefusalCase> {};

TEST_P(LayersFormCountRefusalTest, ACountOutOfRangeIsRefusedOnceAndChangesNothing) {
  const CountRefusalCase& c = GetParam();
  SetLayerCount(3);
  LayerTableGrid* grids[] = {nullptr, form_->HyperGrid1, form_->HyperGrid2, form_->HyperGrid3, form_->HyperGrid6,
                             form_->StringGrid1};
  LayerTableGrid* grid = grids[c.field];
  if (grid) {
    TableOf(grid->Kind()).Count[1] = 3;
    for (int p = 1; p <= 3; ++p) TableOf(grid->Kind()).Point(1, p) = {100.0 * p, 2.0 * p};
  }
  form_->FormActivate();
  if (c.field >= 3) test::ClickPageTab(form_->TabbedNotebook1, 1);
  QSpinBox* spin = grid ? static_cast<QSpinBox*>(grid->CountField()) : form_->SpinEdit1;
  const int lo = grid ? PointCountMinimum(grid->Kind()) : 1, hi = grid ? kMaxTablePoints : kMaxLayers;
  RecordedMessages().clear();
  // Whatever a question would be answered.
  SetRecordedAnswer(mrYes);
  TypeCount(spin, c.typed);
  EXPECT_EQ(Messages(), (std::vector<std::string>{CountRefusal(c.field, std::atoll(c.typed), lo, hi)}));
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(Model().LayerCount, 3);
  EXPECT_EQ(form_->TabControl1->count(), 3);
  EXPECT_EQ(spin->value(), 3);
  if (grid) {
    EXPECT_EQ(TableOf(grid->Kind()).Count[1], 3);
    EXPECT_EQ(grid->Grid()->rowCount(), 3);
    EXPECT_EQ(TableOf(grid->Kind()).Point(1, 3).V, 6.0);
  }
  // Leaving the field changes nothing either.
  form_->MaskEdit4->setFocus();
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(spin->value(), 3);
}

// The number typed out of range, then OK or Cancel pressed and released in
// one pass of events (a quick click, a touch): OK refuses with the refusal,
// once, and the form stays open; a second OK goes on with the counts shown.
// Cancel closes and says nothing.
TEST_P(LayersFormCountRefusalTest, OkPressedWithTheNumberTypedRefusesCancelDropsIt) {
  const CountRefusalCase& c = GetParam();
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    if (!Form4) form_ = OpenLayersForm(area_);
    SetLayerCount(3);
    LayerTableGrid* grids[] = {nullptr, form_->HyperGrid1, form_->HyperGrid2, form_->HyperGrid3, form_->HyperGrid6,
                               form_->StringGrid1};
    LayerTableGrid* grid = grids[c.field];
    for (int L = 1; L <= 3; ++L)
      for (LayerTableKind kind : {LayerTableKind::Conductivity, LayerTableKind::HeatCapacity}) {
        TableOf(kind).Count[L] = 3;
        for (int p = 1; p <= 3; ++p) TableOf(kind).Point(L, p) = {100.0 * p, 2.0 * p};
      }
    form_->FormActivate();
    if (c.field >= 3) test::ClickPageTab(form_->TabbedNotebook1, 1);
    area_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(area_));
    QSpinBox* spin = grid ? static_cast<QSpinBox*>(grid->CountField()) : form_->SpinEdit1;
    const int lo = grid ? PointCountMinimum(grid->Kind()) : 1, hi = grid ? kMaxTablePoints : kMaxLayers;
    const int before = spin->value();
    RecordedMessages().clear();
    test::TypeCountThenPress(spin, c.typed, ok ? form_->BitBtn1 : form_->BitBtn2);
    const std::vector<std::string> said = Messages();
    if (ok) {
      ASSERT_FALSE(Form4.isNull());
      EXPECT_EQ(said, (std::vector<std::string>{CountRefusal(c.field, std::atoll(c.typed), lo, hi)}));
      EXPECT_EQ(spin->value(), before);
      EXPECT_EQ(Model().LayerCount, 3);
      RecordedMessages().clear();
      form_->BitBtn1->click();
      EXPECT_TRUE(Messages().empty());
    } else {
      EXPECT_TRUE(said.empty());
    }
    QApplication::processEvents();
    EXPECT_TRUE(Form4.isNull());
    EXPECT_EQ(Model().LayerCount, 3);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LayersFormCountRefusalTest,
    ::testing::Values(CountRefusalCase{"NoLayers", 0, "0"}, CountRefusalCase{"TwentySixLayers", 0, "26"},
                      CountRefusalCase{"NoConductivityPoints", 1, "0"},
                      CountRefusalCase{"FiftyOneConductivityPoints", 1, "51"},
                      CountRefusalCase{"NoSpecificHeatPoints", 2, "0"},
                      CountRefusalCase{"FarTooManySpecificHeatPoints", 2, "100000"},
                      CountRefusalCase{"FiftyOneEModulusPoints", 3, "51"},
                      CountRefusalCase{"FiftyOneExpansionPoints", 4, "51"},
                      CountRefusalCase{"NoStrengthPoints", 5, "0"},
                      CountRefusalCase{"FiftyOneStrengthPoints", 5, "51"}),
    [](const ::testing::TestParamInfo<CountRefusalCase>& info) { return std::string(info.param.name); });

// The E-modulus and expansion tables take 0 points: a count in range that
// drops points holding data asks once, and No keeps them.
TEST_F(LayersFormTest, ZeroLoadTablePointsAskOnceAndNoKeepsThem) {
  LayerTable& e = Model().EModulusTable;
  e.Count[1] = 2;
  e.Point(1, 1) = {20, 30000};
  e.Point(1, 2) = {500, 12000};
  form_->FormActivate();
  test::ClickPageTab(form_->TabbedNotebook1, 1);
  RecordedMessages().clear();
  TypeCount(form_->HyperGrid3->CountField(), "0");
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtLowerPoints1D) + "0" + Txt(kTxtLowerPoints1DDrops) +
                                                   Txt(kTxtGoOnNevertheless1D)}));
  EXPECT_EQ(e.Count[1], 2);
  EXPECT_EQ(form_->HyperGrid3->CountField()->value(), 2);
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);
  TypeCount(form_->HyperGrid3->CountField(), "0");
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(Messages().size(), 1u);
  EXPECT_EQ(e.Count[1], 0);
}

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// On a screen 1080 or 1000 pixels high, at 100 and 125 %, in both
// languages, the form opened in the workspace of the maximized main window
// shows every control whole and within reach, OK, Cancel, Help and the
// material-file buttons included: on a solid layer, on a cavity layer (its
// emission panel is the tallest; also a cavity ticked on the open form) and
// on the page of the equivalent load. A page lower than what it holds
// scrolls, with its scroll bar in sight.
struct LayersLayoutCase {
  test::ScreenFormat format;
  const char* shown;  // "SolidLayer", "CavityLayer", "CavityTicked" or "LoadPage"
};
void PrintTo(const LayersLayoutCase& c, std::ostream* os) { *os << c.format.name << c.shown; }

std::vector<LayersLayoutCase> LayersLayoutCases() {
  std::vector<LayersLayoutCase> cases;
  for (const test::ScreenFormat& f : test::kScreenFormats)
    for (const char* shown : {"SolidLayer", "CavityLayer", "CavityTicked", "LoadPage"}) cases.push_back({f, shown});
  return cases;
}

class LayersFormLayout : public LayersFormTest, public ::testing::WithParamInterface<LayersLayoutCase> {};

TEST_P(LayersFormLayout, EveryControlIsWholeAndWithinReach) {
  const LayersLayoutCase& c = GetParam();
  test::ScreenFormatScope scope(c.format);
  SetLanguage(c.format.dutch);
  Form4->EmergencyClose = false;
  delete Form4.data();
  area_->resize(c.format.WorkspaceWidth(), c.format.WorkspaceHeight());
  QApplication::processEvents();
  ProblemModel& m = Model();
  m.LayerCount = 3;
  SizeLayerDescriptions(3);
  const bool cavity = std::string(c.shown) == "CavityLayer";
  m.LayerCavity[2] = cavity;
  m.CavityProperties.RadiationOnly[2] = false;
  form_ = OpenLayersForm(area_);
  QApplication::processEvents();
  if (std::string(c.shown) == "LoadPage") test::ClickPageTab(form_->TabbedNotebook1, 1);
  else form_->ChooseLayer(2);
  for (int i = 0; i < 10; ++i) QApplication::processEvents();  // the form grows with its page
  if (std::string(c.shown) == "CavityTicked") {
    form_->CheckBox2->click();
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
  }
  ASSERT_EQ(form_->CheckBox2->isChecked(), cavity || std::string(c.shown) == "CavityTicked");
  // What the page holds lies within its body, and a page lower than its body
  // shows the scroll bar that reaches the rest of it.
  {
    auto* page = qobject_cast<QScrollArea*>(form_->TabbedNotebook1->currentWidget());
    ASSERT_TRUE(page);
    QWidget* body = page->widget();
    EXPECT_GE(body->height(), body->minimumSizeHint().height());
    const QRect inBody(QPoint(0, 0), body->size());
    for (QWidget* w : test::Controls(body))
      EXPECT_TRUE(inBody.contains(QRect(w->mapTo(body, QPoint(0, 0)), w->size()))) << test::Named(w);
    const int hidden = body->height() - page->viewport()->height();
    EXPECT_EQ(page->verticalScrollBar()->isVisible(), hidden > 0);
    EXPECT_GE(page->verticalScrollBar()->maximum(), hidden);
  }
  EXPECT_EQ(test::LayoutFaults(form_, area_), std::vector<std::string>{});
  for (QPushButton* b : {form_->BitBtn1, form_->BitBtn2, form_->BitBtn3}) {
    const QRect room(QPoint(0, 0), area_->viewport()->size());
    EXPECT_TRUE(room.contains(QRect(b->mapTo(area_->viewport(), QPoint(0, 0)), b->size()))) << S(b->text());
  }
  // Where the workspace has room for it, the form opens whole: nothing scrolls.
  if (c.format.screenHeight == 1080 && c.format.percentage == 100) {
    auto* page = qobject_cast<QScrollArea*>(form_->TabbedNotebook1->currentWidget());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, LayersFormLayout, ::testing::ValuesIn(LayersLayoutCases()),
                         [](const ::testing::TestParamInfo<LayersLayoutCase>& info) {
                           return std::string(info.param.format.name) + info.param.shown;
                         });

// Every hint the form's controls carry, in both languages, also after a
// language switch while the form is open.
TEST_F(LayersFormTest, EveryControlShowsItsHintInBothLanguages) {
  SetLayerCount(3);
  form_->ChooseLayer(2);
  const TForm4& f = *form_;
  const struct {
    const QWidget* widget;
    int text;
    const char* name;
  } hints[] = {{f.Label6, 292, "Label6"},     {f.TabControl1, 293, "TabControl1"}, {f.Label5, 285, "Label5"},
               {f.MaskEdit4, 285, "MaskEdit4"}, {f.Label8, 287, "Label8"},       {f.MaskEdit3, 287, "MaskEdit3"},
               {f.Label9, 283, "Label9"},     {f.MaskEdit5, 283, "MaskEdit5"},     {f.CheckBox1, 276, "CheckBox1"},
               {f.CheckBox2, 274, "CheckBox2"}, {f.Label22, 301, "Label22"},     {f.Label15, 280, "Label15"},
               {f.MaskEdit1, 280, "MaskEdit1"}, {f.Label16, 280, "Label16"},     {f.Label13, 278, "Label13"},
               {f.MaskEdit2, 278, "MaskEdit2"}, {f.Label14, 278, "Label14"},     {f.Label10, 266, "Label10"},
               {f.Button2, 266, "Button2"},   {f.Label7, 289, "Label7"},         {f.SpinEdit1, 289, "SpinEdit1"},
               {f.BitBtn3, 1223, "BitBtn3"}};
  std::vector<QString> english;
  for (bool dutch : {false, true}) {
    SetLanguage(dutch);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(form_, &change);
    for (const auto& h : hints) {
      SCOPED_TRACE(std::string(h.name) + (dutch ? " (Dutch)" : " (English)"));
      EXPECT_FALSE(h.widget->toolTip().trimmed().isEmpty());
      EXPECT_EQ(h.widget->toolTip(), Q(Txt(h.text)));
      if (!dutch) english.push_back(h.widget->toolTip());
    }
  }
  // The written hints have a Dutch text of their own.
  for (std::size_t i = 0; i < english.size(); ++i)
    EXPECT_NE(hints[i].widget->toolTip(), english[i]) << hints[i].name;
}

}  // namespace
}  // namespace kalorvisto
