#include "views3d/ui/view3d_window.h"

#include <gif_lib.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QRadioButton>
#include <QScrollBar>
#include <QMenuBar>
#include <QScrollArea>
#include <QAction>
#include <QTableWidget>
#include <QMenu>
#include <QGroupBox>
#include <QComboBox>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrintDialog>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <QToolButton>
#include <filesystem>
#include <fstream>
#include <limits>
#include <set>

#include "../view_fixture.h"
#include "input/ui/boundary_form.h"
#include "model3d/ui/material_category_dialog.h"
#include "model3d/ui/view_settings_window.h"
#include "graphs/graph_model.h"
#include "graphs/ui/graph_window.h"
#include "platform/message_box.h"
#include "platform/ui/print_file_field.h"
#include "platform/ui/print_to_file.h"
#include "platform/ui/window_links.h"
#include "shell/number_text.h"
#include "shell/scaling.h"
#include "typed_separator_cases.h"
#include "views3d/ui/qt_canvas3d.h"
#include "views3d/view_maths.h"

namespace kalorvisto {
namespace {

class View3DWindow : public test::ViewFixture {
 protected:
  void SetUp() override {
    test::ViewFixture::SetUp();
    // The camera and the shared view values a view of an earlier case left
    // go, as in a fresh program.
    View3DState() = ViewState3D{};
    View3DValues() = View3DShared{};
    M().TemperatureMode = true;
    D().RegisterGebruiken = false;
    D().VlakNrContourlijnen = 6;
    RecordedMessages().clear();
  }
  void TearDown() override {
    ClosePlotGeometrie3D();
    QApplication::processEvents();
    test::ViewFixture::TearDown();
  }
  TPlotGeometrie3D* Open() {
    TPlotGeometrie3D* w = OpenPlotGeometrie3D(nullptr);
    QApplication::processEvents();
    w->FirstDrawing();
    return w;
  }
  // Time tab `tab` shown, as a click on it shows it.
  static void ClickTimeTab(TPlotGeometrie3D* w, int tab) {
    QTest::mouseClick(w->TabSet1, Qt::LeftButton, {}, w->TabSet1->tabRect(tab).center());
  }
  // The hint the picture shows under the pointer.
  static QString PictureHint(TPlotGeometrie3D* w) { return w->findChild<QWidget*>("Image1")->toolTip(); }
  // A node whose marker lies in the picture beyond the legend strip.
  int VisibleNode(TPlotGeometrie3D* w, int& x, int& y) {
    const auto& pos = View3DState().NodeScreenPos;
    const int limit = static_cast<int>(0.1 * w->Picture().width()) + 1;
    for (std::size_t i = 0; i < pos.X.size(); ++i)
      if (pos.X[i] > limit && pos.Y[i] > 0 && pos.X[i] < w->Picture().width() && pos.Y[i] < w->Picture().height()) {
        x = pos.X[i];
        y = pos.Y[i];
        return static_cast<int>(i);
      }
    return -1;
  }
};

TEST_F(View3DWindow, TimeTabsZoomAndTheGridLinesGivenBackOnClose) {
  D().Rasterlijnen = true;
  TPlotGeometrie3D* w = Open();
  ASSERT_EQ(w->TabSet1->count(), 3);
  EXPECT_EQ(w->TabSet1->tabText(0), "  0 min");
  EXPECT_TRUE(w->SpeedButton1->isVisibleTo(w));
  EXPECT_FALSE(w->Picture().isNull());
  // Redraws in temperature mode switch the grid lines off, more than once.
  w->Plotten3DUitvoeren();
  w->Plotten3DUitvoeren();
  EXPECT_FALSE(D().Rasterlijnen);

  w->ZoomIn();
  EXPECT_TRUE(w->Label9->text().startsWith("Zoomfactor: "));
  EXPECT_TRUE(w->SpeedButton9->isEnabled());
  w->ZoomIn();
  EXPECT_DOUBLE_EQ(View3DState().ZoomFactor3D, 1.5625);
  w->ZoomOut();
  w->ZoomOut();
  w->ZoomOut();
  EXPECT_DOUBLE_EQ(View3DState().ZoomFactor3D, 1.0);
  EXPECT_FALSE(w->SpeedButton9->isEnabled());
  EXPECT_TRUE(w->Label9->text().isEmpty());

  ClickTimeTab(w, 2);
  EXPECT_EQ(View3DState().Layout.CurrentTimeIndex, 2);
  ClosePlotGeometrie3D();
  QApplication::processEvents();
  EXPECT_TRUE(D().Rasterlijnen) << "the user's grid-line switch survives the window";
  EXPECT_FALSE(View3DOpen());
}

// 105 minutes does not read as 110 on the time tabs, nor in the list beside
// them.
TEST_F(View3DWindow, TimeTabsTellTheOutputTimesApart) {
  M().OutputTimes[1] = 105;
  M().OutputTimes[2] = 110;
  TPlotGeometrie3D* w = Open();
  ASSERT_EQ(w->TabSet1->count(), 3);
  EXPECT_EQ(w->TabSet1->tabText(1), " 1.05E+02 min.");
  EXPECT_EQ(w->TabSet1->tabText(2), " 1.10E+02 min.");
  ASSERT_EQ(w->ComboBox1->count(), 3);
  EXPECT_EQ(w->ComboBox1->itemText(1), w->TabSet1->tabText(1));
}

TEST_F(View3DWindow, ReadOutAndTheNodeHistoryInTheGraphWindow) {
  TPlotGeometrie3D* w = Open();
  ClickTimeTab(w, 1);
  int x = 0, y = 0;
  const int node = VisibleNode(w, x, y);
  ASSERT_GE(node, 0);
  w->PictureMouseMove(x, y);
  ASSERT_TRUE(w->GevondenKnoop);
  const uint32_t n = w->KnoopNr + 1;
  const QString hint = PictureHint(w);
  EXPECT_TRUE(hint.startsWith("Temperatuur= ")) << hint.toStdString();
  EXPECT_TRUE(hint.contains("Rasterpunt nr.: " + QString::number(n))) << hint.toStdString();
  // Over the legend strip nothing is picked.
  w->PictureMouseMove(2, y);
  EXPECT_EQ(PictureHint(w), hint);

  w->OpenNodeAction();
  EXPECT_EQ(M().GraphKind, 12);
  const auto& history = TemperatuurPerKnoop();
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].time, 0);
  EXPECT_EQ(history[2].time, 60);
  EXPECT_DOUBLE_EQ(history[2].temperature, D().TN3D[2][n]);
  ASSERT_TRUE(Links().graphWindowExists);
  EXPECT_TRUE(Links().graphWindowExists());
  // A run stopped before its last output time left that row without
  // temperatures: the history ends with the rows the run stored.
  D().TN3D[2][n] = std::numeric_limits<double>::quiet_NaN();
  w->OpenNodeAction();
  ASSERT_EQ(TemperatuurPerKnoop().size(), 2u);
  EXPECT_EQ(TemperatuurPerKnoop().back().time, 30);
  ClosePlotGeometrie3D();
  QApplication::processEvents();
  EXPECT_FALSE(Links().graphWindowExists()) << "the history lives no longer than the view";
}

