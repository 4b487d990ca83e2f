// The workspace's windows: the one that closes gives the front back to the
// window that was in front before it.
#include "app/ui/workspace_area.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QString>
#include <string>
#include <vector>

namespace kalorvisto {
namespace {

QMdiSubWindow* Child(WorkspaceArea& area, const QString& name) {
  auto* content = new QLabel(name);
  content->setAttribute(Qt::WA_DeleteOnClose);
  QMdiSubWindow* sub = area.addSubWindow(content);
  sub->setAttribute(Qt::WA_DeleteOnClose);
  sub->setObjectName(name);
  sub->show();
  return sub;
}

std::string Active(const WorkspaceArea& area) {
  return area.activeSubWindow() ? area.activeSubWindow()->objectName().toStdString() : "none";
}

// As on a walk: the report is opened first, then the model form and from it
// the wizard; the wizard's close brings the model form back, not the report.
TEST(WorkspaceArea, AClosingWindowGivesTheFrontToTheOneBeforeIt) {
  const struct {
    std::vector<const char*> activated;  // after each is opened, in this order
    const char* closed;
    const char* after;
  } cases[] = {{{"report", "model", "wizard"}, "wizard", "model"},
               {{"model", "report", "wizard"}, "wizard", "report"},
               {{"report", "model", "wizard", "report"}, "report", "wizard"}};
  for (const auto& c : cases) {
    WorkspaceArea area;
    area.resize(900, 700);
    area.show();
    QMdiSubWindow* report = Child(area, "report");
    QMdiSubWindow* model = Child(area, "model");
    QMdiSubWindow* wizard = Child(area, "wizard");
    auto byName = [&](const QString& name) { return name == "report" ? report : name == "model" ? model : wizard; };
    for (const char* name : c.activated) area.setActiveSubWindow(byName(name));
    QApplication::processEvents();
    ASSERT_EQ(Active(area), c.activated.back());
    byName(c.closed)->close();
    QApplication::processEvents();
    EXPECT_EQ(Active(area), c.after) << c.closed;
  }
}

}  // namespace
}  // namespace kalorvisto
