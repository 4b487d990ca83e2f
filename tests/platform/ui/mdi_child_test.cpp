// Children of the workspace: a fixed-layout form keeps its own size while
// another window is maximized, at its opening and at each later activation;
// a resizable one follows the workspace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <memory>

#include "platform/ui/mdi_child.h"

namespace kalorvisto {
namespace {

class MdiChildTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area_ = std::make_unique<QMdiArea>();
    area_->resize(1400, 900);
    area_->show();
    big_ = AddWorkspaceChild(area_.get(), new QLabel("graph"), nullptr);
    big_->show();
    big_->showMaximized();
    Settle();
  }
  static void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
  }
  static QWidget* FixedForm() {
    auto* form = new QLabel("form");
    form->setFixedSize(300, 200);
    return form;
  }
  std::unique_ptr<QMdiArea> area_;
  QMdiSubWindow* big_ = nullptr;
};

TEST_F(MdiChildTest, FixedFormOpensAndReturnsAtItsOwnSize) {
  QMdiSubWindow* form = AddWorkspaceChild(area_.get(), FixedForm(), nullptr, ChildLayout::Fixed);
  const QSize own = form->size();
  form->show();
  Settle();
  EXPECT_FALSE(form->isMaximized());
  EXPECT_EQ(form->size(), own);
  EXPECT_LT(form->width(), 600);
  EXPECT_TRUE(big_->isMaximized());
  EXPECT_FALSE(form->windowFlags() & Qt::WindowMaximizeButtonHint);
  // Back to the maximized window and to the form again.
  area_->setActiveSubWindow(big_);
  Settle();
  area_->setActiveSubWindow(form);
  Settle();
  EXPECT_FALSE(form->isMaximized());
  EXPECT_EQ(form->size(), own);
  EXPECT_TRUE(big_->isMaximized());
  EXPECT_EQ(area_->activeSubWindow(), form);
}

TEST_F(MdiChildTest, ResizableWindowIsMaximizedAlong) {
  QMdiSubWindow* other = AddWorkspaceChild(area_.get(), new QLabel("editor"), nullptr);
  other->show();
  Settle();
  EXPECT_TRUE(other->isMaximized());
}

TEST_F(MdiChildTest, AWindowShownInItsOwnPlaceLiesWithinTheWorkspaceBesideAMaximizedOne) {
  QMdiSubWindow* view = AddWorkspaceChild(area_.get(), new QLabel("view"), nullptr);
  view->resize(1100, 760);
  view->move(900, 500);  // two-thirds beyond the right edge
  ShowInOwnPlace(view);
  Settle();
  EXPECT_FALSE(view->isMaximized());
  EXPECT_TRUE(big_->isMaximized());
  EXPECT_EQ(view->size(), QSize(1100, 760));
  EXPECT_TRUE(QRect(QPoint(0, 0), area_->viewport()->size()).contains(view->geometry()));
  // Larger than the workspace: as large as it allows, at its top left.
  QMdiSubWindow* huge = AddWorkspaceChild(area_.get(), new QLabel("huge"), nullptr);
  huge->resize(3000, 2000);
  ShowInOwnPlace(huge);
  Settle();
  EXPECT_EQ(huge->geometry(), QRect(QPoint(0, 0), area_->viewport()->size()));
  // Later activations follow the workspace's way again.
  EXPECT_FALSE(area_->testOption(QMdiArea::DontMaximizeSubWindowOnActivation));
}

// Enter in a form of the workspace: the focused push button, else the
// default button, as in a dialog; a control that takes Enter keeps it.
TEST_F(MdiChildTest, EnterClicksTheFocusedOrTheDefaultButton) {
  auto* form = new QWidget;
  auto* row = new QHBoxLayout(form);
  auto* edit = new QLineEdit(form);
  auto* text = new QPlainTextEdit(form);
  auto* spin = new QSpinBox(form);
  auto* countEdit = new QLineEdit(form);
  MarkAsCountField(countEdit);
  auto* other = new QPushButton("Other", form);
  auto* ok = new QPushButton("Ok", form);
  ok->setDefault(true);
  for (QWidget* w : {static_cast<QWidget*>(edit), static_cast<QWidget*>(text), static_cast<QWidget*>(spin),
                     static_cast<QWidget*>(countEdit), static_cast<QWidget*>(other), static_cast<QWidget*>(ok)})
    row->addWidget(w);
  int oks = 0, others = 0;
  QObject::connect(ok, &QPushButton::clicked, [&] { ++oks; });
  QObject::connect(other, &QPushButton::clicked, [&] { ++others; });
  QMdiSubWindow* sub = AddWorkspaceChild(area_.get(), form, nullptr, ChildLayout::Fixed);
  sub->show();
  area_->setActiveSubWindow(sub);
  Settle();
  struct Case {
    QWidget* focus;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int oks, others;
  };
  const Case cases[] = {
      {edit, Qt::Key_Return, Qt::NoModifier, 1, 0},
      {edit, Qt::Key_Enter, Qt::KeypadModifier, 1, 0},
      {other, Qt::Key_Return, Qt::NoModifier, 0, 1},
      {text, Qt::Key_Return, Qt::NoModifier, 0, 0},
      {edit, Qt::Key_Return, Qt::ShiftModifier, 0, 0},
      // Enter in a count field commits the count only.
      {spin, Qt::Key_Return, Qt::NoModifier, 0, 0},
      {spin, Qt::Key_Enter, Qt::KeypadModifier, 0, 0},
      {countEdit, Qt::Key_Return, Qt::NoModifier, 0, 0},
  };
  for (const Case& c : cases) {
    oks = others = 0;
    c.focus->setFocus();
    Settle();
    QTest::keyClick(c.focus, c.key, c.modifiers);
    EXPECT_EQ(oks, c.oks) << c.focus->metaObject()->className() << " " << c.key;
    EXPECT_EQ(others, c.others) << c.focus->metaObject()->className() << " " << c.key;
  }
  ok->setEnabled(false);
  oks = 0;
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_Return);
  EXPECT_EQ(oks, 0) << "a disabled default button is not clicked";
}

}  // namespace
}  // namespace kalorvisto
