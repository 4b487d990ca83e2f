// The control-quantities form and the time-step estimate window driven
// headless: activation, fields, generator, advice, OK, Cancel and closing.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "input/bounds_test_support.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

#include "calc1d/calc1d.h"
#include "calc3d/calc3d.h"
#include "input/form_inputs.h"
#include "input/ui/boundary_number_cells.h"
#include "input/ui/control_form.h"
#include "input/ui/time_step_estimate_window.h"
#include "input/ui/type_count.h"
#include "model3d/mesh_grid.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "input/ui/delete_unasked.h"

namespace kalorvisto {
namespace {

class ControlFormTest : public InputTestBase {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1200, 900);
    area_->show();
    form_ = OpenControlQuantitiesForm(area_.get());
    ASSERT_TRUE(form_);
  }
  void TearDown() override {
    DeleteUnasked(Stuurgrootheden);
    area_.reset();
    Flush();
  }
  static void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  void SetTimes(const std::vector<double>& t) {
    ProblemModel& m = Model();
    m.OutputTimeCount = static_cast<int>(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) m.OutputTimes[i + 1] = t[i];
    form_->FormActivate();
  }

  std::unique_ptr<QMdiArea> area_;
  TStuurgrootheden* form_ = nullptr;
};

TEST_F(ControlFormTest, ActivationShowsTheModel) {
  EXPECT_EQ(form_->windowTitle().toStdString(), "Control parameters calculation proces");
  EXPECT_EQ(form_->SpinEdit1->value(), 1);
  ASSERT_EQ(form_->HyperGrid1->rowCount(), 1);
  EXPECT_EQ(CellText(form_->HyperGrid1, 0, 1), FormatField(60.0, 8, 1));
  EXPECT_EQ(form_->SpinEdit2->value(), 30000);
  EXPECT_EQ(form_->SpinEdit3->value(), 5);
  EXPECT_TRUE(form_->MethodItem[1]->isChecked());  // implicit
  EXPECT_EQ(form_->MethodItem[2]->text().toStdString(), "Crank-Nilcolson differentation method");
  EXPECT_FALSE(form_->MaskEdit1->isVisible());
  EXPECT_TRUE(form_->Button1->isVisible());
  EXPECT_EQ(form_->Edit1->text(), FormatField(120.0, 8, 1));
  form_->MethodItem[0]->click();
  EXPECT_TRUE(Model().Explicit1D);
  EXPECT_TRUE(form_->MaskEdit1->isVisible());
}

TEST_F(ControlFormTest, CountAndTableReachTheModel) {
  // 60 output times, or none: refused, and nothing changes.
  for (const char* typed : {"60", "0"}) {
    RecordedMessages().clear();
    test::TypeCount(form_->SpinEdit1, typed);
    QApplication::processEvents();  // the field says its refusal once typing ended
    EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(std::atoi(typed), 1, 50)}));
    EXPECT_EQ(Model().OutputTimeCount, 1);
    EXPECT_EQ(form_->SpinEdit1->value(), 1);
    EXPECT_EQ(form_->HyperGrid1->rowCount(), 1);
  }
  test::TypeCount(form_->SpinEdit1, "3");
  ASSERT_EQ(form_->HyperGrid1->rowCount(), 3);
  Model().ResultsValid = true;
  form_->HyperGrid1->item(0, 1)->setText("30");
  form_->HyperGrid1->item(1, 1)->setText("60");
  form_->HyperGrid1->item(2, 1)->setText("90");
  form_->HyperGrid1Exit();
  EXPECT_DOUBLE_EQ(Model().OutputTimes[3], 90.0);
  EXPECT_DOUBLE_EQ(Model().EndTime, 90.0);
  EXPECT_FALSE(Model().ResultsValid);
}

// 60 output times typed, then OK pressed and released in one pass: OK
// refuses with the refusal and the form stays; Cancel closes, saying nothing.
TEST_F(ControlFormTest, OkPressedWithACountTypedOutOfRangeRefuses) {
  area_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(area_.get()));
  RecordedMessages().clear();
  test::TypeCountThenPress(form_->SpinEdit1, "60", form_->BitBtn1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(60, 1, 50)}));
  Flush();
  ASSERT_FALSE(Stuurgrootheden.isNull());
  EXPECT_EQ(form_->SpinEdit1->value(), 1);
  RecordedMessages().clear();
  test::TypeCountThenPress(form_->SpinEdit1, "60", form_->BitBtn2);
  Flush();
  EXPECT_TRUE(Stuurgrootheden.isNull());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Model().OutputTimeCount, 1);
}

