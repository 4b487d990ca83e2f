#pragma once
// Choosing a page of a tabbed form as a user does: a click on the page's tab.
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace kalorvisto::test {

inline void ClickPageTab(QTabWidget* pages, int page) {
  QTabBar* tabs = pages->tabBar();
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
}

}  // namespace kalorvisto::test
