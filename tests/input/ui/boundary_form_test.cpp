// The boundary-conditions form driven headless: courses and their panels,
// field checks, side switch and copy, load types, OK, Cancel and closing.
#include <gtest/gtest.h>

#include "input/bounds_test_support.h"

#include <functional>

#include "case_name.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "graphs/ui/graph_window.h"
#include "input/boundary_shown_side.h"
#include "input/ui/type_count.h"
#include "input/ui/boundary_face_pages.h"
#include "input/ui/boundary_form.h"
#include "input/ui/boundary_number_cells.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/window_links.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "input/ui/delete_unasked.h"

namespace kalorvisto {
namespace {

// Drives the boundary-conditions form through its own handlers and reads the outcome from the
// shared model, the recorded messages and the visibility of the panels. Each test starts from a
// form opened in a shown workspace; it types into an edit, calls the handler that would follow,
// and compares. Closing only posts the deletion, so Flush has to run before a test asks whether
// the form is gone. Once the form has closed, form_ dangles, and the tests then ask
// Randvoorwaarden, which turns null by itself.
class BoundaryFormTest : public InputTestBase {
 protected:
  // The area is shown before the form opens, because QWidget::isVisible is true only when all
  // ancestors are shown; without it the panel checks would see false throughout.
  void SetUp() override {
    InputTestBase::SetUp();
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1400, 1000);
    area_->show();
    form_ = OpenBoundaryConditionsForm(area_.get());
    ASSERT_TRUE(form_);
  }
  // The form goes through Randvoorwaarden and not form_, since a test may already have closed it.
  // It goes before the area that holds it, and Flush then carries out the deletions still posted.
  void TearDown() override {
    CloseGraphWindow();
    DeleteUnasked(Randvoorwaarden);
    area_.reset();
    Flush();
  }
  // Outside a running event loop, processEvents does not carry out deleteLater, so the deferred
  // deletions are sent by name first.
  static void Flush() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
  // QLineEdit::setText clears the modified mark, so the mark is set after the text; the other
  // order would leave the text looking as if the program had put it there.
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
  }
  // A reference into the live model, not a copy: reading it after a form action gives the value of
  // that moment. To keep an earlier state a test must copy it first.
  static TTempRandvoorwaarden& Side(int s) { return Model().BoundaryConditions[s]; }

  std::unique_ptr<QMdiArea> area_;
  TRandvoorwaarden* form_ = nullptr;
};

TEST_F(BoundaryFormTest, OpensOnTheLeftSideWithItsCourse) {
  EXPECT_EQ(Randvoorwaarden, form_);
  ASSERT_TRUE(Links().boundaryFormExists);
  EXPECT_TRUE(Links().boundaryFormExists());
  EXPECT_EQ(ShownBoundarySide(), 0);
  EXPECT_EQ(form_->windowTitle().toStdString(), "Complexe Conditions at both sides");
  EXPECT_EQ(form_->Zijde->text().toStdString(), Txt(1028));
  EXPECT_TRUE(form_->RadioButton3->isChecked());  // RWS on the left of a new problem
  EXPECT_TRUE(form_->Panel4->isVisible());
  EXPECT_FALSE(form_->Panel1->isVisible());
  EXPECT_TRUE(form_->LoadItem[0]->isChecked());
  EXPECT_TRUE(form_->Panel16->isVisible());
  EXPECT_FALSE(form_->Panel12->isVisible());
  EXPECT_FALSE(form_->TabControl1->isVisible());
  // Compared as a number, so the blanks and decimals of the formatted field do not matter.
  EXPECT_EQ(TextToNumber(form_->MaskEdit7->text().toStdString()), 120.0);
}

// Every course kind shows its own panel alone and, except the constant,
// opens the graph of the shown side.
TEST_F(BoundaryFormTest, EveryCourseShowsItsPanelAndItsGraph) {
  form_->ChooseSide(1);
  // Entry 0 is a null filler that makes the index equal to the course number, 1 to 9. The loops
  // below start at 1 and never touch it.
  QGroupBox* panels[10] = {nullptr,        form_->Panel1,  form_->Panel3,  form_->Panel4,  form_->Panel5,
                           form_->Panel7,  form_->Panel10, form_->Panel11, form_->Panel15, form_->Panel18};
  for (int course = 1; course <= 9; ++course) {
    form_->ChooseCourse(course);
    EXPECT_EQ(Side(1).TEMPVERLOOP, course);
    // For course 3, say, k = 3 must be visible and the eight others hidden, so a panel left over
    // from the course before is caught as well.
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(panels[k]->isVisible(), k == course) << course << " " << k;
    EXPECT_EQ(form_->BitBtn4->isEnabled(), course != kCourseConstant) << course;
    if (course == kCourseConstant) continue;
    form_->BitBtn4Click();
    ASSERT_TRUE(Form2) << course;
    EXPECT_EQ(Model().GraphKind, 3);
    // The graph takes its side from this link, which must follow ChooseSide(1) and not stay at the
    // side shown on opening.
    EXPECT_EQ(Links().boundaryFormSide(), 1);
  }
  // Nine course changes on side 1 must have left the course of side 0 alone.
  EXPECT_EQ(Side(0).TEMPVERLOOP, kCourseRWS);
  // The radiation picture.
  form_->RadioGroup2Click(2);
  // The radiation graph has its own button and graph kind, 4 against 3 for the temperature course.
  form_->BitBtn5Click();
  ASSERT_TRUE(Form2);
  EXPECT_EQ(Model().GraphKind, 4);
}