// The graph window hides its legend box while a 3D view exists; a graph
// opened after the view closed shows it again.
TEST_F(View3DWindow, GraphWindowHidesItsLegendBoxWhileAViewExists) {
  TPlotGeometrie3D* w = Open();
  ClickTimeTab(w, 1);
  int x = 0, y = 0;
  ASSERT_GE(VisibleNode(w, x, y), 0);
  w->PictureMouseMove(x, y);
  w->OpenNodeAction();
  ASSERT_FALSE(Form2.isNull());
  EXPECT_TRUE(Form2->CheckBox1->isHidden());
  ClosePlotGeometrie3D();
  QApplication::processEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_TRUE(Form2.isNull());
  TForm2* graph = OpenGraphWindow(nullptr);
  EXPECT_FALSE(graph->CheckBox1->isHidden());
  CloseGraphWindow();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(View3DWindow, MarkingByNumberAndByCoordinates) {
  TPlotGeometrie3D* w = Open();
  w->Edit[14]->setText("7abc");
  w->MarkByNumber();
  EXPECT_EQ(w->Label15->text(), "7");
  EXPECT_EQ(TextToNumber(w->Edit[11]->text().toStdString()), 0.1);
  w->Label15->clear();
  w->Edit[14]->setText("13");  // beyond the 12 nodes: nothing but a message
  w->MarkByNumber();
  EXPECT_TRUE(w->Label15->text().isEmpty());
  EXPECT_EQ(RecordedMessages().size(), 1u);
  RecordedMessages().clear();
  EXPECT_FALSE(D().SelectieKnopen) << "the selection switch is given back";

  w->Edit[11]->setText("0,2");
  w->Edit[12]->setText("0.1");
  w->Edit[13]->setText("0.1");
  w->MarkByCoordinates();
  EXPECT_EQ(w->Edit[14]->text(), "12");
  EXPECT_EQ(View3DValues().XRoosterPt, 0.2);
  // In temperature mode the history of the marked node opens.
  EXPECT_EQ(w->KnoopNr, 11u);
  EXPECT_EQ(M().GraphKind, 12);
}

// The marking edits of a new view show what was marked in the problem
// shown, and start afresh for another problem (one New, an Open or the
// dimension switch put in place): its first node and the origin.
TEST_F(View3DWindow, TheMarkingEditsBelongToTheirProblem) {
  TPlotGeometrie3D* w = Open();
  w->Edit[14]->setText("7");
  w->MarkByNumber();
  w->Edit[11]->setText("0.2");
  w->Edit[12]->setText("0.1");
  w->Edit[13]->setText("0.1");
  w->MarkByCoordinates();
  ASSERT_EQ(w->Edit[14]->text(), "12");
  RecordedMessages().clear();
  w = Open();  // the same problem: the marks stay (the node last marked by number)
  EXPECT_EQ(w->Edit[14]->text(), "7");
  EXPECT_EQ(TextToNumber(w->Edit[11]->text().toStdString()), 0.2);
  ClosePlotGeometrie3D();
  QApplication::processEvents();

  NewProblem();
  MakeBlock({0, 0.1, 0.2}, {0, 0.1}, {0, 0.1});
  M().TemperatureMode = true;
  w = Open();
  EXPECT_EQ(w->Edit[14]->text(), "1");
  for (int e = 11; e <= 13; ++e) EXPECT_EQ(TextToNumber(w->Edit[e]->text().toStdString()), 0) << e;
}

// Where nodes lie over one another on the screen, a double click on the
// mark of a node marked by its number opens the category dialog for that
// node, which names it; once the picture is drawn anew (the mark gone) the
// lower number wins again.
TEST_F(View3DWindow, ADoubleClickOnTheMarkOpensTheMarkedNodesDialog) {
  M().TemperatureMode = false;
  TPlotGeometrie3D* w = Open();
  w->Edit[14]->setText("10");
  w->MarkByNumber();
  auto& pos = View3DState().NodeScreenPos;
  ASSERT_GE(pos.X.size(), 10u);
  const int x = pos.X[9], y = pos.Y[9];
  ASSERT_GT(x, static_cast<int>(0.1 * w->Picture().width()));
  // Node 2 drawn at the same place (a node behind the marked one).
  pos.X[1] = x;
  pos.Y[1] = y;
  w->PictureMouseMove(x, y);
  ASSERT_TRUE(w->GevondenKnoop);
  EXPECT_EQ(w->KnoopNr, 9u);
  EXPECT_TRUE(PictureHint(w).contains(": 10-->")) << PictureHint(w).toStdString();
  w->OpenNodeAction();
  ASSERT_TRUE(KalorvistoMateriaalCategorie);
  EXPECT_TRUE(KalorvistoMateriaalCategorie->Label1->text().startsWith(QString::fromStdString(Txt(936)) + "10;"));

  w->Plotten3DUitvoeren();
  pos.X[1] = pos.X[9];
  pos.Y[1] = pos.Y[9];
  w->PictureMouseMove(pos.X[9], pos.Y[9]);
  EXPECT_EQ(w->KnoopNr, 1u);
}

// After a rotation every camera edit reads in the one number format the
// user chose, the values the first drawing wrote and those the rotation
// writes alike.
TEST_F(View3DWindow, TheCameraEditsKeepOneNumberFormatThroughARotation) {
  NumberFormatSettings().OutputFormat = 1;  // fixed
  NumberFormatSettings().DecimalSeparatorChoice = 2;  // comma
  ApplyNumberFormatSettings();
  TPlotGeometrie3D* w = Open();
  w->RotationButton[2]->setChecked(true);
  w->SetRotation(2, true);
  w->RotationTick();
  w->RotationTick();
  for (int e = 1; e <= 10; ++e) {
    const QString text = w->Edit[e]->text();
    EXPECT_TRUE(text.contains(',') && !text.contains('.') && !text.contains('E')) << e << ": " << text.toStdString();
  }
  w->SetRotation(2, false);
  ResetNumberText();
}

// A grid point or a point the mesh does not have marks nothing, not node
// 1: the message names what the mesh has, in either language, and the
// marking edits keep what the user typed.
// A coordinate as the message writes it.
std::string C(double v) {
  const std::string s = FormatNumber(v, 8, 8, 3);
  return s.substr(s.find_first_not_of(' '));
}

TEST_F(View3DWindow, MarkingOutsideTheMeshSaysSoAndMarksNothing) {
  struct Case {
    const char* name;
    const char* number;  // typed for marking by number, or null
    const char* x;
    const char* y;
    const char* z;
    std::string (*message)();
  };
  const Case cases[] = {
      {"NumberBeyondTheLastNode", "13", nullptr, nullptr, nullptr,
       [] { return Txt(9320) + "13" + Txt(9321) + "12" + Txt(9322); }},
      {"NumberZero", "0", nullptr, nullptr, nullptr, [] { return Txt(9320) + "0" + Txt(9321) + "12" + Txt(9322); }},
      {"NoNumber", " abc ", nullptr, nullptr, nullptr,
       [] { return Txt(9320) + "abc" + Txt(9321) + "12" + Txt(9322); }},
      {"PointBeyondX", nullptr, "0.5", "0", "0",
       [] {
         return Txt(9323) + "(" + C(0.5) + "; " + C(0) + "; " + C(0) + ")" + Txt(9324) + "(" + C(0) + "; " + C(0) +
                "; " + C(0) + ")" + Txt(9325) + "(" + C(0.2) + "; " + C(0.1) + "; " + C(0.1) + ")" + Txt(9322);
       }},
      {"PointBeforeTheFirstNodeAlongY", nullptr, "0.1", "-0.05", "0", nullptr},
  };
  for (const bool dutch : {true, false}) {
    SetLanguage(dutch);
    TPlotGeometrie3D* w = Open();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (dutch ? " Dutch" : " English"));
      w->Edit[14]->setText("5");
      w->Label15->clear();
      w->KnoopNr = 77;
      RecordedMessages().clear();
      if (c.number) {
        w->Edit[14]->setText(c.number);
        w->MarkByNumber();
      } else {
        w->Edit[11]->setText(c.x);
        w->Edit[12]->setText(c.y);
        w->Edit[13]->setText(c.z);
        w->MarkByCoordinates();
        EXPECT_EQ(w->Edit[14]->text(), "5") << "the number edit keeps its node";
      }
      ASSERT_EQ(RecordedMessages().size(), 1u);
      const std::string said = RecordedMessages()[0].text;
      if (c.message) EXPECT_EQ(said, c.message());
      EXPECT_NE(said.find(dutch ? "buiten het raster" : "outside the mesh"), std::string::npos) << said;
      EXPECT_TRUE(w->Label15->text().isEmpty()) << "nothing marked";
      EXPECT_EQ(w->KnoopNr, 77u) << "no node's history opens";
    }
    ClosePlotGeometrie3D();
    QApplication::processEvents();
  }
}