// Output times and M with more digits than the form shows: the form opened
// and not touched holds nothing, the table and the field entered and left
// as they stood take nothing, and OK changes no value.
TEST_F(ControlFormTest, AnUntouchedFormHoldsNothingAndOkChangesNoValue) {
  form_->EmergencyClose = false;
  delete form_;
  ProblemModel& m = Model();
  m.OutputTimeCount = 3;
  m.OutputTimes[1] = 12.345;
  m.OutputTimes[2] = 105;
  m.OutputTimes[3] = 1234.5;
  m.EndTime = 1234.5;
  m.Explicit1D = true;
  m.StabilityParameter = 3.125;
  const ControlFormInput input = ControlFormInput::Of(Model());
  form_ = OpenControlQuantitiesForm(area_.get());
  ASSERT_TRUE(form_);
  area_->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(area_.get()));
  ASSERT_EQ(CellText(form_->HyperGrid1, 2, 1), FormatField(1234.5, 8, 1));  // shown as 1.23E+3
  EXPECT_FALSE(form_->HoldsUnconfirmedInput());
  form_->HyperGrid1->setFocus();
  form_->MaskEdit1->setFocus();
  form_->SpinEdit2->setFocus();
  EXPECT_FALSE(form_->HoldsUnconfirmedInput());
  EXPECT_TRUE(input.SameAs(Model()));
  form_->BitBtn1Click();
  Flush();
  EXPECT_FALSE(Stuurgrootheden);
  EXPECT_TRUE(input.SameAs(Model()));
  EXPECT_EQ(m.OutputTimes[3], 1234.5);
  EXPECT_EQ(m.StabilityParameter, 3.125);
}

TEST_F(ControlFormTest, StabilityAndTimeStepFields) {
  form_->MaskEdit1->setText("1.5");
  form_->MaskEdit1Exit();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(391)}));
  EXPECT_EQ(form_->MaskEdit1->text(), FormatField(2.0, 8, 3));
  EXPECT_DOUBLE_EQ(Model().StabilityParameter, 2.0);
  // Text that is no number is refused; the field shows the kept value.
  RecordedMessages().clear();
  form_->MaskEdit1->setText("2x0");
  form_->MaskEdit1Exit();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(391)}));
  EXPECT_EQ(form_->MaskEdit1->text(), FormatField(2.0, 8, 3));
  EXPECT_DOUBLE_EQ(Model().StabilityParameter, 2.0);
  form_->SpinEdit2->setValue(30000000);
  form_->SpinEdit2Exit();
  EXPECT_EQ(Model().TimeStepCount, 25000000);
  EXPECT_EQ(form_->SpinEdit2->value(), 25000000);
  form_->SpinEdit3->setValue(0);
  form_->SpinEdit3Exit();
  EXPECT_EQ(Model().ReportPlaceInterval, 1);
  EXPECT_EQ(form_->SpinEdit3->value(), 1);
}

TEST_F(ControlFormTest, GeneratorFillsTheTable) {
  form_->Edit1->setText("120");
  form_->Edit2->setText("5");
  form_->BitBtn4Click();
  EXPECT_EQ(form_->SpinEdit1->value(), 24);
  ASSERT_EQ(form_->HyperGrid1->rowCount(), 24);
  EXPECT_EQ(CellText(form_->HyperGrid1, 23, 1), FormatField(120.0, 8, 1));
  EXPECT_DOUBLE_EQ(Model().EndTime, 120.0);
  form_->Edit2->setText("0");
  form_->BitBtn4Click();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(927)}));
  EXPECT_EQ(Model().OutputTimeCount, 24);
}