TEST_F(BoundaryFormTest, RwsDurationCheckedAndBothTablesRebuilt) {
  Type(form_->MaskEdit7, "0");
  // A refused value changes neither side of the form: the edit goes back to 120 and the model
  // never takes the 0.
  form_->LeaveField(form_->MaskEdit7);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(341)}));
  EXPECT_EQ(TextToNumber(form_->MaskEdit7->text().toStdString()), 120.0);
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.QDuurTan, 120.0);

  Type(form_->MaskEdit7, "45");
  form_->MaskEdit7Exit();
  // Point 6 of the table without cooling lies at the duration itself, so 45 typed must give 45
  // there. This shows that the table was rebuilt and not just the duration stored.
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.XBRANDLTan[6], 45.0);
  form_->CheckBox5->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand; the same pattern returns
  // for the other check boxes and radio buttons.
  form_->CheckBox5Click();
  EXPECT_TRUE(Side(0).RWSBrandkromme.InclAfkoelfase);
  // With a duration of 45 the table that includes cooling has its point 13 at 136. The same point
  // is used below for the temperature: the curve is back at the start temperature there.
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.XBRANDLTanInclAfkoeling[13], 136.0);

  // A start temperature typed in the RWS panel reaches both tables and the
  // other start-temperature edits.
  Type(form_->MaskEdit8, "25");
  form_->LeaveField(form_->MaskEdit8);
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.YBRANDLTanInclAfkoeling[13], 25.0);
  // The start temperature is one value shown in several panels; an edit not refreshed here would
  // show the old value when its course is chosen.
  EXPECT_EQ(form_->MaskEdit5->text(), form_->MaskEdit8->text());
}

TEST_F(BoundaryFormTest, TextThatIsNoNumberIsRefusedAndTheKeptValueShown) {
  form_->ChooseCourse(kCourseConstant);
  // The kept values are read before anything is typed, so the expected texts below come from the
  // model and not from the edits under test.
  const double air = Side(0).LUCHTTEMP, duration = Side(0).RWSBrandkromme.QDuurTan, alfa = Side(0).Alfa;
  // One refusal: the edit, the text typed, the message it must give, and the text the edit must
  // show afterwards, which is the kept value formatted with that edit's own number of decimals (1
  // for the temperature and duration, 2 for the coefficient).
  struct Case {
    QLineEdit* edit;
    const char* typed;
    std::string message;
    std::string shown;
  };
  const Case cases[] = {
      {form_->MaskEdit1, "2x0", Txt(9504), FormatField(air, 8, 1).toStdString()},
      // a duration that is no number counts as no time at all
      {form_->MaskEdit7, "12a", Txt(341), FormatField(duration, 8, 1).toStdString()},
      // the transition coefficient says it is no number, and only a number
      // not above zero that it must be larger than zero
      {form_->MaskEdit16, "abc", Txt(9504), FormatField(alfa, 8, 2).toStdString()},
      {form_->MaskEdit16, "0", Txt(345), FormatField(alfa, 8, 2).toStdString()},
  };
  for (const Case& c : cases) {
    // The whole list is compared below, so messages of the case before must go first. That way a
    // second message for one refusal fails too.
    RecordedMessages().clear();
    Type(c.edit, c.typed);
    form_->LeaveField(c.edit);
    EXPECT_EQ(Messages(), std::vector<std::string>{c.message}) << c.typed;
    EXPECT_EQ(c.edit->text().toStdString(), c.shown) << c.typed;
  }
  // Exact comparison on purpose: a refused text must leave the stored number untouched, not write
  // back a rounded one.
  EXPECT_EQ(Side(0).LUCHTTEMP, air);
  EXPECT_EQ(Side(0).RWSBrandkromme.QDuurTan, duration);
  EXPECT_EQ(Side(0).Alfa, alfa);
  RecordedMessages().clear();
  Type(form_->LabeledEdit2, "x");
  // The emissivity differs from the fields above: a text that is no number gets the message about
  // its range, not the one about numbers.
  form_->LabeledEdit2Exit();
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(kTxtEmissivityOutsideRange)});
}