// Text typed into the marking and camera edits reads as the input forms
// read it, with the point or the comma chosen: text that holds no number,
// or may group thousands, is refused with the forms' message once, when
// the typing ends, and leaves what was marked and the camera as they were.
class View3DTypedNumber : public View3DWindow, public ::testing::WithParamInterface<SeparatorCase> {
 protected:
  void SetUp() override {
    View3DWindow::SetUp();
    M().TemperatureMode = false;  // a marked node opens no history
    ChooseSeparator(GetParam().separator);
  }
  void TearDown() override {
    View3DWindow::TearDown();
    ResetNumberText();
  }
  static void Type(QLineEdit* e, const char* keys) {
    e->selectAll();
    QTest::keyClicks(e, keys);
  }
};

TEST_P(View3DTypedNumber, MarkingByCoordinatesTakesTheNumberTypedOrRefusesIt) {
  const SeparatorCase& c = GetParam();
  MakeBlock({0, 1, 2, 3}, {0, 0.1}, {0, 0.1});
  TPlotGeometrie3D* w = Open();
  // Node 9 marked at x = 2, from texts the program wrote.
  w->Edit[11]->setText("2");
  w->Edit[12]->setText("0");
  w->Edit[13]->setText("0");
  w->MarkByCoordinates();
  ASSERT_EQ(w->Edit[14]->text(), "9");
  RecordedMessages().clear();
  w->Label15->clear();

  Type(w->Edit[11], c.typed);
  w->MarkByCoordinates();
  if (c.taken) {
    EXPECT_TRUE(RecordedMessages().empty());
    EXPECT_EQ(View3DValues().XRoosterPt, *c.taken);
    EXPECT_EQ(w->Edit[14]->text(), *c.taken < 2 ? "5" : "13");
    EXPECT_EQ(w->Label15->text(), w->Edit[14]->text());
  } else {
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_TRUE(IsRefusalOf(RecordedMessages()[0].text, c.typed)) << RecordedMessages()[0].text;
    EXPECT_EQ(View3DValues().XRoosterPt, 2) << "the point marked last is kept";
    EXPECT_EQ(w->Edit[14]->text(), "9");
    EXPECT_TRUE(w->Label15->text().isEmpty()) << "nothing marked";
    EXPECT_EQ(TextToNumber(w->Edit[11]->text().toStdString()), 2.0) << "the edit shows the point kept again";
  }
}

// A coordinate to mark is judged when its typing ends, as a camera edit is:
// Enter, Tab and the focus gone elsewhere refuse text that holds no number
// there, once, and the edit shows the coordinate kept again; the mark
// button then marks that one without a second word. A number typed waits
// for the button.
TEST_P(View3DTypedNumber, AMarkCoordinateIsJudgedWhenItsTypingEnds) {
  const SeparatorCase& c = GetParam();
  MakeBlock({0, 1, 2, 3}, {0, 0.1}, {0, 0.1});
  TPlotGeometrie3D* w = Open();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  w->Edit[11]->setText("2");
  w->Edit[12]->setText("0");
  w->Edit[13]->setText("0");
  w->MarkByCoordinates();
  ASSERT_EQ(w->Edit[14]->text(), "9");
  const struct {
    const char* name;
    void (*end)(QLineEdit* edit, QLineEdit* next);
  } endings[] = {
      {"Enter", [](QLineEdit* edit, QLineEdit*) { QTest::keyClick(edit, Qt::Key_Return); }},
      {"Tab", [](QLineEdit* edit, QLineEdit*) { QTest::keyClick(edit, Qt::Key_Tab); }},
      {"FocusElsewhere", [](QLineEdit*, QLineEdit* next) { next->setFocus(Qt::MouseFocusReason); }},
  };
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    QLineEdit* edit = w->Edit[11];
    edit->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(edit->hasFocus());
    RecordedMessages().clear();
    Type(edit, c.typed);
    ending.end(edit, w->Edit[14]);
    QApplication::processEvents();
    if (c.taken) {
      EXPECT_TRUE(RecordedMessages().empty());
      EXPECT_EQ(View3DValues().XRoosterPt, 2) << "taken at the mark button only";
      EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
    } else {
      ASSERT_EQ(RecordedMessages().size(), 1u) << "refused when the typing ends";
      EXPECT_TRUE(IsRefusalOf(RecordedMessages()[0].text, c.typed)) << RecordedMessages()[0].text;
      EXPECT_EQ(TextToNumber(edit->text().toStdString()), 2.0) << "the edit shows the coordinate kept";
      RecordedMessages().clear();
      w->Label15->clear();
      w->MarkByCoordinates();
      EXPECT_TRUE(RecordedMessages().empty()) << "said once";
      EXPECT_EQ(w->Edit[14]->text(), "9");
      EXPECT_EQ(w->Label15->text(), "9");
    }
    edit->setText("2");
  }
}

