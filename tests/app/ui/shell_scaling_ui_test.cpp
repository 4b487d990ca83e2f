// The main window and its dialogs at the screen format the user chose, the
// glyphs after a change of pixel density, the e-mail label at the right edge
// of the workspace, the number-format dialog's world map, the about box's
// version from the build, and the task-bar progress during a run.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/taskbar_progress.h"
#include "platform/ui/form_scaling.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/scaling.h"
#include "shell/text_table.h"
#include "app/ui/about_box.h"
#include "app/ui/main_window.h"
#include "app/ui/number_format_dialog.h"
#include "app/ui/progress_window.h"
#include "app/ui/screen_format_dialog.h"
#include "app/ui/fresh_program_state.h"
#include "app/ui/taskbar_recorder.h"

namespace kalorvisto {
namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

void Flush() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

class ShellWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshProgramState();
    saved_ = ScreenScaling();
    window = std::make_unique<TMDIAppForm>(ProjectServices());
    window->resize(1400, 900);
    window->show();
    Flush();
  }
  void TearDown() override {
    window.reset();
    Flush();
    ScreenScaling() = saved_;
    SetLanguage(false);
  }
  // The screen-format dialog answered with a percentage and OK.
  void ChooseScreenFormat(int percentage) {
    window->Aanpassenformaatschermen1Click();
    Flush();
    ASSERT_TRUE(AanpassenFormaatSchermen);
    if (AanpassenFormaatSchermen->CheckBox1->isChecked()) AanpassenFormaatSchermen->CheckBox1->click();
    if (AanpassenFormaatSchermen->CheckBox2->isChecked()) AanpassenFormaatSchermen->CheckBox2->click();
    AanpassenFormaatSchermen->Edit1->setText(QString::number(percentage));
    EXPECT_TRUE(AanpassenFormaatSchermen->BitBtn1Click());
    Flush();
    EXPECT_FALSE(AanpassenFormaatSchermen);
  }
  // The number-format dialog's size as it opens.
  QSize NumberFormatDialogSize() {
    window->Uitvoerwetenschappelijkformaat1Click();
    Flush();
    EXPECT_TRUE(NumeriekFormaatSetUp);
    if (!NumeriekFormaatSetUp) return {};
    auto* sub = qobject_cast<QMdiSubWindow*>(NumeriekFormaatSetUp->parentWidget());
    const QSize size = NumeriekFormaatSetUp->size();
    EXPECT_TRUE(sub);
    if (sub) sub->close();
    Flush();
    return size;
  }
  std::unique_ptr<TMDIAppForm> window;
  ScreenScalingTyp saved_;
};

