// The 3D boundary form on a 1600-pixel screen at 100 % and 125 %: whatever
// face, course and loaded part is shown, the form keeps its width, its OK,
// Cancel and Help buttons stay inside the workspace, and the corner-fraction
// fields are wide enough for the numbers they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabWidget>

#include <algorithm>
#include <vector>

#include "case_name.h"
#include "input/bounds_test_support.h"
#include "input/ui/boundary_face_pages.h"
#include "input/ui/boundary_form.h"
#include "shell/scaling.h"
#include "input/ui/delete_unasked.h"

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
    DeleteUnasked(Randvoorwaarden);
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

// Every control of the 3D form whole and within reach, on the screens the
// program is used on: 1080 and 1000 pixels high, at 100 % and 125 %, in
// both languages. The face tabs stay in sight however far the page is
// scrolled; no label, button, field or tab is narrower or lower than it
// needs, and none reaches past the page, which has no horizontal scroll bar.
struct LayoutCase {
  const char* name;
  int formatHeight;   // 1080 is 100 %, 1350 is 125 %
  int screenHeight;   // the workspace is what the main window leaves of it
  bool dutch;
};

class BoundaryFormLayoutTest : public InputTestBase, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    saved_ = ScreenScaling();
    SetLanguage(GetParam().dutch);
    ScreenScaling().AutomatischeSchermVerhouding = false;
    ScreenScaling().SchermHoogteVerhouding = GetParam().formatHeight;
    ScreenScaling().ScreenHeight = GetParam().screenHeight;
    ScreenScaling().ScreenWidth = 1600;
    Model().Is3D = true;
    NewProblem();
    Model().ScreenState.HDPI_Aware = false;
    TData3D& d = Model().Data3D;
    d.MaxXCoord = 2, d.MaxYCoord = 1, d.MaxZCoord = 0.5;
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1600, GetParam().screenHeight - 130);
    area_->show();
    form_ = OpenBoundaryConditionsForm(area_.get());
    ASSERT_TRUE(form_);
    pages_ = form_->FacePages();
    QCoreApplication::processEvents();
  }
  void TearDown() override {
    DeleteUnasked(Randvoorwaarden);
    area_.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScreenScaling() = saved_;
    SetLanguage(false);
  }

  // What is cut or out of reach, each with where it was seen.
  std::vector<std::string> Faults(const std::string& where) {
    QCoreApplication::processEvents();
    std::vector<std::string> faults;
    auto fault = [&](QWidget* w, const std::string& what) {
      QString text;
      if (auto* l = qobject_cast<QLabel*>(w)) text = l->text();
      if (auto* b = qobject_cast<QAbstractButton*>(w)) text = b->text();
      if (auto* g = qobject_cast<QGroupBox*>(w)) text = g->title();
      faults.push_back(where + ": " + w->metaObject()->className() + " \"" + text.toStdString() + "\" " + what);
    };
    // The face tabs: in sight with the page scrolled to its end, each tab whole.
    QScrollBar* bar = form_->findChild<QScrollArea*>()->verticalScrollBar();
    bar->setValue(bar->maximum());
    QCoreApplication::processEvents();
    QTabBar* tabs = form_->TabControl1;
    if (tabs->visibleRegion().boundingRect() != tabs->rect()) fault(tabs, "scrolled out of sight");
    for (int t = 0; t < tabs->count(); ++t)
      if (!tabs->rect().contains(tabs->tabRect(t))) fault(tabs, "tab " + tabs->tabText(t).toStdString() + " cut");
    bar->setValue(0);
    QCoreApplication::processEvents();
    QWidget* page = form_->findChild<QScrollArea*>()->widget();
    for (QWidget* w : form_->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(form_) || w->width() == 0) continue;
      const bool control = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w) ||
                           qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                           qobject_cast<QGroupBox*>(w) || qobject_cast<QTabBar*>(w);
      if (!control || qobject_cast<QLineEdit*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget()))
        continue;
      const QSize least = w->minimumSizeHint();
      if (w->width() < least.width()) fault(w, "narrower than it needs");
      if (w->height() < least.height()) fault(w, "lower than it needs");
      if (page->isAncestorOf(w)) {
        const QRect onPage(w->mapTo(page, QPoint(0, 0)), w->size());
        if (onPage.right() > page->width() - 1 || onPage.left() < 0) fault(w, "past the page's edge");
      }
      if (auto* e = qobject_cast<QLineEdit*>(w); e && !e->text().isEmpty()) {
        QStyleOptionFrame option;
        option.initFrom(e);
        const int room = e->style()->subElementRect(QStyle::SE_LineEditContents, &option, e).width() -
                         e->textMargins().left() - e->textMargins().right() - 4;
        if (room < e->fontMetrics().horizontalAdvance(e->text())) fault(w, "shows \"" + e->text().toStdString() + "\" cut");
      }
    }
    // The page fits the form's width: no horizontal scroll bar to reach the rest.
    if (page->width() < page->minimumSizeHint().width()) faults.push_back(where + ": the page is cut on the right");
    return faults;
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
  }

  ScreenScalingTyp saved_;
  std::unique_ptr<QMdiArea> area_;
  TRandvoorwaarden* form_ = nullptr;
  BoundaryFacePages* pages_ = nullptr;
};

TEST_P(BoundaryFormLayoutTest, EveryControlWholeAndTheFaceTabsInSight) {
  std::vector<std::string> faults = Faults("at opening");
  auto add = [&](const std::string& where) {
    for (const std::string& f : Faults(where)) faults.push_back(f);
  };
  Type(pages_->LabeledEdit[2], "0.6");
  Type(pages_->LabeledEdit[5], "0.75");
  for (int rest = 0; rest < 3; ++rest) {
    pages_->RestItem[rest]->click();
    add("rest of face " + std::to_string(rest));
  }
  for (int face = 0; face < 6; ++face) {
    form_->ChooseSide(face);
    for (int course = kCourseBlock; course <= kCourseRabtZtv; ++course) {
      form_->ChooseCourse(course);
      add("face " + std::to_string(face) + " course " + std::to_string(course));
    }
    Type(pages_->LabeledEdit[6], "0.4");
    pages_->PageControl1->setCurrentIndex(1);
    add("face " + std::to_string(face) + " polygon page");
    pages_->PageControl1->setCurrentIndex(0);
    pages_->CheckBox3->setChecked(true);
    pages_->CheckBox3Click();
    add("face " + std::to_string(face) + " virtual edge");
    pages_->CheckBox3->setChecked(false);
    pages_->CheckBox3Click();
  }
  // One of each, not the same fault over every face and course.
  std::sort(faults.begin(), faults.end());
  faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
  std::string all;
  for (std::size_t i = 0; i < faults.size() && i < 40; ++i) all += faults[i] + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, BoundaryFormLayoutTest,
                         ::testing::Values(LayoutCase{"1080 high at 100 % English", 1080, 1080, false},
                                           LayoutCase{"1080 high at 100 % Dutch", 1080, 1080, true},
                                           LayoutCase{"1080 high at 125 % English", 1350, 1080, false},
                                           LayoutCase{"1080 high at 125 % Dutch", 1350, 1080, true},
                                           LayoutCase{"1000 high at 100 % English", 1080, 1000, false},
                                           LayoutCase{"1000 high at 100 % Dutch", 1080, 1000, true},
                                           LayoutCase{"1000 high at 125 % English", 1350, 1000, false},
                                           LayoutCase{"1000 high at 125 % Dutch", 1350, 1000, true}),
                         [](const auto& info) { return CaseName(info.param.name); });

}  // namespace
}  // namespace kalorvisto