// The eye point's x and the eye angle apply at every key typed that makes a
// number, the up vector's x when the typing ends; a text refused gives the
// camera back and the edit shows it again.
TEST_P(View3DTypedNumber, ACameraEditTakesTheNumberTypedOrGivesTheViewBack) {
  const SeparatorCase& c = GetParam();
  TPlotGeometrie3D* w = Open();
  ViewState3D& v = View3DState();
  const struct {
    int edit;
    double* value;
    double (*taken)(double typed);
  } edits[] = {
      {4, &v.EyePoint.x, [](double typed) { return typed; }},
      {7, &v.UpVector.x, [](double typed) { return std::clamp(typed, -1.0, 1.0); }},
      {10, &v.EyeAngle, [](double typed) { return typed / 180 * M_PI; }},
  };
  for (const auto& e : edits) {
    SCOPED_TRACE(e.edit);
    QLineEdit* edit = w->Edit[e.edit];
    const double before = *e.value;
    const bool lockedBefore = v.ViewLocks[kLockAllView];
    const QString shown = edit->text();
    RecordedMessages().clear();
    Type(edit, c.typed);
    QTest::keyClick(edit, Qt::Key_Return);
    if (c.taken) {
      EXPECT_TRUE(RecordedMessages().empty());
      EXPECT_DOUBLE_EQ(*e.value, e.taken(*c.taken));
      EXPECT_TRUE(v.ViewLocks[kLockAllView]);
    } else {
      ASSERT_EQ(RecordedMessages().size(), 1u) << "none while typing";
      EXPECT_TRUE(IsRefusalOf(RecordedMessages()[0].text, c.typed)) << RecordedMessages()[0].text;
      EXPECT_EQ(*e.value, before);
      EXPECT_EQ(v.ViewLocks[kLockAllView], lockedBefore);
      EXPECT_EQ(edit->text(), shown);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Typed, View3DTypedNumber, ::testing::ValuesIn(SeparatorCases(false)),
                         [](const ::testing::TestParamInfo<SeparatorCase>& info) {
                           return SeparatorCaseName(info.param);
                         });

TEST_F(View3DWindow, TheEyeAngleStaysInsideTheOpenRange) {
  TPlotGeometrie3D* w = Open();
  for (const char* text : {"0", "180", "-5"}) {
    w->Edit[10]->setText(text);
    EXPECT_GT(View3DState().EyeAngle, 0) << text;
    EXPECT_LT(View3DState().EyeAngle, M_PI) << text;
  }
  w->Edit[7]->setText("12");
  emit w->Edit[7]->editingFinished();
  EXPECT_EQ(TextToNumber(w->Edit[7]->text().toStdString()), 1.0);
}

TEST_F(View3DWindow, TheTimeAnimationRecordsOneFramePerTab) {
  QTemporaryDir dir;
  M().ProjectName = (dir.path() + "/tunnel.Kalorvisto3D").toStdString();
  D().GifAnimatie = true;
  TPlotGeometrie3D* w = Open();
  SetRecordedAnswer(mrNo);
  w->SpeedButton1->setChecked(true);
  w->SetTimeAnimation(true);
  EXPECT_FALSE(w->CheckBox1->isEnabled());
  for (int i = 0; i < 3; ++i) w->TimeAnimationTick();
  EXPECT_FALSE(w->AnimatieTijdstippen) << "the run ends after the last output time";
  const std::string file = (dir.path() + "/tunnel.gif").toStdString();
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_FALSE(std::filesystem::exists(M().ProjectName + ".gif"));
  int code = 0;
  GifFileType* in = DGifOpenFileName(file.c_str(), &code);
  ASSERT_NE(in, nullptr);
  ASSERT_EQ(DGifSlurp(in), GIF_OK);
  EXPECT_EQ(in->ImageCount, 3);
  GraphicsControlBlock gcb{};
  DGifSavedExtensionToGCB(in, 2, &gcb);
  EXPECT_EQ(gcb.DelayTime, 50);
  DGifCloseFile(in, &code);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages().back().text, Txt(1053));
}

// Yes to showing the animated GIF where no program shows GIF pictures: the
// message says so and names the file, which is there; it does not say that
// the file cannot be found.
TEST_F(View3DWindow, WithoutAViewerTheGifQuestionsYesSaysNoProgramShowsIt) {
  QTemporaryDir dir;
  M().ProjectName = (dir.path() + "/tunnel.Kalorvisto3D").toStdString();
  D().GifAnimatie = true;
  TPlotGeometrie3D* w = Open();
  RecordedMessages().clear();
  SetRecordedAnswer(mrYes);
  w->SpeedButton1->setChecked(true);
  w->SetTimeAnimation(true);
  for (int i = 0; i < 3; ++i) w->TimeAnimationTick();
  const std::string file = (dir.path() + "/tunnel.gif").toStdString();
  ASSERT_TRUE(std::filesystem::exists(file));
  ASSERT_EQ(RecordedMessages().size(), 2u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(1053));
  const RecordedMessage& said = RecordedMessages()[1];
  EXPECT_EQ(said.text, Txt(2200) + file);
  EXPECT_EQ(said.text.find(Txt(1054)), std::string::npos);
  EXPECT_EQ(said.kind, MsgKind::Error);
}

// A GIF taken away while the question to show it stood: Yes says that the
// file cannot be found, naming it, and starts no program.
TEST_F(View3DWindow, AGifGoneBeforeTheQuestionsYesCannotBeFound) {
  QTemporaryDir dir;
  M().ProjectName = (dir.path() + "/tunnel.Kalorvisto3D").toStdString();
  D().GifAnimatie = true;
  TPlotGeometrie3D* w = Open();
  const std::string file = (dir.path() + "/tunnel.gif").toStdString();
  std::vector<std::string> said;
  SetMessageBoxPresenter([&](const std::string& text, MsgKind, unsigned) {
    said.push_back(text);
    if (text == Txt(1053)) std::filesystem::remove(file);
    return int(mrYes);
  });
  w->SpeedButton1->setChecked(true);
  w->SetTimeAnimation(true);
  for (int i = 0; i < 3; ++i) w->TimeAnimationTick();
  SetMessageBoxPresenter(nullptr);
  ASSERT_EQ(said.size(), 2u);
  EXPECT_EQ(said[1], Txt(1054) + file + Txt(1055));
}

// The report's 3D figure is the temperature picture the view shows: drawn,
// as the view draws it, without the grid lines through the mesh, also when
// the user's grid-line switch is on (the settings window gives it back when
// it closes, as the view does); the switch stays as the user left it. At
// 0 min the start field is one colour, and the lines made it grey.
TEST_F(View3DWindow, TheReportFigureIsThePictureOnScreenWithoutGridLines) {
  TPlotGeometrie3D* w = Open();
  ClickTimeTab(w, 0);
  D().Rasterlijnen = false;
  const QImage asShown = Draw3DViewFigure(475, 420);
  D().Rasterlijnen = true;
  const QImage figure = Draw3DViewFigure(475, 420);
  EXPECT_TRUE(D().Rasterlijnen) << "the user's switch is left as it was";
  EXPECT_EQ(figure, asShown);
  // Without the view, the same picture.
  ClosePlotGeometrie3D();
  QApplication::processEvents();
  D().Rasterlijnen = true;
  EXPECT_EQ(Draw3DViewFigure(475, 420), asShown);
  // A picture of the mesh (no results shown) keeps the grid lines asked for.
  M().TemperatureMode = false;
  D().Rasterlijnen = false;
  const QImage mesh = Draw3DViewFigure(475, 420);
  D().Rasterlijnen = true;
  EXPECT_NE(Draw3DViewFigure(475, 420), mesh);
}

// Each frame of the animated GIF is the picture the view showed for its
// tab: every pixel, after the frame's palette, near the screen's colour
// (a shaded field has far more colours than a frame's 256), a few steps off
// on the average, and the colours of the legend swatches exact.
TEST_F(View3DWindow, TheGifFramesAreThePicturesOfTheirTabs) {
  QTemporaryDir dir;
  M().ProjectName = (dir.path() + "/tunnel.Kalorvisto3D").toStdString();
  D().GifAnimatie = true;
  TPlotGeometrie3D* w = Open();
  SetRecordedAnswer(mrNo);
  w->SpeedButton1->setChecked(true);
  w->SetTimeAnimation(true);
  for (int i = 0; i < 3; ++i) w->TimeAnimationTick();
  const std::string file = (dir.path() + "/tunnel.gif").toStdString();
  int code = 0;
  GifFileType* in = DGifOpenFileName(file.c_str(), &code);
  ASSERT_NE(in, nullptr);
  ASSERT_EQ(DGifSlurp(in), GIF_OK);
  ASSERT_EQ(in->ImageCount, 3);
  std::set<QRgb> swatches;
  for (int i = 0; i < 8; ++i) {
    const TColor c = SpectrumColourValue(i / 7.0);
    swatches.insert(qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
  }
  for (int tab = 0; tab < 3; ++tab) {
    ClickTimeTab(w, tab);
    const QImage screen = w->Picture().convertToFormat(QImage::Format_RGB32);
    const SavedImage& frame = in->SavedImages[tab];
    ASSERT_EQ(frame.ImageDesc.Width, screen.width());
    ASSERT_EQ(frame.ImageDesc.Height, screen.height());
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : in->SColorMap;
    ASSERT_NE(map, nullptr);
    std::set<QRgb> screenColours;
    int worst = 0, swatchPixels = 0, swatchMisses = 0;
    double total = 0;
    for (int y = 0; y < screen.height(); ++y)
      for (int x = 0; x < screen.width(); ++x) {
        const QRgb want = screen.pixel(x, y);
        screenColours.insert(want);
        const GifColorType got = map->Colors[frame.RasterBits[y * frame.ImageDesc.Width + x]];
        const int off = std::max({std::abs(got.Red - qRed(want)), std::abs(got.Green - qGreen(want)),
                                  std::abs(got.Blue - qBlue(want))});
        worst = std::max(worst, off);
        total += off;
        if (swatches.count(want)) {
          ++swatchPixels;
          swatchMisses += qRgb(got.Red, got.Green, got.Blue) != want;
        }
      }
    EXPECT_GT(screenColours.size(), 256u) << "a shaded field: the palette is reduced";
    EXPECT_LE(worst, 40) << "tab " << tab;
    EXPECT_LE(total / (screen.width() * screen.height()), 3.5) << "tab " << tab;
    EXPECT_GT(swatchPixels, 100) << "tab " << tab;
    EXPECT_EQ(swatchMisses, 0) << "tab " << tab;
  }
  DGifCloseFile(in, &code);
}

// A picture of the project's name already there is replaced only on Yes:
// No (or closing the question) writes nothing and asks nothing more; Yes
// writes the new one and offers to show it. Raising the button part way
// asks the same.
TEST_F(View3DWindow, AnExistingGifIsReplacedOnlyWhenTheUserSaysSo) {
  struct Case {
    const char* name;
    int answer;
    bool endOfRun;  // the run ends by itself, else the button is raised
  };
  const Case cases[] = {{"No at the end of the run", mrNo, true},
                        {"Cancel at the end of the run", mrCancel, true},
                        {"Yes at the end of the run", mrYes, true},
                        {"No on raising the button", mrNo, false},
                        {"Yes on raising the button", mrYes, false}};
  for (const Case& c : cases) {
    QTemporaryDir dir;
    M().ProjectName = (dir.path() + "/tunnel.Kalorvisto3D").toStdString();
    const std::string file = (dir.path() + "/tunnel.gif").toStdString();
    {
      std::ofstream old(file, std::ios::binary);
      old << "the user's own picture";
    }
    D().GifAnimatie = true;
    TPlotGeometrie3D* w = Open();
    RecordedMessages().clear();
    std::vector<std::string> asked;
    SetMessageBoxPresenter([&](const std::string& msg, MsgKind, unsigned) {
      asked.push_back(msg);
      // The question to show the picture is answered No: no viewer starts.
      return asked.size() == 1 ? c.answer : int(mrNo);
    });
    w->SpeedButton1->setChecked(true);
    w->SetTimeAnimation(true);
    if (c.endOfRun) {
      for (int i = 0; i < 3; ++i) w->TimeAnimationTick();
    } else {
      w->TimeAnimationTick();
      w->SpeedButton1->setChecked(false);
      w->SetTimeAnimation(false);
    }
    SetMessageBoxPresenter(nullptr);
    ASSERT_FALSE(asked.empty()) << c.name;
    EXPECT_NE(asked[0].find(file), std::string::npos) << c.name << ": " << asked[0];
    EXPECT_EQ(asked[0], Txt(9340) + file + "\n" + Txt(9341)) << c.name;
    std::ifstream in(file, std::ios::binary);
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (c.answer == mrYes) {
      EXPECT_EQ(now.substr(0, 6), "GIF89a") << c.name;
      const std::vector<std::string> show = c.endOfRun ? std::vector<std::string>{Txt(1053)} : std::vector<std::string>{};
      EXPECT_EQ(std::vector<std::string>(asked.begin() + 1, asked.end()), show) << c.name;
    } else {
      EXPECT_EQ(now, "the user's own picture") << c.name;
      EXPECT_EQ(asked.size(), 1u) << c.name << ": nothing to show";
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 1)
        << c.name << ": no other file in the folder";
    ClosePlotGeometrie3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A drag moves the picture of this view only: Rescaling gives the picture
// its own middle place back, and neither the report's figure drawn after the
// view has closed nor a later view, of this model or another, keeps the
// dragged pan.
TEST_F(View3DWindow, ADraggedPanStaysWithItsView) {
  const QImage before = Draw3DViewFigure(440, 389);
  TPlotGeometrie3D* w = Open();
  // The first picture is placed with the legend width of the one before;
  // from the second on the picture's own pan stays.
  w->Plotten3DUitvoeren();
  ViewState3D& v = View3DState();
  const double homeX = v.PanOffsetX, homeY = v.PanOffsetY;
  const auto drag = [&] {
    const int x = w->Picture().width() / 2, y = w->Picture().height() / 2;
    w->PictureMousePress(x, y);
    w->PictureMouseMove(x + 150, y + 90);
    w->PictureMouseRelease();
  };
  drag();
  ASSERT_GT(std::fabs(v.PanOffsetX - homeX), 1e-9) << "the drag moved the picture";
  w->Reset();
  EXPECT_NEAR(v.PanOffsetX, homeX, 1e-3 * (1 + std::fabs(homeX)));
  EXPECT_NEAR(v.PanOffsetY, homeY, 1e-3 * (1 + std::fabs(homeY)));
  drag();
  ClosePlotGeometrie3D();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(Draw3DViewFigure(440, 389), before) << "the report's figure as before the drag";
  w = Open();
  w->Plotten3DUitvoeren();
  EXPECT_NEAR(View3DState().PanOffsetX, homeX, 1e-3 * (1 + std::fabs(homeX))) << "a new view of the model";
  drag();
  ClosePlotGeometrie3D();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // Another, larger model: its new view stands as a first view of it would.
  MakeBlock({0, 1, 2, 3}, {0, 1, 2}, {0, 1.5});
  ViewState3D fresh;
  PrepareNewView(fresh, M());
  w = Open();
  w->Plotten3DUitvoeren();
  fresh.AlgemeneFontGrootte = View3DState().AlgemeneFontGrootte;
  DrawViewImage(w->Picture().width(), w->Picture().height(), fresh, M());
  DrawViewImage(w->Picture().width(), w->Picture().height(), fresh, M());
  EXPECT_NEAR(View3DState().PanOffsetX, fresh.PanOffsetX, 1e-3 * (1 + std::fabs(fresh.PanOffsetX)));
  EXPECT_NEAR(View3DState().PanOffsetY, fresh.PanOffsetY, 1e-3 * (1 + std::fabs(fresh.PanOffsetY)));
}

TEST_F(View3DWindow, AnUntitledProblemAndAFailedWriteSaySo) {
  M().ProjectName.clear();
  D().GifAnimatie = true;
  TPlotGeometrie3D* w = Open();
  w->SetTimeAnimation(true);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages().back().text, Txt(9901));
  EXPECT_EQ(w->Recording(), nullptr);
  w->SetTimeAnimation(false);

  RecordedMessages().clear();
  M().ProjectName = "/nonexistent-folder-kalorvisto/p.Kalorvisto3D";
  w->SetTimeAnimation(true);
  ASSERT_NE(w->Recording(), nullptr);
  w->TimeAnimationTick();
  w->SetTimeAnimation(false);  // raised early: the frames so far are saved
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages().back().kind, MsgKind::Error);
  EXPECT_NE(RecordedMessages().back().text.find(Txt(9902)), std::string::npos);
}

// What the view's Print did with its print dialog, the user typing `file`
// as the print-to-file name and confirming.
struct PrintDialogSeen {
  bool shown = false;
  bool fileChoice = false;  // the dialog offered a print to a file
  bool stayedOpen = false;
};

PrintDialogSeen PrintThroughTheDialog(TPlotGeometrie3D* w, const QString& file) {
  PrintDialogSeen seen;
  QTimer::singleShot(0, [&] {
    auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
    if (d == nullptr) return;
    seen.shown = true;
    auto* field = d->findChild<QLineEdit*>(QStringLiteral("filename"));
    seen.fileChoice = field != nullptr && field->isEnabled();
    if (!seen.fileChoice) {
      d->reject();
      return;
    }
    field->setText(file);
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
    seen.stayedOpen = d->isVisible();
    if (seen.stayedOpen) d->reject();
  });
  w->Print();
  return seen;
}

// Printed to a file through the print dialog, under a name where another
// user planted a dangling link in a shared sticky folder: nothing is made
// where the link points and the link stays, the refusal is said, and the
// dialog stays open for another name.
TEST_F(View3DWindow, ThePrintDialogOpensNoPlantedLinkUnderTheChosenName) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  QTemporaryDir dir;
  const QString shared = dir.filePath("shared"), target = dir.filePath("elsewhere-made");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString link = shared + "/view.pdf";
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
  TPlotGeometrie3D* w = Open();
  const PrintDialogSeen seen = PrintThroughTheDialog(w, link);
  ASSERT_TRUE(seen.shown);
  if (!seen.fileChoice) GTEST_SKIP() << "the print dialog offers no print to a file here";
  EXPECT_TRUE(seen.stayedOpen);
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text,
            CannotCreateFileMessage(link, QString::fromStdString(Txt(9730))).toStdString());
}

