// A count field takes a count when typing ends, and one typed outside its
// range is refused with the shared refusal, once, after the field shows its
// old value again; nothing is said when the form closed meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "input/ui/type_count.h"
#include "platform/message_box.h"
#include "platform/ui/count_spin_box.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

class CountSpinBoxTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(false);
    SetMessageBoxPresenter({});
    RecordedMessages().clear();
    form_ = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(form_.get());
    field_ = new CountSpinBox(form_.get());
    field_->setRange(1, 25);
    field_->setValue(5);
    layout->addWidget(field_);
    other_ = new QPushButton("other", form_.get());
    layout->addWidget(other_);
    SayCountRefusals(field_);
    QObject::connect(field_, &QSpinBox::valueChanged, [this](int v) { taken_.push_back(v); });
    form_->show();
    // Focus moves, and typing ends on leaving the field, in the active window.
    form_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_.get()));
  }
  // The count typed into the field, which keeps the focus.
  void TypeWithoutEnter(const QString& text) {
    field_->setFocus();
    field_->selectAll();
    QTest::keyClick(field_, Qt::Key_Delete);
    QTest::keyClicks(field_, text);
  }
  static std::vector<std::string> Messages() {
    QApplication::processEvents();
    std::vector<std::string> out;
    for (const auto& r : RecordedMessages()) out.push_back(r.text);
    return out;
  }

  std::unique_ptr<QWidget> form_;
  CountSpinBox* field_ = nullptr;
  QPushButton* other_ = nullptr;
  std::vector<int> taken_;
};

TEST_F(CountSpinBoxTest, ACountInRangeIsTakenOnceWhenTypingEnds) {
  test::TypeCount(field_, "16");
  EXPECT_EQ(taken_, std::vector<int>{16});
  EXPECT_TRUE(Messages().empty());
}

TEST_F(CountSpinBoxTest, ACountOutOfRangeIsRefusedOnceAndTheOldOneStays) {
  for (const char* typed : {"26", "0", "123456789"}) {
    RecordedMessages().clear();
    test::TypeCount(field_, typed);
    EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(std::stoll(typed), 1, 25)})) << typed;
    EXPECT_EQ(field_->value(), 5) << typed;
    // Leaving the field afterwards says nothing more.
    other_->setFocus();
    EXPECT_EQ(Messages().size(), 1u) << typed;
  }
  EXPECT_TRUE(taken_.empty());
}

// A field with words of its own for a count above its range says them, in
// the program's language; below the range it says the shared refusal.
TEST_F(CountSpinBoxTest, AboveItsRangeAFieldSaysItsOwnWords) {
  field_->SetAboveRangeText(255);
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    for (const char* typed : {"26", "0"}) {
      RecordedMessages().clear();
      test::TypeCount(field_, typed);
      const std::string expected = std::string(typed) == "26" ? Txt(255) + "25" + Txt(256)
                                                               : CountOutOfRangeMessage(0, 1, 25);
      EXPECT_EQ(Messages(), (std::vector<std::string>{expected})) << typed;
      EXPECT_EQ(field_->value(), 5) << typed;
    }
  }
  SetLanguage(false);
  EXPECT_TRUE(taken_.empty());
}

TEST_F(CountSpinBoxTest, LeavingTheFieldRefusesAsEnterDoes) {
  TypeWithoutEnter("30");
  other_->setFocus();
  EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(30, 1, 25)}));
  EXPECT_EQ(field_->value(), 5);
}

TEST_F(CountSpinBoxTest, AFormClosedMeanwhileSaysNothing) {
  TypeWithoutEnter("30");
  // A press on Cancel ends the typing and closes the form.
  other_->setFocus();
  ASSERT_FALSE(field_->hasFocus());
  form_->close();
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(field_->value(), 5);
}

// A field on a page of tabs: a press on another tab hides the page with the
// field still typing; the form is open, so the refusal is said.
TEST_F(CountSpinBoxTest, ATabLeftWhileTypingStillRefuses) {
  QWidget form;
  auto* layout = new QVBoxLayout(&form);
  auto* tabs = new QTabWidget(&form);
  layout->addWidget(tabs);
  auto* page = new QWidget;
  auto* pageLayout = new QVBoxLayout(page);
  auto* field = new CountSpinBox(page);
  field->setRange(1, 25);
  field->setValue(5);
  pageLayout->addWidget(field);
  tabs->addTab(page, "one");
  tabs->addTab(new QWidget, "two");
  SayCountRefusals(field);
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  field->setFocus();
  field->selectAll();
  QTest::keyClick(field, Qt::Key_Delete);
  QTest::keyClicks(field, "30");
  tabs->setCurrentIndex(1);
  EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(30, 1, 25)}));
  EXPECT_EQ(field->value(), 5);
}

// A quick click or a touch presses and releases a button in one pass of
// events: the press ends the typing, the release clicks, before the refusal
// queued by the press could be said. OK refuses then, saying the refusal
// once; Cancel closes and says nothing.
TEST_F(CountSpinBoxTest, OkPressedAndReleasedInOnePassRefusesCancelDoesNot) {
  for (const bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    SetUp();
    int closed = 0;
    QObject::connect(other_, &QPushButton::clicked, form_.get(), [&] {
      if (ok && SayCountRefusalsBeforeOk(form_.get())) return;
      ++closed;
      form_->close();
    });
    TypeWithoutEnter("30");
    QTest::mousePress(other_, Qt::LeftButton);
    QTest::mouseRelease(other_, Qt::LeftButton);
    if (ok) {
      EXPECT_EQ(closed, 0);
      EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(30, 1, 25)}));
      // Once said, the next OK goes on with the count the field shows.
      other_->click();
      EXPECT_EQ(closed, 1);
      EXPECT_EQ(Messages().size(), 1u);
    } else {
      EXPECT_EQ(closed, 1);
      EXPECT_TRUE(Messages().empty());
    }
    EXPECT_EQ(field_->value(), 5);
  }
}

// OK pressed by its shortcut while the field still has the focus and the
// number typed: the typing ends and the refusal is said at once.
TEST_F(CountSpinBoxTest, OkWhileStillTypingEndsTheTypingAndRefuses) {
  TypeWithoutEnter("30");
  ASSERT_TRUE(field_->hasFocus());
  EXPECT_TRUE(SayCountRefusalsBeforeOk(form_.get()));
  EXPECT_EQ(Messages(), (std::vector<std::string>{CountOutOfRangeMessage(30, 1, 25)}));
  EXPECT_EQ(field_->value(), 5);
  // A count in range typed the same way is taken and refuses nothing.
  TypeWithoutEnter("7");
  EXPECT_FALSE(SayCountRefusalsBeforeOk(form_.get()));
  EXPECT_EQ(field_->value(), 7);
}

}  // namespace
}  // namespace kalorvisto
