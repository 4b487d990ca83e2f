// The mesh view that the boundary command opens beside the 3D boundary form:
// never over the form's fields; to its right, left or below where there is
// room, else behind the form.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <ostream>

#include "input/bounds_test_support.h"
#include "input/ui/boundary_form.h"
#include "platform/ui/mdi_child.h"
#include "input/ui/delete_unasked.h"

namespace kalorvisto {
namespace {

struct PlaceCase {
  const char* name;
  QRect room, form;
  QSize wanted, least;
  QRect expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class PlaceBesideFormTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(PlaceBesideFormTest, GivesThePlaceOfTheRule) {
  const PlaceCase& c = GetParam();
  const QRect place = PlaceBesideForm(c.room, c.form, c.wanted, c.least);
  EXPECT_EQ(place, c.expected);
  if (!place.isEmpty()) {
    EXPECT_FALSE(place.intersects(c.form));
    EXPECT_TRUE(c.room.contains(place));
  }
}

const QSize kView(1100, 760), kLeast(400, 300);
INSTANTIATE_TEST_SUITE_P(
    Rooms, PlaceBesideFormTest,
    ::testing::Values(
        // A wide screen: the whole view right of the form.
        PlaceCase{"WholeViewRightOfTheForm", QRect(0, 0, 2560, 1300), QRect(0, 0, 1156, 866), kView, kLeast,
                  QRect(1156, 0, 1100, 760)},
        // Room for part of it on the right: the view takes that room.
        PlaceCase{"NarrowerViewRightOfTheForm", QRect(0, 0, 1920, 950), QRect(0, 0, 1156, 866), kView, kLeast,
                  QRect(1156, 0, 764, 760)},
        PlaceCase{"LeftWhenTheFormStandsRight", QRect(0, 0, 1920, 950), QRect(800, 0, 1120, 866), kView, kLeast,
                  QRect(0, 0, 800, 760)},
        PlaceCase{"BelowWhenNeitherSideHasRoom", QRect(0, 0, 1600, 1400), QRect(100, 0, 1300, 600), kView, kLeast,
                  QRect(0, 600, 1100, 760)},
        // A 1600-pixel screen: no side has room; the caller keeps the form in front.
        PlaceCase{"NoRoomOnA1600PixelScreen", QRect(0, 0, 1600, 870), QRect(0, 0, 1441, 866), kView, kLeast,
                  QRect()}),
    [](const auto& info) { return std::string(info.param.name); });

// With the open form: the view moved off the form where there is room,
// else behind it with the form in front.
class MeshViewBesideFormTest : public InputTestBase {
 protected:
  void SetUp() override {
    InputTestBase::SetUp();
    Model().Is3D = true;
    NewProblem();
  }
  void TearDown() override {
    DeleteUnasked(Randvoorwaarden);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
};

TEST_F(MeshViewBesideFormTest, TheViewNeverCoversTheForm) {
  const struct {
    QSize screen;
    int formWidth;  // 0: its own
    bool beside;
  } cases[] = {{QSize(2560, 1300), 0, true}, {QSize(1600, 870), 0, true}, {QSize(1600, 870), 1441, false}};
  for (const auto& c : cases) {
    const QSize screen = c.screen;
    SCOPED_TRACE(std::to_string(screen.width()) + " " + std::to_string(c.formWidth));
    QMdiArea area;
    area.resize(screen);
    area.show();
    TRandvoorwaarden* form = OpenBoundaryConditionsForm(&area);
    QCoreApplication::processEvents();
    QMdiSubWindow* formSub = form->SubWindow();
    ASSERT_TRUE(formSub);
    formSub->move(0, 0);
    if (c.formWidth) formSub->resize(c.formWidth, formSub->height());
    auto* content = new QWidget;
    QMdiSubWindow* view = AddWorkspaceChild(&area, content, nullptr);
    view->setGeometry(QRect(QPoint(0, 0), QSize(1100, 760)));
    view->show();
    area.setActiveSubWindow(view);  // a new window comes in front
    PlaceWindowBesideBoundaryForm(view);
    QCoreApplication::processEvents();

    const QRect room(QPoint(0, 0), area.viewport()->size());
    EXPECT_TRUE(room.contains(view->geometry()));
    if (c.beside) {
      EXPECT_FALSE(view->geometry().intersects(formSub->geometry()));
    } else {
      const QList<QMdiSubWindow*> order = area.subWindowList(QMdiArea::StackingOrder);
      EXPECT_EQ(order.back(), formSub) << "the form in front";
      EXPECT_EQ(area.activeSubWindow(), formSub);
      EXPECT_EQ(view->geometry().right(), room.right()) << "the view where most of it shows";
    }
    view->close();
    Randvoorwaarden->EmergencyClose = false;
    delete Randvoorwaarden.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

}  // namespace
}  // namespace kalorvisto