// A print to a file writes the whole picture into the chosen file and
// leaves the view reset, as after every print.
TEST_F(View3DWindow, APrintToAFileWritesTheWholePictureAndResetsTheView) {
  QTemporaryDir dir;
  const QString file = dir.filePath("view.pdf");
  TPlotGeometrie3D* w = Open();
  w->ZoomIn();
  ASSERT_GT(View3DState().ZoomFactor3D, 1.0);
  const PrintDialogSeen seen = PrintThroughTheDialog(w, file);
  ASSERT_TRUE(seen.shown);
  if (!seen.fileChoice) GTEST_SKIP() << "the print dialog offers no print to a file here";
  EXPECT_FALSE(seen.stayedOpen);
  EXPECT_TRUE(RecordedMessages().empty());
  QFile printed(file);
  ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
  const QByteArray bytes = printed.readAll();
  EXPECT_TRUE(bytes.startsWith("%PDF-"));
  EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
  EXPECT_GT(bytes.size(), 2000);
  EXPECT_FALSE(View3DState().Printing);
  EXPECT_EQ(View3DState().ZoomFactor3D, 1.0);
  EXPECT_TRUE(View3DState().PanAtHome);
}

// Pure red pixels: the frame of the picture and the outline of a loaded part.
int RedPixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) == qRgb(255, 0, 0)) ++n;
  return n;
}