TEST_F(ShellWindowTest, TheChosenScreenFormatScalesTheWindowsItsMenuAndItsGlyphs) {
  // The program scales its windows itself; the design screen of the test
  // leaves them as designed at first.
  EXPECT_FALSE(Model().ScreenState.HDPI_Aware);
  const QSize design = NumberFormatDialogSize();
  const int designIcon = window->SpeedButton4->iconSize().width();
  const QFont designFont = window->statusBar()->font();

  // A window open meanwhile keeps its scale until it is opened again.
  window->Uitvoerwetenschappelijkformaat1Click();
  Flush();
  ASSERT_TRUE(NumeriekFormaatSetUp);
  QPointer<TNumeriekFormaatSetUp> open = NumeriekFormaatSetUp;
  const QFont openFont = open->Label5->font();
  const QSize screen = window->size();

  ChooseScreenFormat(125);
  ASSERT_TRUE(open);
  EXPECT_EQ(open->Label5->font().pointSizeF(), openFont.pointSizeF());
  open->BitBtn1Click();
  Flush();
  // The main window still covers the screen, no more.
  EXPECT_LE(window->width(), std::max(screen.width(), QGuiApplication::primaryScreen()->availableGeometry().width()));
  EXPECT_FALSE(ScreenScaling().AutomatischeSchermVerhouding);
  EXPECT_EQ(ScreenScaling().SchermHoogteVerhouding, 1350);
  EXPECT_FALSE(ReadBoolSetting("AutomatischeSchermVerhouding", "AutomatischeSchermVerhouding", true, true));
  EXPECT_EQ(ReadIntSetting("SchermHoogteVerhouding", "SchermHoogteVerhouding", 0, 0), 1350);
  // The main window at once: its menu font, its bars, its glyphs.
  EXPECT_EQ(window->menuBar()->font().family(), "Times New Roman");
  EXPECT_EQ(window->menuBar()->font().pointSize(), 11);
  EXPECT_EQ(window->FileMenu->font().pointSize(), 11);
  EXPECT_EQ(window->SpeedButton4->iconSize().width(), std::lround(designIcon * 1.25));
  EXPECT_NEAR(window->statusBar()->font().pointSizeF(), designFont.pointSizeF() * 1.25, 1e-9);
  EXPECT_EQ(window->GroothedenLagen->icon().availableSizes().value(0).width(), std::lround(designIcon * 1.25));
  EXPECT_EQ(window->Image2->pixmap().width(), 30);  // the help picture: 24 x 1.25
  // A window opened afterwards: a quarter larger, within what the style's
  // own frames keep at their size.
  const QSize scaled = NumberFormatDialogSize();
  EXPECT_NEAR(scaled.width() / double(design.width()), 1.25, 0.06) << scaled.width() << " " << design.width();
  EXPECT_NEAR(scaled.height() / double(design.height()), 1.25, 0.08) << scaled.height() << " " << design.height();

  // Back at 100 %: everything at the design size again, nothing compounded.
  ChooseScreenFormat(100);
  EXPECT_EQ(ScreenScaling().SchermHoogteVerhouding, 1080);
  EXPECT_EQ(window->menuBar()->font().family(), "Segoe UI");
  EXPECT_EQ(window->menuBar()->font().pointSize(), 9);
  EXPECT_EQ(window->SpeedButton4->iconSize().width(), designIcon);
  EXPECT_EQ(window->statusBar()->font().pointSizeF(), designFont.pointSizeF());
  EXPECT_EQ(NumberFormatDialogSize(), design);
}

// The status area shows a hint in its own label beside the keyboard button,
// at any screen format: the bar itself never paints the hint a second time
// over them.
TEST_F(ShellWindowTest, AHintStandsOnceInTheStatusArea) {
  ChooseScreenFormat(125);
  ChooseScreenFormat(100);
  QStatusBar* bar = window->statusBar();
  const QString hint = "A hint of the test";
  bar->showMessage(hint);
  Flush();
  QLabel* label = nullptr;
  for (QLabel* l : bar->findChildren<QLabel*>())
    if (l->text() == hint) label = l;
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->isVisible());
  EXPECT_TRUE(window->SpeedButton11->isVisible());
  const QImage withMessage = bar->grab().toImage();
  bar->clearMessage();
  label->setText(hint);
  Flush();
  EXPECT_TRUE(bar->grab().toImage() == withMessage) << "the hint is painted twice";
}

TEST_F(ShellWindowTest, TheStoredScreenFormatHoldsAtTheNextStart) {
  ChooseScreenFormat(80);
  window.reset();
  Flush();
  ScreenScaling() = saved_;  // a new run knows only the settings
  window = std::make_unique<TMDIAppForm>(ProjectServices());
  EXPECT_EQ(ScreenScaling().SchermHoogteVerhouding, 864);
  EXPECT_DOUBLE_EQ(AppliedScaleFactor(window.get()), 0.8);
  EXPECT_EQ(window->menuBar()->font().pointSize(), 7);  // round(9 x 0.8)
  // A stored height outside 80 % to 150 % is the design height.
  WriteIntSetting("SchermHoogteVerhouding", "SchermHoogteVerhouding", 5);
  window.reset();
  window = std::make_unique<TMDIAppForm>(ProjectServices());
  EXPECT_EQ(ScreenScaling().SchermHoogteVerhouding, 1080);
  EXPECT_DOUBLE_EQ(AppliedScaleFactor(window.get()), 1.0);
}

