#include "model3d/ui/view_settings_window.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <filesystem>

#include "layout_check.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/text_table.h"
#include "typed_separator_cases.h"
#include "views3d/view_session.h"

namespace kalorvisto {
namespace {

class ViewSettingsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetModel();
    SetLanguage(true);
    ResetInMemorySettings();
    RecordedMessages().clear();
    // A 3 × 4 × 5 mesh of one category.
    TData3D& d = Model().Data3D;
    d.NX = 3;
    d.NY = 4;
    d.NZ = 5;
    d.MaxXCoord = 2;
    d.MaxYCoord = 3;
    d.MaxZCoord = 4;
    d.NCategorien = 1;
    d.CategorieNummer.assign(61, 1);
    d.CategorieKleuren.assign(1, 0xFF);
    d.TekenenKnopen.assign(60, true);
  }
  void TearDown() override {
    CloseViewSettingsWindow();
    QApplication::processEvents();
    ResetModel();
    ResetInMemorySettings();
    View3DState() = ViewState3D{};
    View3DValues() = View3DShared{};
  }
  int Flagged() const {
    const auto& f = Model().Data3D.TekenenKnopen;
    return static_cast<int>(std::count(f.begin(), f.end(), true));
  }
};

TEST_F(ViewSettingsWindow, OuterPlanesFlagTheirNodes) {
  TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
  w->CheckBox2->setChecked(true);
  Model().Data3D.KnoopnummersIndicatie = true;
  struct Case {
    int plane, nodes;
  };
  for (const Case c : {Case{2, 15}, Case{6, 54}, Case{0, 12}, Case{5, 20}}) {
    w->ComboBox2->setCurrentIndex(c.plane);
    w->ApplyOuterPlane();
    EXPECT_EQ(Flagged(), c.nodes) << c.plane;
  }
  // Node indications off: no node flagged whatever the rest says.
  Model().Data3D.KnoopnummersIndicatie = false;
  w->ApplyPlotOptions();
  EXPECT_EQ(Flagged(), 0);
}

TEST_F(ViewSettingsWindow, ReversedAxesGiveTheUpVectorAndTheOptionsAreStored) {
  TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
  w->CheckBox9->setChecked(true);
  w->RadioButton2->setChecked(true);
  w->ApplyPlotOptions();
  const VectorType& up = View3DState().UpVector;
  EXPECT_EQ(up.x, 1);
  EXPECT_EQ(up.y, 1);
  EXPECT_EQ(up.z, 1);
  EXPECT_FALSE(ReadBoolSetting("NormaleRichtingAssen2", "NormaleRichtingAssen2", true, true));
  EXPECT_EQ(ReadIntSetting("GrafischeRichting", "CodeDirectionGrafics", -1, -1), 0);
  w->CheckBox9->setChecked(false);
  w->ApplyPlotOptions();
  EXPECT_EQ(View3DState().UpVector.y, -1);
}

TEST_F(ViewSettingsWindow, TheExtentGridAndTheWholeScreenSwitch) {
  Model().Data3D.MinYCoord = 0.5;
  WriteBoolSetting("GeheleScherm3D", "GeheleScherm3D", false);
  TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
  QTableWidget* g = w->StringGrid2;
  ASSERT_EQ(g->rowCount(), 3);
  ASSERT_EQ(g->columnCount(), 4);
  EXPECT_EQ(g->horizontalHeaderItem(0)->text().toStdString(), "richting");
  EXPECT_EQ(g->horizontalHeaderItem(1)->text().toStdString(), "Minimum [m]");
  EXPECT_EQ(g->horizontalHeaderItem(2)->text().toStdString(), "Maximum [m]");
  EXPECT_EQ(g->horizontalHeaderItem(3)->text(), QString::fromUtf8("Δ [m]"));
  // Minimum and maximum with three decimals, the extent with four.
  auto f = [](double x, int decimals) { return QString::fromStdString(FormatNumber(x, 8, 8, decimals)).trimmed(); };
  const QString rows[3][4] = {{"X-richting", f(0, 3), f(2, 3), f(2, 4)},
                              {"Y-richting", f(0.5, 3), f(3, 3), f(2.5, 4)},
                              {"Z-richting", f(0, 3), f(4, 3), f(4, 4)}};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_EQ(g->item(r, c)->text(), rows[r][c]) << r << "," << c;
  EXPECT_EQ(g->editTriggers(), QAbstractItemView::NoEditTriggers);
  EXPECT_EQ(g->toolTip(), "Read only");

  // The whole-screen switch shows the stored setting and stores its change.
  ASSERT_NE(w->CheckBox17, nullptr);
  EXPECT_FALSE(w->CheckBox17->isVisibleTo(w));
  EXPECT_FALSE(w->CheckBox17->isChecked());
  w->CheckBox17->click();
  EXPECT_TRUE(View3DState().GeheleScherm3D);
  EXPECT_TRUE(ReadBoolSetting("GeheleScherm3D", "GeheleScherm3D", false, false));
}

