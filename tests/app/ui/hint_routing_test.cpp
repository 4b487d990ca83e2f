// No tool tip over an open menu: neither the menu's own over its items nor
// that of a title of the menu bar; the items' hints show beside the menu.
#include "app/ui/hint_routing.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolTip>

namespace kalorvisto {
namespace {

class OpenMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window.resize(600, 400);
    menu = window.menuBar()->addMenu("&Files");
    menu->setToolTip("Opening and saving of data files");
    item = menu->addAction("&Open...");
    item->setStatusTip("Open a data file");
    auto* central = new QWidget(&window);
    central->setToolTip("Help is everywhere available by pressing F1");
    window.setCentralWidget(central);
    window.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    menu->hide();
    QToolTip::hideText();
    QApplication::processEvents();
  }
  QMainWindow window;
  TMenuItemHint hints{&window};
  QMenu* menu = nullptr;
  QAction* item = nullptr;
};

TEST_F(OpenMenuTest, NoToolTipWhileTheMenuIsOpen) {
  menu->popup(window.mapToGlobal(QPoint(10, 30)));
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activePopupWidget(), menu);
  // The menu's own tool tip over its items, and the titles of the menu bar.
  for (QWidget* under : {static_cast<QWidget*>(menu), static_cast<QWidget*>(window.menuBar())}) {
    const QPoint at = under == menu ? menu->actionGeometry(item).center()
                                    : window.menuBar()->actionGeometry(menu->menuAction()).center();
    QHelpEvent tip(QEvent::ToolTip, at, under->mapToGlobal(at));
    QApplication::sendEvent(under, &tip);
    EXPECT_FALSE(QToolTip::isVisible()) << under->metaObject()->className();
  }
  // Once the menu is closed, tool tips show again.
  menu->hide();
  QApplication::processEvents();
  QWidget* central = window.centralWidget();
  const QPoint at = central->rect().center();
  QHelpEvent tip(QEvent::ToolTip, at, central->mapToGlobal(at));
  QApplication::sendEvent(central, &tip);
  EXPECT_TRUE(QToolTip::isVisible());
}

// The hint of an item that opens a submenu goes to the status area, not
// beside the menu, where the submenu opens and the hint would cover its
// items; a plain item's hint shows beside the menu as before.
TEST_F(OpenMenuTest, AnItemWithASubmenuHasItsHintInTheStatusAreaOnly) {
  QMenu* characters = menu->addMenu("Characters");
  characters->menuAction()->setStatusTip("Alignment, font type and style of the characters");
  characters->addAction("Center line up")->setStatusTip("Center the text");
  window.menuBar()->setActiveAction(menu->menuAction());
  QApplication::processEvents();
  ASSERT_TRUE(menu->isVisible());
  for (QAction* hovered : {item, characters->menuAction()}) {
    SCOPED_TRACE(hovered->text().toStdString());
    window.statusBar()->clearMessage();
    menu->setActiveAction(hovered);
    QApplication::processEvents();
    EXPECT_EQ(window.statusBar()->currentMessage(), hovered->statusTip());
    hints.ShowMenuHint();  // the hint pause is over
    EXPECT_EQ(hints.isVisible(), hovered == item);
    if (hints.isVisible()) EXPECT_EQ(hints.text(), hovered->statusTip());
  }
  hints.HideMenuHint();
}

}  // namespace
}  // namespace kalorvisto