TEST_F(ShellWindowTest, CancelLeavesTheChoiceAsStored) {
  window->Aanpassenformaatschermen1Click();
  Flush();
  ASSERT_TRUE(AanpassenFormaatSchermen);
  ASSERT_TRUE(AanpassenFormaatSchermen->CheckBox1->isChecked());
  AanpassenFormaatSchermen->CheckBox1->click();  // away from automatic ...
  EXPECT_FALSE(ScreenScaling().AutomatischeSchermVerhouding);
  AanpassenFormaatSchermen->BitBtn8Click();  // ... and turned down
  Flush();
  EXPECT_TRUE(ScreenScaling().AutomatischeSchermVerhouding);
}

TEST_F(ShellWindowTest, ADensityChangeRedrawsTheToolBarGlyphs) {
  const int side = window->SpeedButton4->iconSize().width();
  window->FormAfterMonitorDpiChanged(144);
  EXPECT_EQ(Model().ScreenState.CurrentDPI, 144);
  EXPECT_TRUE(Model().ScreenState.DPIChanged);
  for (QAction* a : {window->GroothedenLagen, window->Berekening1, window->Grafischeweergaverooster1})
    EXPECT_EQ(a->icon().availableSizes().value(0), QSize(std::lround(side * 1.5), std::lround(side * 1.5)));
  window->FormAfterMonitorDpiChanged(96);
  EXPECT_EQ(window->GroothedenLagen->icon().availableSizes().value(0), QSize(side, side));
}

TEST_F(ShellWindowTest, TheEmailLabelShowsAtTheRightEdgeOfTheWorkspace) {
  QWidget* viewport = window->Workspace()->viewport();
  const QSize picture = viewport->size();
  ASSERT_GT(picture.width(), 500);
  const int edge = std::lround(0.994 * picture.width());
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    window->ApplyLanguageTexts();
    window->WerkBladAchtergrondMouseMove(QPoint(edge, 40), picture);
    ASSERT_TRUE(window->Panel18->isVisible());
    EXPECT_EQ(window->Panel18->x(), viewport->width() - window->Panel18->width());
    // At half the height, or higher where the text would run off the workspace.
    EXPECT_EQ(window->Panel18->y(), std::min<long>(std::lround(picture.height() / 2.0),
                                                   picture.height() - window->Panel18->height()));
    EXPECT_LE(window->Panel18->geometry().bottom(), picture.height());
    // Its text runs down the edge: higher than wide.
    EXPECT_GT(window->Panel18->height(), window->Panel18->width());
    window->WerkBladAchtergrondMouseMove(QPoint(edge - 1, 40), picture);
    EXPECT_FALSE(window->Panel18->isVisible());
  }
  // A real move over the workspace reaches the same handler.
  QMouseEvent move(QEvent::MouseMove, QPointF(picture.width() - 1, 30), viewport->mapToGlobal(QPointF(picture.width() - 1, 30)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);
  EXPECT_TRUE(window->Panel18->isVisible());
  // The dimension label is shown on a move only while it has a text.
  window->Label5->setText("  ");
  window->WerkBladAchtergrondMouseMove(QPoint(10, 10), picture);
  EXPECT_TRUE(window->Label5->isHidden());
  window->ShowDimension();
  window->WerkBladAchtergrondMouseMove(QPoint(10, 10), picture);
  EXPECT_FALSE(window->Label5->isHidden());
  // The help picture of the tool bar carries the help hint.
  EXPECT_FALSE(window->Image2->pixmap().isNull());
  EXPECT_FALSE(window->Image2->toolTip().isEmpty());
}