TEST_F(ControlFormTest, AdviceOpensTheEstimateWindow) {
  SetTimes({60, 120});
  form_->Button1Click();
  ASSERT_TRUE(SchattingTijdstappen);
  EXPECT_EQ(form_->NTotaalTijdstappenSchatting, 36000);
  EXPECT_EQ(SchattingTijdstappen->Edit1->text(), "36000");
  EXPECT_EQ(SchattingTijdstappen->Label3->text().toStdString(), Txt(733));
  EXPECT_FALSE(SchattingTijdstappen->Label2->isVisible());
  EXPECT_EQ(SchattingTijdstappen->windowTitle().toStdString(), Txt(406));

  // The explicit estimate that reaches the limit shows only the warning.
  ProblemModel& m = Model();
  form_->MethodItem[0]->click();
  m.LayerThickness[1] = 0.001;
  m.TimeStepCount = 1000;
  SetTimes({1e6});
  form_->Button1Click();
  Flush();
  ASSERT_TRUE(SchattingTijdstappen);
  EXPECT_TRUE(form_->Fout);
  EXPECT_TRUE(SchattingTijdstappen->Label2->isVisible());
  EXPECT_FALSE(SchattingTijdstappen->Panel3->isVisible());
  EXPECT_NE(SchattingTijdstappen->Label2->text().indexOf("( <= 25000000 ); "), -1);
  EXPECT_EQ(SchattingTijdstappen->Label1->text().toStdString(), Txt(407));
}

// What the explicit Advice says of its count within the bound of 5 °C, tried
// and only predicted, in English and in Dutch.
constexpr const char* kWithinBoundEnglish =
    "The presented value is an advice: with this number of time steps the calculation process is stable, and by "
    "the calculation's own error estimate the calculated temperatures lie within 5 °C of the converged solution. "
    "A bigger number makes them more accurate still.";
constexpr const char* kWithinBoundDutch =
    "De getoonde waarde is een advies: met dit aantal tijdstappen is het rekenproces stabiel en liggen de "
    "berekende temperaturen volgens de eigen foutschatting van de berekening binnen 5 °C van de geconvergeerde "
    "oplossing. Een groter aantal maakt ze nog nauwkeuriger.";
constexpr const char* kPredictedWithinBoundEnglish =
    "The presented value is an advice: with this number of time steps the calculation process is stable, and the "
    "calculation's own error estimate predicts that the calculated temperatures then lie within 5 °C of the "
    "converged solution; a trial calculation at this number would take too long to confirm it. A bigger number "
    "makes them more accurate still.";
constexpr const char* kPredictedWithinBoundDutch =
    "De getoonde waarde is een advies: met dit aantal tijdstappen is het rekenproces stabiel, en de eigen "
    "foutschatting van de berekening voorspelt dat de berekende temperaturen dan binnen 5 °C van de "
    "geconvergeerde oplossing liggen; een proefberekening bij dit aantal zou te lang duren om dat na te gaan. "
    "Een groter aantal maakt ze nog nauwkeuriger.";

// The explicit 1D Advice whose count its trial estimates put within the
// bound says so, in the language in force; for 400 mm of concrete under ten
// minutes of ISO 834 the stable count lies below the form's least, and the
// Advice names the least.
TEST_F(ControlFormTest, TheExplicitAdviceSaysItsCountIsWithinTheBound) {
  ProblemModel& m = Model();
  form_->MethodItem[0]->click();
  m.LayerCount = 1;
  m.LayerThickness[1] = 0.4;
  m.LayerDensity[1] = 2400;
  m.LayerCavity[1] = m.LayerWater[1] = false;
  m.ConductivityTable.Count[1] = m.HeatCapacityTable.Count[1] = 1;
  m.ConductivityTable.Point(1, 1) = {20, 1.5};
  m.HeatCapacityTable.Point(1, 1) = {20, 1000};
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseISO834;
  m.BoundaryConditions[0].IsoQDUUR = 120;
  m.TimeStepCount = 1000;
  SetTimes({10});
  form_->Button1Click();
  Flush();
  ASSERT_TRUE(SchattingTijdstappen);
  EXPECT_FALSE(form_->Fout);
  EXPECT_EQ(SchattingTijdstappen->Edit1->text(), "1000");
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    QEvent change(QEvent::LanguageChange);
    QApplication::sendEvent(SchattingTijdstappen, &change);
    const std::string text = SchattingTijdstappen->Label1->text().toStdString();
    EXPECT_EQ(text, dutch ? kWithinBoundDutch : kWithinBoundEnglish) << dutch;
    EXPECT_NE(text, Txt(407)) << dutch;
  }
  SetLanguage(false);
}