// A duration that is too long is handled differently from 0: it is not refused in favour of the
// old value but cut to MaxFireDuration, with one message, and the edit shows the cut value so that
// it agrees with the model.
TEST_F(BoundaryFormTest, ClampedDurationShowsTheMaximum) {
  form_->ChooseCourse(kCourseISO834);
  Type(form_->MaskEdit6, "3000000");
  form_->LeaveField(form_->MaskEdit6);
  EXPECT_DOUBLE_EQ(Side(0).IsoQDUUR, MaxFireDuration);
  EXPECT_EQ(form_->MaskEdit6->text(), FormatField(MaxFireDuration, 8, 1));
  EXPECT_EQ(RecordedMessages().size(), 1u);
}

TEST_F(BoundaryFormTest, SideSwitchStoresTypedValuesAndShowsEachSide) {
  Type(form_->MaskEdit16, "33");  // typed, not left
  // LeaveField is not called for the 33, so the switch itself has to store it, and into side 0,
  // before the edits are filled with the values of side 1.
  form_->ChooseSide(1);
  EXPECT_DOUBLE_EQ(Side(0).Alfa, 33.0);
  EXPECT_EQ(ShownBoundarySide(), 1);
  EXPECT_EQ(form_->Zijde->text().toStdString(), Txt(1033));
  EXPECT_EQ(TextToNumber(form_->MaskEdit16->text().toStdString()), Side(1).Alfa);
  EXPECT_TRUE(form_->RadioButton1->isChecked());  // a side without a course shows the block
  // A duration typed as 0 is checked by the switch as by leaving the field.
  form_->ChooseCourse(kCourseBlock);
  Type(form_->MaskEdit2, "0");
  form_->ChooseSide(0);
  // The exact list also proves that the first switch, with a valid 33, said nothing.
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(338)}));
  EXPECT_GT(Side(1).BlokvormigTempVerloop.Qduur, 0.0);
  // Side 0 is shown from the model again, so the 33 stored by the first switch comes back.
  EXPECT_EQ(TextToNumber(form_->MaskEdit16->text().toStdString()), 33.0);
}

// The argument of RadioGroup2Click is the index of the load: 0 gas temperature, 1 radiation, 2
// both. Panels of the temperature course and of the radiation course are shown independently, so
// with both loads one of each is visible.
TEST_F(BoundaryFormTest, LoadTypesShowTheirGroups) {
  form_->RadioGroup2Click(1);  // radiation
  EXPECT_EQ(Side(0).TypeRandvoorwaarde, kLoadRadiation);
  EXPECT_FALSE(form_->GroupBox1->isEnabled());
  EXPECT_FALSE(form_->GroupBox3->isVisible());
  EXPECT_TRUE(form_->Panel12->isVisible());
  EXPECT_TRUE(form_->GroupBox2->isVisible());
  EXPECT_FALSE(form_->BitBtn4->isEnabled());
  EXPECT_FALSE(form_->Panel4->isVisible());
  EXPECT_TRUE(form_->Panel2->isVisible());
  EXPECT_FALSE(form_->Panel16->isVisible());

  form_->RadioGroup2Click(0);
  // An imposed surface temperature is possible with the gas load alone. It is set here so that the
  // change to both loads below has something to undo.
  form_->RadioButton10->setChecked(true);
  form_->RadioButton10Click();
  EXPECT_TRUE(Side(0).DirectOpgelegdeTemp);
  EXPECT_FALSE(form_->Panel16->isVisible());
  form_->RadioGroup2Click(2);  // both: the surface temperature cannot be imposed
  EXPECT_FALSE(form_->RadioButton10->isEnabled());
  EXPECT_TRUE(form_->Panel9->isVisible());
  EXPECT_TRUE(form_->Panel4->isVisible());
  EXPECT_TRUE(form_->Panel2->isVisible());
  form_->ChooseRadiation(kRadTable);
  EXPECT_TRUE(form_->Panel6->isVisible());
  EXPECT_FALSE(form_->Panel2->isVisible());
  form_->SpinEdit1->setValue(2);  // a radiation table of two points
  form_->BitBtn1Click();
  // The flag set to true above must not reach the stored input together with both loads; it is
  // read after OK, from the model, so the form may already be closing.
  EXPECT_FALSE(Side(0).DirectOpgelegdeTemp);
  EXPECT_EQ(Side(0).TypeRandvoorwaarde, kLoadBoth);
  EXPECT_EQ(Side(0).VERLOOPSTRALING, kRadTable);
}