TEST_F(ShellWindowTest, TheWorldMapIsUncoveredWhileThePointerIsPressedOnIt) {
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    window->Uitvoerwetenschappelijkformaat1Click();
    Flush();
    ASSERT_TRUE(NumeriekFormaatSetUp);
    TNumeriekFormaatSetUp* dialog = NumeriekFormaatSetUp;
    EXPECT_EQ(dialog->Image1->toolTip(), T(1125));
    // The separator group and the examples lie over the map.
    EXPECT_EQ(dialog->RadioGroup1->parentWidget(), dialog->Panel4);
    EXPECT_EQ(dialog->Panel1->parentWidget(), dialog->Panel4);
    const QSize mapSize = dialog->Panel4->size();
    QTest::mousePress(dialog->Image1, Qt::LeftButton, {}, QPoint(dialog->Image1->width() / 2, 5));
    EXPECT_TRUE(dialog->RadioGroup1->isHidden());
    EXPECT_TRUE(dialog->Panel1->isHidden());
    Flush();
    EXPECT_EQ(dialog->Panel4->size(), mapSize);
    QTest::mouseRelease(dialog->Image1, Qt::LeftButton, {}, QPoint(dialog->Image1->width() / 2, 5));
    EXPECT_FALSE(dialog->RadioGroup1->isHidden());
    EXPECT_FALSE(dialog->Panel1->isHidden());
    dialog->BitBtn1Click();
    Flush();
  }
}

// The version of the build: the project's version in CMakeLists.txt.
QString CMakeVersion() {
  QFile file(KALORVISTO_SOURCE_DIR "/CMakeLists.txt");
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QRegularExpression project(R"(project\(\s*Kalorvisto\s+VERSION\s+([0-9.]+))");
  return project.match(QString::fromUtf8(file.readAll())).captured(1);
}

TEST_F(ShellWindowTest, TheAboutBoxShowsTheVersionOfTheBuild) {
  const QString version = CMakeVersion();
  ASSERT_FALSE(version.isEmpty());
  QStringList parts = version.split('.');
  while (parts.size() < 4) parts << "0";
  auto* box = new TAboutBox;
  EXPECT_EQ(box->Label8->text(), parts.join('.'));
  EXPECT_EQ(box->Version->text(), T(146) + parts[0] + "." + parts[1]);
  EXPECT_EQ(QString(ProgramVersion), parts[0] + "." + parts[1]);
  box->close();
  delete box;
  Flush();
}

TEST_F(ShellWindowTest, TheTaskBarFollowsTheProgressWindow) {
  TaskbarRecorder taskbar;
  InstallTaskbarProgress(&taskbar);
  CalculationProgress& progress = window->StartProgress();
  progress.Step(0.001);
  ASSERT_TRUE(Voortgang);
  EXPECT_EQ(taskbar.begun, QList<int>{100});
  progress.Step(0.426);
  Voortgang->Timer1Timer();
  EXPECT_EQ(taskbar.values.back(), 42);
  progress.Step(0.995);
  Voortgang->Timer1Timer();
  EXPECT_EQ(taskbar.values.back(), 99);
  // The notice of the run's last part empties the gauge; the task bar keeps
  // the run's place until the window goes.
  progress.AlmostDone();
  Voortgang->Timer1Timer();
  EXPECT_EQ(taskbar.values.back(), 99);
  EXPECT_FALSE(taskbar.values.mid(taskbar.values.indexOf(42)).contains(0));
  EXPECT_EQ(Voortgang->Gauge1->value(), 0);
  EXPECT_EQ(Voortgang->Label1->text(), T(1164));
  window->CloseProgress();
  Flush();
  EXPECT_FALSE(Voortgang);
  EXPECT_EQ(taskbar.ended, 1);
  InstallTaskbarProgress(nullptr);
}

}  // namespace
}  // namespace kalorvisto
