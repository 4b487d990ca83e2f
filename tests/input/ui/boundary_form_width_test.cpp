// The 3D boundary form on a 1600-pixel screen at 100 % and 125 %: whatever
// face, course and loaded part is shown, the form keeps its width, its OK,
// Cancel and Help buttons stay inside the workspace, and the corner-fraction
// fields are wide enough for the numbers they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>

#include "input/bounds_test_support.h"
#include "input/ui/boundary_face_pages.h"
#include "input/ui/boundary_form.h"
#include "shell/scaling.h"

namespace kalorvisto {
namespace {

struct ScreenCase {
  const char* name;
  int formatHeight;  // the screen format's reference height: 1080 is 100 %
  int numberFormat;  // 0 exponent (the default), 1 fixed
};

class BoundaryFormWidthTest : public InputTestBase, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    saved_ = ScreenScaling();
    Model().ScreenState.HDPI_Aware = false;
    ScreenScaling().AutomatischeSchermVerhouding = false;
    ScreenScaling().SchermHoogteVerhouding = GetParam().formatHeight;
    ScreenScaling().ScreenHeight = 1000;
    ScreenScaling().ScreenWidth = 1600;
    UseNumberFormat(GetParam().numberFormat);
    Model().Is3D = true;
    NewProblem();
    Model().ScreenState.HDPI_Aware = false;
    TData3D& d = Model().Data3D;
    d.MaxXCoord = 2, d.MaxYCoord = 1, d.MaxZCoord = 0.5;
    // A 1600 × 1000 screen: the workspace below the main window's bars.
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1600, 870);
    area_->show();
    form_ = OpenBoundaryConditionsForm(area_.get());
    ASSERT_TRUE(form_);
    pages_ = form_->FacePages();
    ASSERT_TRUE(pages_);
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    if (Randvoorwaarden) {
      Randvoorwaarden->EmergencyClose = false;
      delete Randvoorwaarden.data();
    }
    area_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenScaling() = saved_;
    ResetNumberText();
  }
  static void UseNumberFormat(int format) {
    ResetNumberText();
    NumberFormatSettings().OutputFormat = format;
    ApplyNumberFormatSettings();
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
  }

  // The form's sub-window, OK, Cancel and Help inside the workspace, the
  // width as it was, the corner fields wide enough for their text.
  void ExpectInPlace(const std::string& where) {
    QCoreApplication::processEvents();
    QMdiSubWindow* sub = form_->SubWindow();
    ASSERT_TRUE(sub);
    const QRect room(QPoint(0, 0), area_->viewport()->size());
    if (width_ == 0) width_ = sub->width();
    EXPECT_EQ(sub->width(), width_) << where;
    EXPECT_LE(sub->geometry().right(), room.right()) << where;
    for (QPushButton* b : {form_->BitBtn1, form_->BitBtn2, form_->BitBtn3}) {
      const QRect r(b->mapTo(area_->viewport(), QPoint(0, 0)), b->size());
      EXPECT_TRUE(room.contains(r)) << where << ": " << b->text().toStdString();
    }
    if (!pages_->LabeledEdit[0]->isVisible()) return;
    for (QLineEdit* e : pages_->LabeledEdit) {
      QStyleOptionFrame option;
      option.initFrom(e);
      const int text = e->fontMetrics().horizontalAdvance(e->text());
      // The room a line edit gives its text: its width less frame and margins.
      const QMargins m = e->textMargins();
      const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e).width() - m.left() -
                       m.right() - 4;
      EXPECT_GE(room, text) << where << ": \"" << e->text().toStdString() << "\"";
    }
  }

  ScreenScalingTyp saved_;
  std::unique_ptr<QMdiArea> area_;
  TRandvoorwaarden* form_ = nullptr;
  BoundaryFacePages* pages_ = nullptr;
  int width_ = 0;
};

TEST_P(BoundaryFormWidthTest, KeepsItsWidthAndButtonsOnEveryFaceAndLoad) {
  ExpectInPlace("at opening");
  // A partly loaded face with every rest-of-face choice, then every face
  // with every course, the virtual edge and the polygon page.
  Type(pages_->LabeledEdit[2], "0.6");
  Type(pages_->LabeledEdit[3], "0.6");
  Type(pages_->LabeledEdit[5], "0.75");
  ExpectInPlace("face 0 partly loaded");
  for (int rest = 0; rest < 3; ++rest) {
    pages_->RestItem[rest]->click();
    ExpectInPlace("rest of face " + std::to_string(rest));
  }
  for (int face = 0; face < 6; ++face) {
    form_->ChooseSide(face);
    ExpectInPlace("face " + std::to_string(face));
    for (int course = kCourseBlock; course <= kCourseRabtZtv; ++course) {
      form_->ChooseCourse(course);
      ExpectInPlace("face " + std::to_string(face) + " course " + std::to_string(course));
    }
    Type(pages_->LabeledEdit[6], "0.4");
    ExpectInPlace("face " + std::to_string(face) + " partly loaded");
    pages_->PageControl1->setCurrentIndex(1);
    ExpectInPlace("face " + std::to_string(face) + " polygon page");
    pages_->PageControl1->setCurrentIndex(0);
    pages_->CheckBox3->setChecked(true);
    pages_->CheckBox3Click();
    ExpectInPlace("face " + std::to_string(face) + " virtual edge");
    pages_->CheckBox3->setChecked(false);
    pages_->CheckBox3Click();
    ExpectInPlace("face " + std::to_string(face) + " loaded again");
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, BoundaryFormWidthTest,
                         ::testing::Values(ScreenCase{"At100Percent", 1080, 0}, ScreenCase{"At125Percent", 1350, 0},
                                           ScreenCase{"At100PercentFixedFormat", 1080, 1},
                                           ScreenCase{"At125PercentFixedFormat", 1350, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kalorvisto