TEST_F(BoundaryFormTest, EmissivityOutsideZeroToOneRefused) {
  // The emissivity edit belongs to this panel; if it were hidden, the checks below would say
  // nothing about what a user can do.
  ASSERT_TRUE(form_->Panel16->isVisible());
  Type(form_->LabeledEdit2, "1,5");
  form_->LabeledEdit2Exit();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(kTxtEmissivityOutsideRange)}));
  EXPECT_DOUBLE_EQ(Model().SurfaceEmissivityLeft, 0.7);
  EXPECT_EQ(form_->LabeledEdit2->text(), FormatField(0.7, 8, 3));
  // The upper limit itself is allowed: 1 is stored, whereas the entry before it left the model at
  // 0.7.
  Type(form_->LabeledEdit2, "1");
  form_->LabeledEdit2Exit();
  EXPECT_DOUBLE_EQ(Model().SurfaceEmissivityLeft, 1.0);
  // Without flame radiation the emissivity has no use, so its edit is disabled and the picture
  // changes from Image4 to Image5.
  form_->CheckBox4->setChecked(false);
  form_->CheckBox4Click();
  EXPECT_FALSE(Model().FlameRadiationLeft);
  EXPECT_FALSE(form_->LabeledEdit2->isEnabled());
  EXPECT_TRUE(form_->Image5->isVisible());
  EXPECT_FALSE(form_->Image4->isVisible());
}

// 60 course points typed, then OK pressed and released in one pass: OK
// refuses with the refusal and the form stays; Cancel closes, saying nothing.
TEST_F(BoundaryFormTest, OkPressedWithACountTypedOutOfRangeRefuses) {
  form_->ChooseCourse(kCourseTable);
  const int points = Side(0).WillekeurigTempVerloop.NPUNTENL;
  area_->activateWindow();
  // Key presses and focus changes need an active window. The assertion stops the test here if the
  // platform does not give one, instead of letting it fail later on a missing message.
  ASSERT_TRUE(QTest::qWaitForWindowActive(area_.get()));
  RecordedMessages().clear();
  test::TypeCountThenPress(form_->SpinEdit2, "60", form_->BitBtn1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(347) + "50" + Txt(256)}));
  // A closing form is only posted for deletion. The deletions are carried out first, so that the
  // check below shows that OK really refused and not that the form was merely still waiting to go.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  ASSERT_FALSE(Randvoorwaarden.isNull());
  EXPECT_EQ(form_->SpinEdit2->value(), points);
  RecordedMessages().clear();
  // The same out-of-range count, now followed by Cancel: the field must not raise its refusal on
  // the way out.
  test::TypeCountThenPress(form_->SpinEdit2, "60", form_->BitBtn2);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_TRUE(Randvoorwaarden.isNull());
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(Side(0).WillekeurigTempVerloop.NPUNTENL, points);
}

// Course tables with more digits than their cells show: opened and not
// touched they hold nothing, and OK keeps every digit (a cell stores what
// the user typed, not the rounding it shows).
TEST_F(BoundaryFormTest, UntouchedTablesKeepTheirDigitsAtOk) {
  // The form from SetUp goes first, because the model is written directly below and the form under
  // test has to read those values as it opens. form_ dangles until the loop assigns it again.
  form_->EmergencyClose = false;
  delete form_;
  for (const bool radiation : {false, true}) {
    // r refers to the live model, so the second pass builds on the first: the temperature table is
    // still there and the radiation table is added to it.
    TTempRandvoorwaarden& r = Side(0);
    r.TEMPVERLOOP = kCourseTable;
    r.WillekeurigTempVerloop.NPUNTENL = 2;
    r.WillekeurigTempVerloop.XBRANDL[1] = 12.345;
    r.WillekeurigTempVerloop.YBRANDL[1] = 1234.5;
    r.WillekeurigTempVerloop.XBRANDL[2] = 123.456;
    r.WillekeurigTempVerloop.YBRANDL[2] = 987.654;
    if (radiation) {
      r.TypeRandvoorwaarde = kLoadBoth;
      r.VERLOOPSTRALING = kRadTable;
      r.WillekeurigStralingVerloop.NPUNTENSTR = 1;
      r.WillekeurigStralingVerloop.XBRANDSTR[1] = 33.333;
      r.WillekeurigStralingVerloop.YBRANDSTR[1] = 45.678;
    }
    // A copy, unlike r, taken before the form opens; the comparison after OK would otherwise hold
    // the model against itself.
    const TTempRandvoorwaarden before = r;
    form_ = OpenBoundaryConditionsForm(area_.get());
    ASSERT_TRUE(form_);
    EXPECT_FALSE(form_->HoldsUnconfirmedInput());
    // Going to the other side and back makes the form store side 0 and fill its cells again, two
    // more moments at which rounded cell texts could replace the stored digits.
    form_->ChooseSide(1);
    form_->ChooseSide(0);
    form_->BitBtn1Click();
    Flush();
    EXPECT_TRUE(Randvoorwaarden.isNull());
    // Compares the whole side, so a change in a field that the tables do not show is found as
    // well.
    EXPECT_TRUE(Side(0) == before) << radiation;
    EXPECT_EQ(Side(0).WillekeurigTempVerloop.YBRANDL[1], 1234.5);
  }
}