TEST_F(View3DWindow, ArrowKeysOnThePanControlPanAndItsFocusHoldsTheEyeAngle) {
  TPlotGeometrie3D* w = Open();
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  ViewState3D& v = View3DState();
  EXPECT_FALSE(v.ViewLocks[kLockEyeAngle]);
  const double x0 = v.PanOffsetX, y0 = v.PanOffsetY;
  // A step by program does not count as the user's eye angle.
  w->PanButton[3]->click();
  EXPECT_DOUBLE_EQ(v.PanOffsetX, x0 + 0.25);
  EXPECT_FALSE(v.ViewLocks[kLockEyeAngle]);

  w->EnhRombButtons1->setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(w->EnhRombButtons1->hasFocus());
  EXPECT_TRUE(v.ViewLocks[kLockEyeAngle]) << "set when the control gets the focus";
  auto release = [&](int key, bool repeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), repeat);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, QString(), repeat);
    QCoreApplication::sendEvent(w->EnhRombButtons1, &press);
    QCoreApplication::sendEvent(w->EnhRombButtons1, &up);
  };
  // Steps grow while one direction repeats; another direction starts anew.
  release(Qt::Key_Up);
  EXPECT_DOUBLE_EQ(v.PanOffsetY, y0 - 0.25);
  release(Qt::Key_Up);
  EXPECT_DOUBLE_EQ(v.PanOffsetY, y0 - 0.75);
  release(Qt::Key_Up, true);  // a held key: no step until it is let go
  EXPECT_DOUBLE_EQ(v.PanOffsetY, y0 - 0.75);
  v.ViewLocks[kLockAllView] = false;
  release(Qt::Key_Down);
  EXPECT_DOUBLE_EQ(v.PanOffsetY, y0 - 0.5);
  EXPECT_TRUE(v.ViewLocks[kLockAllView]) << "a down step keeps the view the user's";
  release(Qt::Key_Left);
  EXPECT_DOUBLE_EQ(v.PanOffsetX, x0);
  release(Qt::Key_Right);
  EXPECT_DOUBLE_EQ(v.PanOffsetX, x0 + 0.25);
  // Other keys pass the control by.
  release(Qt::Key_A);
  EXPECT_DOUBLE_EQ(v.PanOffsetX, x0 + 0.25);
  EXPECT_DOUBLE_EQ(v.PanOffsetY, y0 - 0.5);

  // A mouse click on a button gives the control the focus.
  w->TrackBar[12]->setFocus();
  v.ViewLocks[kLockEyeAngle] = false;
  QTest::mouseClick(w->PanButton[2], Qt::LeftButton);
  EXPECT_TRUE(w->EnhRombButtons1->hasFocus());
  EXPECT_TRUE(v.ViewLocks[kLockEyeAngle]);
  EXPECT_DOUBLE_EQ(v.PanOffsetX, x0);

  EXPECT_EQ(w->BitBtn3->toolTip().toStdString(), Txt(1104));
  EXPECT_FALSE(w->BitBtn3->toolTip().isEmpty());
}

TEST_F(View3DWindow, TheDragEndAsksTheBoundaryFormToShowTheLoadedPart) {
  M().TemperatureMode = false;
  M().Is3D = true;
  TPlotGeometrie3D* w = Open();
  int x = 0, y = 0;
  ASSERT_GE(VisibleNode(w, x, y), 0);
  // A drag started beside the nodes, in the picture's empty upper right.
  const int sx = w->Picture().width() - 30, sy = 80;
  auto drag = [&] {
    w->PictureMouseMove(sx, sy);
    ASSERT_FALSE(w->GevondenKnoop);
    w->PictureMousePress(sx, sy);
    w->PictureMouseMove(sx - 40, sy + 10);
    w->PictureMouseRelease();
  };
  drag();
  const int plain = RedPixels(w->Picture());

  // The boundary form on the z-max face, loaded on its left half only.
  TRandvoorwaarden* form = OpenBoundaryConditionsForm(nullptr);
  ASSERT_NE(form, nullptr);
  ASSERT_NE(form->FacePages(), nullptr);
  form->ChooseSide(1);
  D().Alfa[3][1] = D().Alfa[4][1] = 0.5;
  drag();
  EXPECT_FALSE(View3DState().DragInProgress);
  EXPECT_FALSE(D().TekenDeelOppervl) << "the part is drawn for that one picture";
  const int withPart = RedPixels(w->Picture());
  EXPECT_GT(withPart, plain + 20) << "the outline of the loaded part is drawn again";

  // A whole face draws no part: the view draws itself.
  D().Alfa[3][1] = D().Alfa[4][1] = 1.0;
  drag();
  EXPECT_LT(RedPixels(w->Picture()), withPart - 20);

  form->EmergencyClose = false;
  delete form;
}

