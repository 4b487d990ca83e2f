// Children of the workspace: a fixed-layout form keeps its own size while
// another window is maximized, at its opening and at each later activation;
// a resizable one follows the workspace.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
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

}  // namespace
}  // namespace kalorvisto