TEST_F(BoundaryFormTest, PointCountsAndTables) {
  form_->ChooseCourse(kCourseTable);
  const int points = Side(0).WillekeurigTempVerloop.NPUNTENL;
  // 60 points: refused, never cut to 6 on the way nor to 50.
  test::TypeCount(form_->SpinEdit2, "60");
  QApplication::processEvents();  // the field says its refusal once typing ended
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(347) + "50" + Txt(256)}));
  EXPECT_EQ(Side(0).WillekeurigTempVerloop.NPUNTENL, points);
  EXPECT_EQ(form_->SpinEdit2->value(), points);
  // The grid keeps one row even when the table has no points, hence the lower limit of 1.
  EXPECT_EQ(form_->HyperGrid1->rowCount(), std::max(points, 1));
  RecordedMessages().clear();
  form_->RadioGroup2Click(2);
  form_->ChooseRadiation(kRadTable);
  ASSERT_TRUE(form_->SpinEdit1->isVisible());
  // 51 is the first count above the limit of 50, and the radiation table gives the same message as
  // the temperature table.
  test::TypeCount(form_->SpinEdit1, "51");
  QApplication::processEvents();
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(347) + "50" + Txt(256)}));
  // A count within range is stored and the grid resized at once; only the refusal waits for the
  // event loop.
  test::TypeCount(form_->SpinEdit2, "7");
  EXPECT_EQ(Side(0).WillekeurigTempVerloop.NPUNTENL, 7);
  EXPECT_EQ(form_->HyperGrid1->rowCount(), 7);
  // Grid rows count from 0 and the model's points from 1, so row 1 is point 2. Column 1 holds the
  // time and column 2 the temperature.
  form_->HyperGrid1->item(1, 1)->setText("6");
  form_->HyperGrid1->item(1, 2)->setText("1100");
  form_->HyperGrid1Exit();
  EXPECT_DOUBLE_EQ(Side(0).WillekeurigTempVerloop.XBRANDL[2], 6.0);
  EXPECT_DOUBLE_EQ(Side(0).WillekeurigTempVerloop.YBRANDL[2], 1100.0);

  // A letter typed into a cell of the radiation table stays as typed, and
  // the edit is refused as a whole: the cell keeps its value.
  QStyleOptionViewItem option;
  const QModelIndex index = form_->HyperGrid2->model()->index(0, 1);
  // One point gives the radiation grid a row 0 with a filled cell, whose text is then kept for the
  // comparison.
  form_->SpinEdit1->setValue(1);
  const QString kept = form_->HyperGrid2->item(0, 1)->text();
  // The delegate is called directly, without opening the cell in the view. The editor gets no
  // parent, so the unique_ptr has to delete it.
  std::unique_ptr<QWidget> editor(form_->HyperGrid2->itemDelegate()->createEditor(nullptr, option, index));
  auto* line = qobject_cast<QLineEdit*>(editor.get());
  ASSERT_TRUE(line);
  QTest::keyClicks(line, "1a2");
  // The editor does not block the letter while typing; the refusal comes when the text is handed
  // to the model. Dropping the letter would turn 1a2 into 12, a number nobody meant.
  EXPECT_EQ(line->text(), "1a2");
  RecordedMessages().clear();
  form_->HyperGrid2->itemDelegate()->setModelData(line, form_->HyperGrid2->model(), index);
  QApplication::processEvents();  // the refusal is said after the edit
  EXPECT_EQ(form_->HyperGrid2->item(0, 1)->text(), kept);
  EXPECT_EQ(Messages(), std::vector<std::string>{Txt(9504)});
}

TEST_F(BoundaryFormTest, CopyOfTheLeftSideAfterAQuestion) {
  form_->ChooseSide(1);
  Type(form_->MaskEdit16, "21");
  form_->RadioButton13->setChecked(true);
  form_->RadioButton13Click();  // answered No
  // The button acts as a command and not as a state: it is released after No and, below, after Yes
  // too, so that it can be used again.
  EXPECT_FALSE(form_->RadioButton13->isChecked());
  EXPECT_EQ(Side(1).TEMPVERLOOP, kCourseBlock);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(Messages()[0], "Are you sure?");

  SetRecordedAnswer(mrYes);
  form_->RadioButton13->setChecked(true);
  form_->RadioButton13Click();
  EXPECT_FALSE(form_->RadioButton13->isChecked());
  EXPECT_DOUBLE_EQ(Side(1).Alfa, Side(0).Alfa);  // the typed 21 was stored, then overwritten
  EXPECT_EQ(Side(1).TEMPVERLOOP, kCourseRWS);
  // The copy changes the data of the side shown but not which side is shown; the course button
  // must follow the copied RWS course.
  EXPECT_EQ(ShownBoundarySide(), 1);
  EXPECT_TRUE(form_->RadioButton3->isChecked());
}