// A count the Advice names as its last trial predicts it, without a trial
// at the count itself, is said to be predicted within the bound, not to be
// within it.
TEST_F(ControlFormTest, TheExplicitAdviceSaysWhenItsCountIsOnlyPredicted) {
  Model().Explicit1D = true;
  struct Case {
    bool predicted;
    const char* english;
    const char* dutch;
  };
  for (const Case c : {Case{false, kWithinBoundEnglish, kWithinBoundDutch},
                       Case{true, kPredictedWithinBoundEnglish, kPredictedWithinBoundDutch}}) {
    TSchattingTijdstappen window(450000, false, {}, nullptr, true, c.predicted);
    for (const bool dutch : {false, true}) {
      SetLanguage(dutch);
      window.SetEstimateTexts();
      EXPECT_EQ(window.Label1->text().toStdString(), dutch ? c.dutch : c.english) << c.predicted << dutch;
    }
  }
  SetLanguage(false);
}

// A 0.1 mm board on 0.4 m of concrete: the count that makes the board stable
// meshes the concrete beyond the node limit, so no count serves the explicit
// run. The estimate names no count the run would refuse: it says what the
// run says, in the language in force.
TEST_F(ControlFormTest, TheExplicitAdviceSaysWhenNoCountServes) {
  ProblemModel& m = Model();
  form_->MethodItem[0]->click();
  m.LayerCount = 2;
  m.LayerThickness[1] = 0.0001;
  m.LayerDensity[1] = 800;
  m.ConductivityTable.Count[1] = 2;
  m.ConductivityTable.Point(1, 1) = {20, 0.12};
  m.ConductivityTable.Point(1, 2) = {1200, 0.25};
  m.HeatCapacityTable.Count[1] = 1;
  m.HeatCapacityTable.Point(1, 1) = {20, 900};
  m.LayerThickness[2] = 0.4;
  m.LayerDensity[2] = 2400;
  m.ConductivityTable.Count[2] = 1;
  m.ConductivityTable.Point(2, 1) = {20, 1.5};
  m.HeatCapacityTable.Count[2] = 1;
  m.HeatCapacityTable.Point(2, 1) = {20, 1000};
  m.BoundaryConditions[0].TEMPVERLOOP = kCourseISO834;
  m.TimeStepCount = 30000;
  SetTimes({60});
  const ExplicitStability s = CheckExplicitStability(30000);
  ASSERT_TRUE(s.beyondNodeLimit);
  form_->Button1Click();
  Flush();
  ASSERT_TRUE(SchattingTijdstappen);
  EXPECT_TRUE(form_->Fout);
  EXPECT_FALSE(SchattingTijdstappen->Panel3->isVisible());
  EXPECT_EQ(SchattingTijdstappen->Label2->text().toStdString(), ExplicitRefusal(s));
  SetLanguage(true);
  QEvent change(QEvent::LanguageChange);
  QApplication::sendEvent(SchattingTijdstappen, &change);
  EXPECT_EQ(SchattingTijdstappen->Label2->text().toStdString(), ExplicitRefusal(s));
  EXPECT_NE(SchattingTijdstappen->Label2->text().indexOf("Crank-Nicolson"), -1);
  SetLanguage(false);
}

TEST_F(ControlFormTest, The3DAdviceSpeaksOfTheMethodChosen) {
  ProblemModel& m = Model();
  m.Is3D = true;
  m.Explicit1D = false;  // as a 3D problem leaves it
  bool failed = false;
  GenerateGrid(-1, failed);
  ASSERT_FALSE(failed);
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    Stuurgrootheden->EmergencyClose = false;
    delete Stuurgrootheden.data();
    form_ = OpenControlQuantitiesForm(area_.get());
    SetTimes({60, 120});
    form_->MethodItem[0]->click();  // explicit
    form_->Button1Click();
    Flush();
    ASSERT_TRUE(SchattingTijdstappen);
    EXPECT_EQ(SchattingTijdstappen->Label1->text().toStdString(), Txt(407)) << dutch;
    EXPECT_EQ(SchattingTijdstappen->Label3->text().toStdString(), Txt(408)) << dutch;
    EXPECT_EQ(form_->NTotaalTijdstappenSchatting, StableExplicitTimeStepCount3D());
    form_->MethodItem[1]->click();  // LOD, the "implicit" one
    form_->Button1Click();
    Flush();
    ASSERT_TRUE(SchattingTijdstappen);
    EXPECT_EQ(SchattingTijdstappen->Label1->text().toStdString(), Txt(732)) << dutch;
    EXPECT_EQ(form_->NTotaalTijdstappenSchatting, 14400);
  }
  SetLanguage(false);
}