// A press on a node of a dense mesh: wherever the held pointer goes it finds
// a node again. Once it has left the press point by more than the pick
// radius the picture pans, following the pointer from the press point, and
// the release draws the whole picture again with the pressed node under the
// pointer.
TEST_F(View3DWindow, ADragStartedOnANodeOfADenseMeshPans) {
  M().TemperatureMode = false;
  std::vector<double> planes;
  for (int i = 0; i <= 30; ++i) planes.push_back(0.01 * i);
  MakeBlock(planes, planes, planes);
  TPlotGeometrie3D* w = Open();
  // The first picture is placed with the legend width of none before it.
  w->Plotten3DUitvoeren();
  QWidget* picture = w->findChild<QWidget*>("Image1");
  ASSERT_NE(picture, nullptr);
  const auto& pos = View3DState().NodeScreenPos;
  const int limit = static_cast<int>(0.1 * w->Picture().width()) + 5;
  // Two drawn nodes 20 to 60 pixels apart.
  QPoint a(-1, -1), b(-1, -1);
  for (std::size_t i = 0; i < pos.X.size() && b.x() < 0; i += 97) {
    if (pos.X[i] < limit || pos.Y[i] < 5) continue;
    for (std::size_t j = 0; j < pos.X.size(); j += 13) {
      const int dx = pos.X[j] - pos.X[i], dy = pos.Y[j] - pos.Y[i];
      if (pos.X[j] > limit && dx * dx + dy * dy > 400 && dx * dx + dy * dy < 3600) {
        a = QPoint(pos.X[i], pos.Y[i]);
        b = QPoint(pos.X[j], pos.Y[j]);
        break;
      }
    }
  }
  ASSERT_GE(b.x(), 0);
  ViewState3D& v = View3DState();
  const double x0 = v.PanOffsetX, y0 = v.PanOffsetY;
  QTest::mouseMove(picture, a);
  ASSERT_TRUE(w->GevondenKnoop);
  QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, a);
  EXPECT_FALSE(v.DragInProgress) << "a press on a node starts no drag";
  QTest::mouseMove(picture, a + QPoint(2, 1));
  EXPECT_FALSE(v.DragInProgress) << "within the pick radius of the press point";
  EXPECT_DOUBLE_EQ(v.PanOffsetX, x0);
  const std::size_t pressed = [&] {
    for (std::size_t i = 0; i < pos.X.size(); ++i)
      if (pos.X[i] == a.x() && pos.Y[i] == a.y()) return i;
    return pos.X.size();
  }();
  ASSERT_LT(pressed, pos.X.size());
  QTest::mouseMove(picture, (a + b) / 2);
  QTest::mouseMove(picture, b);
  EXPECT_TRUE(v.DragInProgress);
  EXPECT_NE(v.PanOffsetX, x0);
  EXPECT_NE(v.PanOffsetY, y0);
  // The title band's lower edge, red across the picture while dragging as
  // after it: the moved model does not cover the title block.
  const auto bandEdge = [&](const QImage& image) {
    int red = 0;
    const int y = v.Layout.ViewportTop - 1;
    for (int x = 0; x < image.width() - 4; ++x) red += image.pixel(x, y) == qRgb(255, 0, 0);
    return red;
  };
  EXPECT_GE(bandEdge(w->Picture()), w->Picture().width() - 8) << "while dragging";
  QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, b);
  EXPECT_FALSE(v.DragInProgress);
  EXPECT_GE(bandEdge(w->Picture()), w->Picture().width() - 8) << "after the drag";
  // The model moved with the pointer, not by a step per event.
  EXPECT_NEAR(pos.X[pressed], b.x(), 3);
  EXPECT_NEAR(pos.Y[pressed], b.y(), 3);
}

// Every text a window shows through its widgets, in widget order: captions,
// titles, hints, list items, tabs, table headers and menus.
QStringList ShownTexts(QWidget* window) {
  QStringList out{window->windowTitle(), window->toolTip()};
  for (QWidget* w : window->findChildren<QWidget*>()) {
    QString t = QString(w->metaObject()->className()) + ":";
    if (auto* l = qobject_cast<QLabel*>(w)) t += l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) t += b->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) t += g->title();
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isReadOnly()) t += e->text();
    if (auto* c = qobject_cast<QComboBox*>(w))
      for (int i = 0; i < c->count(); ++i) t += "|" + c->itemText(i);
    if (auto* tabs = qobject_cast<QTabBar*>(w))
      for (int i = 0; i < tabs->count(); ++i) t += "|" + tabs->tabText(i);
    if (auto* table = qobject_cast<QTableWidget*>(w))
      for (int c = 0; c < table->columnCount(); ++c)
        if (table->horizontalHeaderItem(c)) t += "|" + table->horizontalHeaderItem(c)->text();
    if (auto* menu = qobject_cast<QMenu*>(w)) {
      t += menu->title();
      for (QAction* a : menu->actions()) t += "|" + a->text();
    }
    out << t + "#" + w->toolTip();
  }
  return out;
}

// The language switch reaches an open 3D view and its settings window at
// once: afterwards each shows exactly the texts of a window opened in the
// new language, and so does the frame of each in the workspace.
TEST_F(View3DWindow, TheLanguageSwitchReachesTheOpenViewAndItsSettingsWindow) {
  // Untitled: closing the settings window saves no project.
  M().ProjectName.clear();
  QMdiArea area;
  area.resize(1800, 1000);
  area.show();
  for (const bool toDutch : {false, true}) {
    SetLanguage(!toDutch);
    TPlotGeometrie3D* view = OpenPlotGeometrie3D(&area);
    view->FirstDrawing();
    TKalorvistoZichtBareKnopen* settings = OpenViewSettingsWindow(&area);
    const QStringList before = ShownTexts(view) + ShownTexts(settings);
    SetLanguage(toDutch);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(&area, &change);
    const QStringList viewAfter = ShownTexts(view), settingsAfter = ShownTexts(settings);
    EXPECT_NE(before, viewAfter + settingsAfter);
    EXPECT_EQ(view->parentWidget()->windowTitle().toStdString(), Txt(742));
    EXPECT_EQ(settings->parentWidget()->windowTitle().toStdString(), Txt(804));
    EXPECT_TRUE(viewAfter.join("\n").contains(QString::fromStdString(Txt(290))));
    CloseViewSettingsWindow();
    ClosePlotGeometrie3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Opened afresh in the language switched to.
    TPlotGeometrie3D* fresh = OpenPlotGeometrie3D(&area);
    fresh->FirstDrawing();
    TKalorvistoZichtBareKnopen* freshSettings = OpenViewSettingsWindow(&area);
    const QStringList freshView = ShownTexts(fresh), freshSet = ShownTexts(freshSettings);
    ASSERT_EQ(viewAfter.size(), freshView.size());
    for (int i = 0; i < freshView.size(); ++i) EXPECT_EQ(viewAfter[i], freshView[i]) << toDutch << " " << i;
    ASSERT_EQ(settingsAfter.size(), freshSet.size());
    for (int i = 0; i < freshSet.size(); ++i) EXPECT_EQ(settingsAfter[i], freshSet[i]) << toDutch << " " << i;
    CloseViewSettingsWindow();
    ClosePlotGeometrie3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

// A control is cut when it is given less room than its caption needs: a
// label or check box less than its size hint, a push or tool button less
// than its caption and a little margin (their size hint holds a minimum
// width of the style besides).
std::vector<std::string> CutControls(QWidget* window) {
  std::vector<std::string> cut;
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisibleTo(window) || w->size().isEmpty()) continue;
    QString text;
    int need = 0;
    if (auto* l = qobject_cast<QLabel*>(w)) {
      text = l->text();
      need = l->wordWrap() ? 0 : l->sizeHint().width();
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
      text = static_cast<QAbstractButton*>(w)->text();
      need = w->sizeHint().width();
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      text = b->text();
      need = b->fontMetrics().horizontalAdvance(QString(text).remove('&')) + 8;
    } else {
      continue;
    }
    if (text.isEmpty() || qobject_cast<QTabBar*>(w->parentWidget())) continue;
    if (w->width() < need || w->height() < w->minimumSizeHint().height())
      cut.push_back(text.toStdString() + " (" + std::to_string(w->width()) + " < " + std::to_string(need) + ")");
  }
  return cut;
}

struct LayoutCase {
  const char* name;
  bool dutch;
  int chosenHeight;  // the screen format: 1080 is 100 %, 1350 is 125 %
  int screenHeight;  // the workspace of the maximized main window is 150 pixels lower
};