TEST_F(ViewSettingsWindow, NodeListsAndSectionLimits) {
  TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
  w->Edit1->setText("5-3");
  w->ApplyVisibleNodes();
  EXPECT_EQ(Flagged(), 3);
  EXPECT_TRUE(Model().Data3D.TekenenKnopen[3]);
  EXPECT_TRUE(Model().Data3D.SelectieKnopen);
  w->Edit1->setText("61");
  w->ApplyVisibleNodes();
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(Flagged(), 3) << "a refused list changes no flag";

  RecordedMessages().clear();
  w->ComboBox1->setCurrentIndex(0);
  w->HalfWay(true);
  EXPECT_EQ(TextToNumber(w->SectionMin->text().toStdString()), 1.0);
  w->ApplySection();
  EXPECT_TRUE(RecordedMessages().empty()) << "minimum equal to maximum is allowed";
  w->SectionMin->setText("1.5");
  w->SectionMax->setText("2.5");
  w->ApplySection();
  EXPECT_EQ(RecordedMessages().size(), 1u);
  w->SectionMin->setText("-1");
  w->SectionMax->setText("-2");
  RecordedMessages().clear();
  w->ApplySection();
  EXPECT_EQ(RecordedMessages().size(), 2u) << "outside the model and in the wrong order";
  EXPECT_EQ(Model().Data3D.MinXPlotVlak, -1) << "the typed limits stay stored";
}

TEST_F(ViewSettingsWindow, ClosingKeepsTheGridLines) {
  Model().Data3D.Rasterlijnen = false;
  WriteBoolSetting("RasterTonen3D", "RasterTonen3D", false);
  TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
  w->CheckBox4->click();
  EXPECT_TRUE(Model().Data3D.Rasterlijnen);
  CloseViewSettingsWindow();
  QApplication::processEvents();
  EXPECT_FALSE(Model().Data3D.Rasterlijnen);
  EXPECT_FALSE(ReadBoolSetting("RasterTonen3D", "RasterTonen3D", true, true));
  EXPECT_FALSE(ViewSettingsWindowExists());
}

// Closing hands the choices to the roads' write (Links().writeViewChoices)
// only when a choice the project file holds changed here, and only for a
// problem that is as the file its own name points at: a problem with
// unsaved changes is another model than that file, and a name kept from
// the model a dimension switch replaced names another model's file. The
// window itself writes no file.
TEST_F(ViewSettingsWindow, ClosingHandsOnlyChangedChoicesOfTheFilesOwnProblemToTheRoads) {
  struct Case {
    const char* name;
    bool change, modified, ownName;
    int writes;
  };
  const Case cases[] = {
      {"no change", false, false, true, 0},
      {"a change", true, false, true, 1},
      {"a change of a changed problem", true, true, true, 0},
      {"a change under a replaced model's name", true, false, false, 0},
  };
  QTemporaryDir dir;
  const std::string path = dir.filePath("block.Kalorvisto3D").toStdString();
  { std::ofstream(path) << "the file"; }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model().Is3D = true;
    Model().ProjectName = path;
    Model().ProblemModified = c.modified;
    int writes = 0;
    Links().writeViewChoices = [&writes] { ++writes; };
    Links().projectNameIsOwn = [&c] { return c.ownName; };
    TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
    if (c.change) w->CheckBox5->click();
    RecordedMessages().clear();
    CloseViewSettingsWindow();
    QApplication::processEvents();
    Links().writeViewChoices = nullptr;
    Links().projectNameIsOwn = nullptr;
    EXPECT_EQ(writes, c.writes);
    EXPECT_TRUE(RecordedMessages().empty());
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "the file");
  }
}