// In front of a maximized report the form and its advice window both keep
// their own size, lie inside the workspace, and leave the report maximized.
TEST_F(ControlFormTest, FormAndAdviceKeepTheirSizeInFrontOfAMaximizedWindow) {
  auto* report = area_->addSubWindow(new QWidget);
  report->setAttribute(Qt::WA_DeleteOnClose);
  report->showMaximized();
  Flush();
  form_ = OpenControlQuantitiesForm(area_.get());
  for (int i = 0; i < 3; ++i) Flush();
  QMdiSubWindow* formSub = form_->SubWindow();
  ASSERT_TRUE(formSub);
  const QRect room(QPoint(0, 0), area_->viewport()->size());
  EXPECT_FALSE(formSub->isMaximized());
  EXPECT_TRUE(room.contains(formSub->geometry()));
  EXPECT_TRUE(report->isMaximized());

  SetTimes({60, 120});
  form_->Button1Click();
  for (int i = 0; i < 3; ++i) Flush();
  ASSERT_TRUE(SchattingTijdstappen);
  auto* adviceSub = qobject_cast<QMdiSubWindow*>(SchattingTijdstappen->parentWidget());
  ASSERT_TRUE(adviceSub);
  EXPECT_FALSE(adviceSub->isMaximized());
  EXPECT_FALSE(formSub->isMaximized());
  EXPECT_TRUE(room.contains(formSub->geometry()));
  EXPECT_TRUE(room.contains(adviceSub->geometry()));
  EXPECT_TRUE(report->isMaximized());
  // Both forms lie in front of the report, the advice in front of all.
  const QList<QMdiSubWindow*> stack = area_->subWindowList(QMdiArea::StackingOrder);
  EXPECT_LT(stack.indexOf(report), stack.indexOf(formSub));
  EXPECT_LT(stack.indexOf(formSub), stack.indexOf(adviceSub));
}

// Without the stability field the form opens no higher than its fields.
TEST_F(ControlFormTest, OpensAtTheSizeOfTheShownFields) {
  // Each method is taken (Yes to the question the form opened anew asks).
  SetRecordedAnswer(mrYes);
  form_->MethodItem[0]->click();
  form_ = OpenControlQuantitiesForm(area_.get());
  Flush();
  ASSERT_TRUE(form_->SubWindow());
  const int withField = form_->SubWindow()->height();
  form_->MethodItem[1]->click();
  form_ = OpenControlQuantitiesForm(area_.get());
  Flush();
  QMdiSubWindow* sub = form_->SubWindow();
  ASSERT_TRUE(sub);
  EXPECT_FALSE(form_->MaskEdit1->isVisibleTo(form_));
  EXPECT_LT(sub->height(), withField);
  SetRecordedAnswer(mrNo);
}

TEST_F(ControlFormTest, AdviceRefusedWithoutAPositiveFirstTime) {
  SetTimes({0});
  form_->Button1Click();
  EXPECT_FALSE(SchattingTijdstappen);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(403)}));
}

TEST_F(ControlFormTest, OkRefusesUnusableTimesThenCloses) {
  ProblemModel& m = Model();
  m.ProblemModified = false;
  SetTimes({30, 20});
  form_->Button1Click();
  form_->BitBtn1Click();
  Flush();
  EXPECT_TRUE(Stuurgrootheden);
  EXPECT_EQ(Messages().back(), Txt(9307));
  EXPECT_FALSE(m.ProblemModified);

  form_->HyperGrid1->item(1, 1)->setText("40");
  form_->BitBtn1Click();
  Flush();
  EXPECT_FALSE(Stuurgrootheden);
  EXPECT_FALSE(SchattingTijdstappen);
  EXPECT_TRUE(m.ProblemModified);
  EXPECT_DOUBLE_EQ(m.EndTime, 40.0);
}

// Cancel gives back the quantities as the form opened on them: a return to
// the form in between (an activation) confirms nothing.
TEST_F(ControlFormTest, CancelGivesBackTheQuantitiesAsTheFormOpenedOnThem) {
  ProblemModel& m = Model();
  SetTimes({15, 30});
  form_->EmergencyClose = false;
  delete form_;
  form_ = OpenControlQuantitiesForm(area_.get());
  ASSERT_TRUE(form_);
  const double endAtOpening = m.EndTime;
  form_->SpinEdit2->setValue(4321);
  form_->SpinEdit2Exit();
  form_->FormActivate();  // as a return to the form
  EXPECT_TRUE(form_->HoldsUnconfirmedInput());
  form_->Edit1->setText("120");
  form_->Edit2->setText("5");
  form_->BitBtn4Click();
  form_->BitBtn2Click();
  Flush();
  EXPECT_FALSE(Stuurgrootheden);
  EXPECT_EQ(m.OutputTimeCount, 2);
  EXPECT_DOUBLE_EQ(m.OutputTimes[2], 30.0);
  EXPECT_DOUBLE_EQ(m.EndTime, endAtOpening);
  EXPECT_NE(m.TimeStepCount, 4321);
  EXPECT_FALSE(m.ResultsValid);
}