void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class View3DWindowLayout : public View3DWindow, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  void SetUp() override {
    View3DWindow::SetUp();
    kept_ = ScreenScaling();
    ScreenScaling().AutomatischeSchermVerhouding = false;
    ScreenScaling().SchermHoogteVerhouding = GetParam().chosenHeight;
    ScreenScaling().ScreenHeight = GetParam().screenHeight;
    M().ScreenState.HDPI_Aware = false;  // the program scales its windows itself
    SetLanguage(GetParam().dutch);
  }
  void TearDown() override {
    ScreenScaling() = kept_;
    View3DWindow::TearDown();
  }
  ScreenScalingTyp kept_;
};

// On a screen 1080 or 1000 pixels high, in the workspace of the maximized
// main window, the 3D view and its settings window cut none of their
// captions, and the view opens tall enough for its whole control column, at
// 100 and at 125 %.
TEST_P(View3DWindowLayout, NoControlIsCut) {
  QMdiArea area;
  area.resize(1920, GetParam().screenHeight - 150);
  area.show();
  for (const bool temperature : {true, false}) {
    M().TemperatureMode = temperature;
    TPlotGeometrie3D* view = OpenPlotGeometrie3D(&area);
    view->FirstDrawing();
    QApplication::processEvents();
    EXPECT_EQ(CutControls(view), std::vector<std::string>{}) << temperature;
    // The view's menu sits above its tool row, not under it.
    auto* menu = view->findChild<QMenuBar*>();
    ASSERT_NE(menu, nullptr);
    const QRect menuRect(menu->mapTo(view, QPoint(0, 0)), menu->size());
    for (QAbstractButton* b : view->findChildren<QAbstractButton*>()) {
      if (!b->isVisible()) continue;
      EXPECT_FALSE(QRect(b->mapTo(view, QPoint(0, 0)), b->size()).intersects(menuRect))
          << b->text().toStdString() << " lies over the menu bar";
    }
    auto* column = view->findChild<QScrollArea*>("ControlColumn");
    ASSERT_NE(column, nullptr);
    EXPECT_EQ(column->verticalScrollBar()->maximum(), 0)
        << "the whole column shows, " << temperature << ": column " << view->HeightForWholeColumn() << " in "
        << column->height();
    TKalorvistoZichtBareKnopen* settings = OpenViewSettingsWindow(&area);
    QApplication::processEvents();
    EXPECT_EQ(CutControls(settings), std::vector<std::string>{}) << temperature;
    CloseViewSettingsWindow();
    ClosePlotGeometrie3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}

INSTANTIATE_TEST_SUITE_P(View3D, View3DWindowLayout,
                         ::testing::Values(LayoutCase{"English100", false, 1080, 1080},
                                           LayoutCase{"Dutch100", true, 1080, 1080},
                                           LayoutCase{"English125", false, 1350, 1080},
                                           LayoutCase{"Dutch125", true, 1350, 1080},
                                           LayoutCase{"English100On1000", false, 1080, 1000},
                                           LayoutCase{"Dutch100On1000", true, 1080, 1000},
                                           LayoutCase{"English125On1000", false, 1350, 1000},
                                           LayoutCase{"Dutch125On1000", true, 1350, 1000}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(View3DWindow, ClosingTheViewClosesItsNodeCategoryDialog) {
  M().TemperatureMode = false;
  TPlotGeometrie3D* w = Open();
  int x = 0, y = 0;
  ASSERT_GE(VisibleNode(w, x, y), 0);
  w->PictureMouseMove(x, y);
  ASSERT_TRUE(w->GevondenKnoop);
  w->OpenNodeAction();
  ASSERT_TRUE(KalorvistoMateriaalCategorie);
  ClosePlotGeometrie3D();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_FALSE(KalorvistoMateriaalCategorie);
}

// The settings window opens where it leaves the view's controls free, in a
// wide workspace and in a narrow one. Closed from the front, it gives the
// front back to the window that was in front when it opened (the view it
// belongs to), not to a report editor opened after it, as a run opens one.
TEST_F(View3DWindow, TheSettingsWindowLeavesTheControlsFreeAndGivesTheFrontBack) {
  for (const QSize room : {QSize(1920, 930), QSize(1600, 850)}) {
    SCOPED_TRACE(room.width());
    QMdiArea area;
    area.resize(room);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    TPlotGeometrie3D* w = OpenPlotGeometrie3D(&area);
    QApplication::processEvents();
    w->FirstDrawing();
    auto* viewSub = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    ASSERT_NE(viewSub, nullptr);
    ASSERT_EQ(area.activeSubWindow(), viewSub);
    TKalorvistoZichtBareKnopen* settings = OpenViewSettingsWindow(&area);
    QApplication::processEvents();
    auto* settingsSub = qobject_cast<QMdiSubWindow*>(settings->parentWidget());
    const QRect controls = w->ControlsIn(area.viewport());
    ASSERT_FALSE(controls.isEmpty());
    EXPECT_FALSE(settingsSub->geometry().intersects(controls))
        << "settings at " << settingsSub->x() << "," << settingsSub->y() << " size " << settingsSub->width() << "×"
        << settingsSub->height() << ", controls from x " << controls.left();
    EXPECT_TRUE(QRect(QPoint(0, 0), area.viewport()->size()).contains(settingsSub->geometry()));

    auto* editor = new QWidget;
    editor->setWindowTitle("report");
    QMdiSubWindow* editorSub = area.addSubWindow(editor);
    editorSub->setAttribute(Qt::WA_DeleteOnClose);
    editorSub->setGeometry(100, 50, 900, 700);
    editorSub->show();
    area.setActiveSubWindow(editorSub);
    area.setActiveSubWindow(settingsSub);  // the user clicks the settings window
    QApplication::processEvents();
    settingsSub->close();  // and its close box
    QApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), viewSub);

    // Closed while another window is in front, it leaves the front alone.
    OpenViewSettingsWindow(&area);
    QApplication::processEvents();
    area.setActiveSubWindow(editorSub);
    CloseViewSettingsWindow();
    QApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), editorSub);
    ClosePlotGeometrie3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

// The mesh view a form opens (Generate grid, the category wizard) leaves the
// whole form in sight: beside a narrow form, behind a wide one with the form
// in front. The results view opened beside no form comes in front as ever.
TEST_F(View3DWindow, TheMeshViewLeavesTheFormThatOpenedItInSight) {
  QMdiArea area;
  area.resize(1920, 930);
  area.show();
  for (const int formWidth : {600, 1516}) {
    auto* form = new QWidget;
    form->setMinimumSize(formWidth, 900);
    QMdiSubWindow* formSub = area.addSubWindow(form);
    formSub->setGeometry(0, 0, formWidth, 900);
    formSub->show();
    area.setActiveSubWindow(formSub);
    M().TemperatureMode = false;
    TPlotGeometrie3D* view = OpenPlotGeometrie3D(&area);
    QApplication::processEvents();
    auto* viewSub = qobject_cast<QMdiSubWindow*>(view->parentWidget());
    ASSERT_NE(viewSub, nullptr);
    const bool covers = viewSub->geometry().intersects(formSub->geometry());
    EXPECT_TRUE(!covers || area.activeSubWindow() == formSub) << "form " << formWidth << " wide is covered";
    if (formWidth == 600) {
      EXPECT_FALSE(covers) << "room enough beside the form";
      EXPECT_GE(viewSub->width(), 480);
    }
    ClosePlotGeometrie3D();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete formSub;
  }
  M().TemperatureMode = true;
  TPlotGeometrie3D* results = OpenPlotGeometrie3D(&area);
  QApplication::processEvents();
  EXPECT_EQ(area.activeSubWindow(), results->parentWidget());
}

}  // namespace
}  // namespace kalorvisto