// The font button reads the text table in the language shown, also after
// a switch while the window is open.
TEST_F(ViewSettingsWindow, TheFontButtonIsCaptionedInTheLanguageShown) {
  for (const bool openedDutch : {true, false}) {
    SetLanguage(openedDutch);
    TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
    ASSERT_TRUE(w);
    for (const bool dutch : {openedDutch, !openedDutch}) {
      if (dutch != openedDutch) {
        SetLanguage(dutch);
        QEvent change(QEvent::LanguageChange);
        QApplication::sendEvent(w, &change);
      }
      int found = 0;
      for (QPushButton* b : w->findChildren<QPushButton*>()) found += b->text().toStdString() == TextIn(kTxtFontButton, dutch);
      EXPECT_EQ(found, 1) << "dutch " << dutch;
    }
    CloseViewSettingsWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  SetLanguage(true);
}

// On a screen 1080 or 1000 pixels high, at 100 and 125 %, in both
// languages, the settings window shows every control whole and within reach,
// for the mesh and for the temperatures.
class ViewSettingsWindowLayout : public ViewSettingsWindow, public ::testing::WithParamInterface<test::ScreenFormat> {};

TEST_P(ViewSettingsWindowLayout, EveryControlIsWholeAndWithinReach) {
  const test::ScreenFormat& format = GetParam();
  test::ScreenFormatScope scope(format);
  SetLanguage(format.dutch);
  QMdiArea area;
  area.resize(format.WorkspaceWidth(), format.WorkspaceHeight());
  area.show();
  for (const bool temperature : {false, true}) {
    Model().TemperatureMode = temperature;
    TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(&area);
    QApplication::processEvents();
    EXPECT_EQ(test::LayoutFaults(w, &area), std::vector<std::string>{}) << temperature;
    CloseViewSettingsWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenFormats, ViewSettingsWindowLayout, ::testing::ValuesIn(test::kScreenFormats),
                         [](const ::testing::TestParamInfo<test::ScreenFormat>& info) { return std::string(info.param.name); });

// The settings window's place beside the 3D view: right of the view where
// it fits, else left of it, else over the view's picture, else below it;
// with no place free of the controls, where it covers the least of them.
TEST(PlaceBesideView, KeepsTheViewsControlsFree) {
  const QSize size(700, 600);
  const struct {
    const char* name;
    QRect room, frame, controls;
    QPoint want;
  } cases[] = {
      {"RightOfTheView", {0, 0, 1920, 930}, {0, 0, 1100, 900}, {840, 30, 255, 860}, {1100, 0}},
      {"LeftOfTheView", {0, 0, 1920, 930}, {800, 100, 1100, 800}, {1640, 130, 255, 760}, {100, 100}},
      {"OverThePicture", {0, 0, 1400, 930}, {100, 40, 1100, 880}, {940, 70, 255, 840}, {100, 40}},
      {"BelowTheView", {0, 0, 1000, 1400}, {0, 0, 1000, 760}, {600, 30, 255, 720}, {0, 760}},
      {"HeldWithinTheRoom", {0, 0, 1920, 930}, {0, 600, 1100, 900}, {840, 630, 255, 860}, {1100, 330}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QPoint p = PlaceBesideView(size, c.room, c.frame, c.controls);
    EXPECT_EQ(p, c.want) << p.x() << "," << p.y();
    EXPECT_TRUE(c.room.contains(QRect(p, size)));
    EXPECT_FALSE(QRect(p, size).intersects(c.controls));
  }
  // No place free of them: the least covered, within the room.
  const QRect room(0, 0, 900, 700), controls(645, 0, 255, 700);
  const QPoint p = PlaceBesideView(size, room, {0, 0, 900, 700}, controls);
  EXPECT_TRUE(room.contains(QRect(p, size)));
  EXPECT_EQ(p.x(), 0);
  EXPECT_EQ(QRect(p, size).intersected(controls).width(), 55);
}

// The section bounds are read as every form reads a number: with the point
// or the comma chosen, either separator is the decimal separator (the field
// drops letters while typing), and text that reads as no number or may group
// thousands is refused with the forms' message, the bound kept and shown
// again. The bound not edited keeps the project's value, not the three
// decimals shown.
class SectionBoundTyped : public ViewSettingsWindow, public ::testing::WithParamInterface<SeparatorCase> {
 protected:
  void TearDown() override {
    ViewSettingsWindow::TearDown();
    ResetNumberText();
  }
};

TEST_P(SectionBoundTyped, IsTakenAsTypedOrRefused) {
  const SeparatorCase& c = GetParam();
  ChooseSeparator(c.separator);
  TData3D& d = Model().Data3D;
  d.MaxXCoord = 4;  // the section starts on X, over 0 to 4 m
  d.MinXPlotVlak = 0.123456;
  d.MaxXPlotVlak = 3.5;
  TKalorvistoZichtBareKnopen* w = OpenViewSettingsWindow(nullptr);
  ASSERT_EQ(w->ComboBox1->currentIndex(), 0);
  const QString shown = w->SectionMax->text();
  w->SectionMax->selectAll();
  QTest::keyClicks(w->SectionMax, c.typed);
  RecordedMessages().clear();
  w->ApplySection();
  EXPECT_EQ(d.MinXPlotVlak, 0.123456);
  if (c.taken) {
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_DOUBLE_EQ(d.MaxXPlotVlak, *c.taken);
  } else {
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(IsRefusalOf(RecordedMessages()[0].text, c.typed)) << RecordedMessages()[0].text;
    EXPECT_EQ(d.MaxXPlotVlak, 3.5);
    EXPECT_EQ(w->SectionMax->text(), shown);
  }
}

INSTANTIATE_TEST_SUITE_P(Typed, SectionBoundTyped, ::testing::ValuesIn(SeparatorCases(true)),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                           return SeparatorCaseName(info.param);
                         });

}  // namespace
}  // namespace kalorvisto