TEST_F(ControlFormTest, EmergencyCloseAsksFirst) {
  form_->SubWindow()->close();
  Flush();
  ASSERT_TRUE(Stuurgrootheden);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(689)}));
  SetRecordedAnswer(mrYes);
  form_->SubWindow()->close();
  Flush();
  EXPECT_FALSE(Stuurgrootheden);
}

// Any change of what a run computes, made in the form, makes the stored
// results those of another run; a field left as it was keeps them.
struct FieldChange {
  const char* name;
  std::function<void(TStuurgrootheden&)> edit;
  bool changesTheRun;
};
// The case's name in test listings, never its bytes.
void PrintTo(const FieldChange& c, std::ostream* os) { *os << c.name; }

class ControlFormRunChangeTest : public ControlFormTest, public ::testing::WithParamInterface<FieldChange> {};

TEST_P(ControlFormRunChangeTest, StoredResultsFollowTheQuantitiesOfTheRun) {
  Model().ResultsValid = true;
  GetParam().edit(*form_);
  form_->BitBtn1Click();
  EXPECT_EQ(Model().ResultsValid, !GetParam().changesTheRun);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, ControlFormRunChangeTest,
    ::testing::Values(
        FieldChange{"Method", [](TStuurgrootheden& f) { f.MethodItem[2]->click(); }, true},
        FieldChange{"SameMethod", [](TStuurgrootheden& f) { f.MethodItem[1]->click(); }, false},
        FieldChange{"TimeSteps",
                    [](TStuurgrootheden& f) {
                      f.SpinEdit2->setValue(40000);
                      f.SpinEdit2Exit();
                    },
                    true},
        FieldChange{"SameTimeSteps", [](TStuurgrootheden& f) { f.SpinEdit2Exit(); }, false},
        FieldChange{"StabilityParameter",
                    [](TStuurgrootheden& f) {
                      f.MaskEdit1->setText("4.0");
                      f.MaskEdit1Exit();
                    },
                    true},
        FieldChange{"OutputTimeCount",
                    [](TStuurgrootheden& f) {
                      f.SpinEdit1->setValue(f.SpinEdit1->value() + 1);
                    },
                    true},
        FieldChange{"PlaceInterval",
                    [](TStuurgrootheden& f) {
                      f.SpinEdit3->setValue(7);
                      f.SpinEdit3Exit();
                    },
                    true}),
    [](const ::testing::TestParamInfo<FieldChange>& info) { return std::string(info.param.name); });

TEST(ControlForm3DTest, ThreeDimensionalMethods) {
  ResetModel();
  Model().Is3D = true;
  NewProblem();
  SetLanguage(false);
  Model().CalculationMethod = 2;
  QMdiArea area;
  area.show();
  TStuurgrootheden* form = OpenControlQuantitiesForm(&area);
  EXPECT_TRUE(form->MethodItem[1]->isChecked());
  EXPECT_EQ(form->MethodItem[2]->text().toStdString(), "Douglas-Gunn differation method");
  form->MethodItem[2]->click();
  EXPECT_EQ(Model().CalculationMethod, 1);
  form->EmergencyClose = false;
  delete form;
}

TEST_F(ControlFormTest, TooFewTimeStepsAreRefusedWithAMessage) {
  // 0 typed into the number of time steps: a message, and the count stays.
  ASSERT_EQ(Model().TimeStepCount, 30000);
  form_->SpinEdit2->setFocus();
  form_->SpinEdit2->selectAll();
  QTest::keyClick(form_->SpinEdit2, Qt::Key_Delete);
  QTest::keyClicks(form_->SpinEdit2, "0");
  RecordedMessages().clear();
  QTest::keyClick(form_->SpinEdit2, Qt::Key_Return);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(kTxtTooFewTimeSteps) + "1000" + Txt(kTxtTooFewTimeStepsTail));
  EXPECT_EQ(Model().TimeStepCount, 30000);
  EXPECT_EQ(form_->SpinEdit2->value(), 30000);
}

}  // namespace
}  // namespace kalorvisto