TEST_F(BoundaryFormTest, OkStoresChecksTablesAndCloses) {
  ProblemModel& m = Model();
  // Set after the form has opened, since opening clears the results mark. The false values
  // expected at the end therefore come from OK.
  m.ResultsValid = m.ExampleLoaded = true;
  m.ProblemModified = false;
  form_->ChooseSide(1);
  form_->ChooseCourse(kCourseTable);
  // Empties the table of side 1, after which the test goes back to side 0: OK has to check the
  // side that is not shown as well.
  form_->SpinEdit2->setValue(0);
  form_->ChooseSide(0);
  form_->BitBtn1Click();  // refused: the right table is empty
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(9309)}));
  // The refusal brings the faulty side into view, and the problem must not yet count as modified.
  // The edits that follow therefore work on side 1 without another switch.
  EXPECT_EQ(ShownBoundarySide(), 1);
  EXPECT_TRUE(Randvoorwaarden);
  EXPECT_FALSE(m.ProblemModified);

  form_->SpinEdit2->setValue(3);
  // Typed but not left, so OK has to store the 44 itself.
  Type(form_->MaskEdit16, "44");
  form_->BitBtn1Click();
  Flush();
  EXPECT_FALSE(Randvoorwaarden);
  EXPECT_FALSE(Links().boundaryFormExists());
  EXPECT_DOUBLE_EQ(Side(1).Alfa, 44.0);
  EXPECT_TRUE(m.ProblemModified);
  EXPECT_FALSE(m.ResultsValid);
  EXPECT_FALSE(m.ExampleLoaded);
}

TEST_F(BoundaryFormTest, CancelPutsBackTheCopy) {
  ProblemModel& m = Model();
  m.ProblemModified = false;
  // Copies of the whole RWS record and of the ISO duration, taken before any typing. They cover
  // the derived tables too, which the 45 typed below rebuilds.
  const RWSBrandkrommeTyp rwsAtOpening = Side(0).RWSBrandkromme;
  const double isoAtOpening = Side(0).IsoQDUUR;
  Type(form_->MaskEdit7, "45");
  form_->MaskEdit7Exit();
  form_->ChooseCourse(kCourseISO834);
  Type(form_->MaskEdit6, "80");
  form_->LeaveField(form_->MaskEdit6);
  form_->BitBtn2Click();
  Flush();
  EXPECT_FALSE(Randvoorwaarden);
  EXPECT_EQ(Side(0).TEMPVERLOOP, kCourseRWS);
  EXPECT_DOUBLE_EQ(Side(0).RWSBrandkromme.QDuurTan, 120.0);
  // The RWS tables come back with their duration, as they were at opening.
  EXPECT_TRUE(Side(0).RWSBrandkromme == rwsAtOpening);
  // Every edit of the form goes, the course durations too.
  EXPECT_DOUBLE_EQ(Side(0).IsoQDUUR, isoAtOpening);
  EXPECT_FALSE(m.ProblemModified);
}

// Opening the form clears the results-valid mark; a Cancel that leaves the
// input as it was at opening gives valid results back, so that the next
// calculation reuses them. Input Cancel does not put back, or a run of
// other input since opening, leaves them cleared.
struct CancelResultsCase {
  // Written as plain words with spaces; CaseName turns it into a name that gtest accepts.
  const char* name;
  bool is3D;
  bool validAtOpening;
  // Runs between opening and Cancel, and stands for both what the user edits and what a
  // calculation does meanwhile.
  std::function<void(TRandvoorwaarden&)> edit;
  bool validAfterCancel;
};

// BoundaryFormTest cannot serve here, since its SetUp opens the form, whereas the results and
// their mark have to be in place before opening. The parameter comes through WithParamInterface
// because the base is already a test fixture.
class CancelResultsTest : public InputTestBase, public ::testing::WithParamInterface<CancelResultsCase> {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    ProblemModel& m = Model();
    // The dimension is set first, so that NewProblem runs with it.
    m.Is3D = GetParam().is3D;
    NewProblem();
    // Results of a run before.
    m.Temperatures1D.assign(2, std::vector<float>{0.0f, 20.0f, 21.0f});
    // Both result sets are filled whatever the dimension, and large enough for RunWritesResults,
    // which writes element [1][2] of each.
    m.Data3D.TN3D.assign(2, TPlotTempRow(4, 20.0));
    m.ResultsValid = GetParam().validAtOpening;
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1400, 1000);
    area_->show();
  }
  void TearDown() override {
    DeleteUnasked(Randvoorwaarden);
    area_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  std::unique_ptr<QMdiArea> area_;
};

// What a calculation does to the results while the form is open.
void RunWritesResults(bool finished) {
  ProblemModel& m = Model();
  m.Temperatures1D[1][2] = 400.0f;
  m.Data3D.TN3D[1][2] = 400.0;
  ++m.ResultsSerial;
  m.ResultsValid = finished;
}

// Does the same as BoundaryFormTest::Type, which is protected and so out of reach of the case
// functions below.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setText(text);
  edit->setModified(true);
}

