#include "views3d/ui/view3d_window.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "../view_fixture.h"
#include "input/ui/boundary_form.h"
#include "model3d/ui/material_category_dialog.h"
#include "graphs/graph_model.h"
#include "platform/message_box.h"
#include "platform/ui/window_links.h"
#include "shell/number_text.h"

namespace kalorvisto {
namespace {

class View3DWindow : public test::ViewFixture {
 protected:
  void SetUp() override {
    test::ViewFixture::SetUp();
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

  w->SelectTab(2);
  EXPECT_EQ(View3DState().Layout.CurrentTimeIndex, 2);
  ClosePlotGeometrie3D();
  QApplication::processEvents();
  EXPECT_TRUE(D().Rasterlijnen) << "the user's grid-line switch survives the window";
  EXPECT_FALSE(View3DOpen());
}

TEST_F(View3DWindow, ReadOutAndTheNodeHistoryInTheGraphWindow) {
  TPlotGeometrie3D* w = Open();
  w->SelectTab(1);
  int x = 0, y = 0;
  const int node = VisibleNode(w, x, y);
  ASSERT_GE(node, 0);
  w->PictureMouseMove(x, y);
  ASSERT_TRUE(w->GevondenKnoop);
  const uint32_t n = w->KnoopNr + 1;
  const QString hint = w->PictureHint();
  EXPECT_TRUE(hint.startsWith("Temperatuur= ")) << hint.toStdString();
  EXPECT_TRUE(hint.contains("Rasterpunt nr.: " + QString::number(n))) << hint.toStdString();
  // Over the legend strip nothing is picked.
  w->PictureMouseMove(2, y);
  EXPECT_EQ(w->PictureHint(), hint);

  w->OpenNodeAction();
  EXPECT_EQ(M().GraphKind, 12);
  const auto& history = TemperatuurPerKnoop();
  ASSERT_EQ(history.size(), 3u);
  EXPECT_EQ(history[0].time, 0);
  EXPECT_EQ(history[2].time, 60);
  EXPECT_DOUBLE_EQ(history[2].temperature, D().TN3D[2][n]);
  ASSERT_TRUE(Links().graphWindowExists);
  EXPECT_TRUE(Links().graphWindowExists());
  ClosePlotGeometrie3D();
  QApplication::processEvents();
  EXPECT_FALSE(Links().graphWindowExists()) << "the history lives no longer than the view";
}

TEST_F(View3DWindow, MarkingByNumberAndByCoordinates) {
  TPlotGeometrie3D* w = Open();
  w->Edit[14]->setText("7abc");
  w->MarkByNumber();
  EXPECT_EQ(w->Label15->text(), "7");
  EXPECT_EQ(TextToNumber(w->Edit[11]->text().toStdString()), 0.1);
  w->Label15->clear();
  w->Edit[14]->setText("13");  // beyond the 12 nodes: nothing
  w->MarkByNumber();
  EXPECT_TRUE(w->Label15->text().isEmpty());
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
  const std::string file = M().ProjectName + ".gif";
  ASSERT_TRUE(std::filesystem::exists(file));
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

}  // namespace
}  // namespace kalorvisto