TEST_P(CancelResultsTest, KeepsValidResultsOnlyForTheInputTheyBelongTo) {
  TRandvoorwaarden* form = OpenBoundaryConditionsForm(area_.get());
  ASSERT_TRUE(form);
  // Without this check the cases that expect true would also pass if opening never cleared the
  // mark and Cancel did nothing.
  EXPECT_FALSE(Model().ResultsValid) << "opening clears the mark";
  GetParam().edit(*form);
  form->BitBtn2Click();
  // Read right after the click, without processing events: Cancel must settle the mark itself and
  // not leave it to the later deletion of the form.
  EXPECT_EQ(Model().ResultsValid, GetParam().validAfterCancel);
}

// The outcome depends on two questions: were there valid results, and do the ones now stored
// belong to the input that Cancel leaves behind? A run during the form's life is therefore no
// reason by itself to drop them: the last case keeps the new results because the input was not
// edited.
INSTANTIATE_TEST_SUITE_P(
    Cases, CancelResultsTest,
    ::testing::Values(
        CancelResultsCase{"1D nothing changed", false, true, [](TRandvoorwaarden&) {}, true},
        CancelResultsCase{"3D nothing changed", true, true, [](TRandvoorwaarden&) {}, true},
        CancelResultsCase{"results not valid at opening", true, false, [](TRandvoorwaarden&) {}, false},
        CancelResultsCase{"1D course and transition put back by Cancel", false, true,
                          [](TRandvoorwaarden& f) {
                            f.ChooseCourse(kCourseBlock);
                            TypeInto(f.MaskEdit16, "44");
                            f.LeaveField(f.MaskEdit16);
                            // Side 1 has no course yet and is shown with the block. Merely looking
                            // at it must not count as changed input.
                            f.ChooseSide(1);
                          },
                          true},
        CancelResultsCase{"3D every face shown and a corner put back by Cancel", true, true,
                          [](TRandvoorwaarden& f) {
                            // The form opens on face 0, so the round visits the five others and
                            // ends where it began.
                            for (int face : {1, 2, 3, 4, 5, 0}) f.ChooseSide(face);
                            TypeInto(f.FacePages()->LabeledEdit[2], "0.5");
                            // Turns the page while the corner value is typed but not left; Cancel
                            // has to undo that value as well.
                            f.FacePages()->PageControl1->setCurrentIndex(1);
                          },
                          true},
        CancelResultsCase{"1D course duration put back by Cancel", false, true,
                          [](TRandvoorwaarden& f) {
                            f.ChooseCourse(kCourseISO834);
                            TypeInto(f.MaskEdit6, "80");
                            f.LeaveField(f.MaskEdit6);
                          },
                          true},
        CancelResultsCase{"3D run stopped since opening", true, true,
                          [](TRandvoorwaarden&) { RunWritesResults(false); }, false},
        CancelResultsCase{"3D run of other input since opening", true, true,
                          [](TRandvoorwaarden& f) {
                            // The run finishes and sets the mark to true, but for the block
                            // course. Cancel brings back the course from opening, to which those
                            // results do not belong.
                            f.ChooseCourse(kCourseBlock);
                            RunWritesResults(true);
                          },
                          false},
        CancelResultsCase{"1D run of the same input since opening", false, true,
                          [](TRandvoorwaarden&) { RunWritesResults(true); }, true}),
    [](const auto& info) { return CaseName(info.param.name); });

TEST_F(BoundaryFormTest, EmergencyCloseAsksFirst) {
  Type(form_->MaskEdit16, "17");
  form_->LeaveField(form_->MaskEdit16);
  RecordedMessages().clear();
  // Closes the window itself, not through OK or Cancel, which is the way that asks. After No the
  // form must survive the flush.
  form_->SubWindow()->close();  // answered No
  Flush();
  ASSERT_TRUE(Randvoorwaarden);
  EXPECT_EQ(Messages(), (std::vector<std::string>{Txt(689)}));
  SetRecordedAnswer(mrYes);
  form_->SubWindow()->close();
  Flush();
  EXPECT_FALSE(Randvoorwaarden);
  // Closing this way differs from Cancel: the 17 stored on leaving the field stays in the model.
  EXPECT_DOUBLE_EQ(Side(0).Alfa, 17.0);
}

TEST_F(BoundaryFormTest, ReopeningReplacesTheOpenForm) {
  // A QPointer becomes null when its object is deleted, so the old form can be checked after form_
  // has been overwritten.
  QPointer<TRandvoorwaarden> first = form_;
  form_ = OpenBoundaryConditionsForm(area_.get());
  Flush();
  EXPECT_FALSE(first);
  EXPECT_EQ(Randvoorwaarden, form_);
  // Replacing the form must not raise the question that closing its window does.
  EXPECT_TRUE(RecordedMessages().empty());
}

// Whether one of the labels inside `panel` shows `text`.
bool PanelShowsLabel(QWidget* panel, const QString& text) {
  // findChildren searches all levels and also finds hidden labels, so captions in panels of
  // courses not now chosen can be checked too. The text has to match exactly.
  for (QLabel* l : panel->findChildren<QLabel*>())
    if (l->text() == text) return true;
  return false;
}

TEST_F(BoundaryFormTest, LanguageSwitchRenewsThePanelCaptionsAndKeepsTheValues) {
  // 95 differs from the 120 of a new problem, so a form that refilled its fields with defaults on
  // the switch would be noticed.
  Type(form_->MaskEdit7, "95");
  form_->LeaveField(form_->MaskEdit7);
  const QString duration = form_->MaskEdit7->text();
  ASSERT_EQ(form_->GroupBox2->title(), "Distribution INCIDENT radiation");
  ASSERT_TRUE(PanelShowsLabel(form_->Panel4, "Magnitude air/gas temperature, at t = 0 [°C]"));
  // The switch as the main window sends it: to the workspace.
  SetLanguage(true);
  QEvent change(QEvent::LanguageChange);
  // sendEvent delivers at once and does not take ownership, so the event can live on the stack and
  // be sent again for the way back.
  QCoreApplication::sendEvent(area_.get(), &change);
  EXPECT_EQ(form_->LoadItem[0]->text(), "1. Lucht/gastemperatuur");
  EXPECT_EQ(form_->RadioGroup2->title(), "Soort warmtebelasting");
  EXPECT_EQ(form_->GroupBox2->title(), "Verloop INVALLENDE straling");
  EXPECT_EQ(form_->GroupBox3->title(), "Overgangscondities");
  EXPECT_EQ(form_->Panel4->title(), "Standaard RWS TEMPERATUURverloop");
  EXPECT_EQ(form_->Panel2->title(), "Blokvormig STRALINGSverloop");
  EXPECT_EQ(form_->CheckBox5->text(), "Inclusief afkoelingsfase");
  EXPECT_EQ(form_->CheckBox1->text(), "Is er terugstraling aanwezig?");
  EXPECT_EQ(form_->BitBtn4->text(), "Plaatje");
  EXPECT_EQ(form_->HyperGrid1->horizontalHeaderItem(2)->text(), "Temperatuur [°C]");
  EXPECT_TRUE(PanelShowsLabel(form_->Panel4, "Grootte lucht/gastemperatuur, op t = 0 [°C]"));
  // Panel5 and Panel15 are hidden while the RWS course is shown; their captions must be renewed
  // all the same, or choosing their course later would show the old language.
  EXPECT_TRUE(PanelShowsLabel(form_->Panel5, "Aantal datapunten"));
  EXPECT_TRUE(PanelShowsLabel(form_->Panel15, "Constante temperatuur [°C]"));
  EXPECT_TRUE(PanelShowsLabel(form_->Panel16, "geleiding"));
  // The values and what is shown stay.
  EXPECT_EQ(form_->MaskEdit7->text(), duration);
  EXPECT_TRUE(form_->RadioButton3->isChecked());
  EXPECT_TRUE(form_->Panel4->isVisible());
  EXPECT_FALSE(form_->Panel1->isVisible());
  EXPECT_TRUE(form_->LoadItem[0]->isChecked());
  EXPECT_EQ(ShownBoundarySide(), 0);
  // And back.
  SetLanguage(false);
  QCoreApplication::sendEvent(area_.get(), &change);
  EXPECT_EQ(form_->GroupBox2->title(), "Distribution INCIDENT radiation");
  EXPECT_TRUE(PanelShowsLabel(form_->Panel4, "Magnitude air/gas temperature, at t = 0 [°C]"));
  EXPECT_EQ(form_->MaskEdit7->text(), duration);
}

// Uses no fixture, so it resets the model, language and messages itself. In 3D the six faces get
// tabs in place of the side switch, and the choice of load is hidden.
TEST(BoundaryForm3DTest, FacesCarryTheGasLoad) {
  ResetModel();
  Model().Is3D = true;
  NewProblem();
  SetLanguage(false);
  RecordedMessages().clear();
  QMdiArea area;
  area.show();
  TRandvoorwaarden* form = OpenBoundaryConditionsForm(&area);
  EXPECT_EQ(form->TabControl1->count(), 6);
  EXPECT_FALSE(form->TabSet1->isVisible());
  EXPECT_FALSE(form->RadioGroup2->isVisible());
  EXPECT_FALSE(form->Panel16->isVisible());
  form->ChooseSide(3);
  EXPECT_EQ(ShownBoundarySide(), 3);
  form->ChooseCourse(kCourseConstant);
  // Written past the form, since the form offers no choice of load in 3D. OK must bring face 2
  // back to the gas load, although face 3 is the one shown.
  Model().BoundaryConditions[2].TypeRandvoorwaarde = kLoadBoth;
  form->BitBtn1Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Randvoorwaarden);
  EXPECT_EQ(Model().BoundaryConditions[3].TEMPVERLOOP, kCourseConstant);
  for (int f = 0; f < 6; ++f) EXPECT_EQ(Model().BoundaryConditions[f].TypeRandvoorwaarde, kLoadGas) << f;
}

}  // namespace
}  // namespace kalorvisto
