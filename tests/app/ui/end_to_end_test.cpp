// The whole 1D road through the real main window, in both languages: from an
// empty start a three-layer wall (two concrete layers around a cavity) with
// the stress evaluation is entered in the layers form, ISO 834 fire on side
// 1 in the boundary form, the output times in the control form; the project
// is saved, read back and calculated with the Calculation command, the
// report opens and the graph window shows the temperatures over place.
// Message boxes are answered by a presenter that records them; file dialogs
// are answered with a path as soon as they show.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <qcustomplot.h>

#include "graphs/ui/graph_window.h"
#include "input/ui/boundary_form.h"
#include "input/ui/control_form.h"
#include "input/ui/eurocode_dialog.h"
#include "input/ui/layers_form.h"
#include "input/ui/layers_table_grid.h"
#include "input/ui/page_tab_click.h"
#include "input/ui/problem_description_dialog.h"
#include "input/ui/time_step_estimate_window.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/taskbar_progress.h"
#include "report/report_writer.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"
#include "app/ui/main_window.h"
#include "app/ui/child_windows.h"
#include "app/ui/fresh_program_state.h"
#include "app/ui/taskbar_recorder.h"

namespace kalorvisto {
namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

void Flush() {
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
}

// Answers the next file dialog that shows with `path`.
void AnswerNextFileDialog(const QString& path) {
  auto* poll = new QTimer(qApp);
  poll->setInterval(20);
  QObject::connect(poll, &QTimer::timeout, poll, [poll, path] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<QFileDialog*>(w);
      if (!dialog || !dialog->isVisible()) continue;
      const QFileInfo target(path);
      dialog->setDirectory(target.absolutePath());
      dialog->selectFile(target.fileName());
      if (auto* name = dialog->findChild<QLineEdit*>("fileNameEdit")) name->setText(target.fileName());
      // The dialog's folder model fills later: try again until it holds the file.
      if (dialog->selectedFiles().value(0) != target.absoluteFilePath()) return;
      QMetaObject::invokeMethod(dialog, "accept");
      poll->deleteLater();
      poll->stop();
      return;
    }
  });
  poll->start();
}

// One walk: the language and whether the wall holds a cavity (the section
// stresses are reported only for a wall without one).
struct Walk {
  bool dutch;
  bool cavity;
};

class EndToEndTest : public ::testing::TestWithParam<Walk> {
 protected:
  void SetUp() override {
    FreshProgramState();
    // The language the program starts in comes from the settings.
    WriteBoolSetting("TaalInstelling", "TaalInstelling", GetParam().dutch);
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind kind, unsigned buttons) {
      messages_.push_back(msg);
      (void)kind;
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    ASSERT_TRUE(dir_.isValid());
    window_ = std::make_unique<TMDIAppForm>(ProjectServices());
    window_->resize(1600, 1000);
    window_->show();
    Flush();
    shots_ = std::getenv("KALORVISTO_SCREENSHOTS") ? QString(std::getenv("KALORVISTO_SCREENSHOTS")) : QString();
    if (!shots_.isEmpty()) QDir().mkpath(shots_);
  }
  void TearDown() override {
    if (Form4) Form4->EmergencyClose = false;
    if (Randvoorwaarden) Randvoorwaarden->EmergencyClose = false;
    if (Stuurgrootheden) Stuurgrootheden->EmergencyClose = false;
    CloseGraphWindow();
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
    SetLanguage(false);
  }
  static QString Prefix() {
    return QString(GetParam().dutch ? "nl-" : "en-") + (GetParam().cavity ? "cavity-" : "solid-");
  }
  // With KALORVISTO_SCREENSHOTS set, the main window is pictured there.
  void Shot(const QString& name) {
    Flush();
    if (shots_.isEmpty()) return;
    window_->grab().save(shots_ + "/" + Prefix() + name + ".png");
  }
  static void Type(QLineEdit* edit, const QString& text) {
    edit->setText(text);
    edit->setModified(true);
  }
  static void SetCell(QTableWidget* grid, int row, int col, const QString& text) {
    if (!grid->item(row, col)) grid->setItem(row, col, new QTableWidgetItem);
    grid->item(row, col)->setText(text);
  }
  // The Eurocode button of a grid, its dialog confirmed with its defaults.
  static void Eurocode(LayerTableGrid* grid) {
    grid->EurocodeButton()->click();
    ASSERT_FALSE(VolgensEurocode.isNull());
    VolgensEurocode->BitBtn1Click();
    VolgensEurocode->BitBtn2->click();
    Flush();
    ASSERT_TRUE(VolgensEurocode.isNull());
  }
  std::string Messages() const {
    std::string all;
    for (const auto& m : messages_) all += "[" + m + "] ";
    return all;
  }

  void EnterLayers();
  void EnterBoundaryConditions();
  void EnterControlQuantities();

  QTemporaryDir dir_;
  std::unique_ptr<TMDIAppForm> window_;
  std::vector<std::string> messages_;
  QString shots_;
};

void EndToEndTest::EnterLayers() {
  window_->GroothedenLagen->trigger();
  Flush();
  ASSERT_FALSE(Form4.isNull());
  TForm4* form = Form4;
  form->SubWindow()->resize(1400, 900);
  const bool cavity = GetParam().cavity;
  const int count = cavity ? 3 : 2;
  form->SpinEdit1->setValue(count);
  ASSERT_EQ(Model().LayerCount, count);
  // Layer 1: 0.2 m of concrete by EN 1992-1-2.
  form->ChooseLayer(1);
  Type(form->MaskEdit4, "0.2");
  form->MaskEdit4Exit();
  Eurocode(form->HyperGrid1);
  Eurocode(form->HyperGrid2);
  // The last layer: a copy of layer 1, 0.15 m thick.
  form->ChooseLayer(count);
  form->MaskEdit6->setText("1");
  form->Button2Click();
  Type(form->MaskEdit4, "0.15");
  form->MaskEdit4Exit();
  // The stress evaluation, with the Eurocode tables of every layer, before
  // a cavity locks the page.
  test::ClickPageTab(form->TabbedNotebook1, 1);
  ASSERT_EQ(form->CurrentPage(), 1);
  form->CheckBox5->setChecked(true);
  form->CheckBox5Click();
  for (int L = 1; L <= count; ++L) {
    form->ChooseLayerPage2(L);
    Eurocode(form->HyperGrid3);
    Eurocode(form->HyperGrid6);
    Eurocode(form->StringGrid1);
  }
  Shot("layers-page2");
  test::ClickPageTab(form->TabbedNotebook1, 0);
  if (cavity) {
    // Layer 2: a cavity of 5 cm.
    form->ChooseLayer(2);
    Type(form->MaskEdit4, "0.05");
    form->MaskEdit4Exit();
    form->CheckBox2->setChecked(true);
    form->CheckBox2Click();
    Shot("layers-cavity");
  }
  form->ChooseLayer(1);
  Shot("layers-layer1");
  form->BitBtn1Click();
  Flush();
  EXPECT_TRUE(Form4.isNull()) << Messages();
}

void EndToEndTest::EnterBoundaryConditions() {
  window_->RandvoorwaardenLinkerzijde->trigger();
  Flush();
  ASSERT_FALSE(Randvoorwaarden.isNull());
  TRandvoorwaarden* form = Randvoorwaarden;
  form->ChooseSide(0);
  form->ChooseCourse(kCourseISO834);
  // Its picture: the fire curve of side 1.
  form->BitBtn4Click();
  Flush();
  ASSERT_FALSE(Form2.isNull());
  EXPECT_EQ(Model().GraphKind, 3);
  EXPECT_GT(Form2->CurrentPlot()->plottableCount(), 0);
  Shot("boundary-picture");
  CloseGraphWindow();
  Flush();
  Shot("boundary-side1");
  // Side 2 stays at room temperature.
  form->ChooseSide(1);
  form->ChooseCourse(kCourseConstant);
  Type(form->MaskEdit28, "20");
  form->LeaveField(form->MaskEdit28);
  Shot("boundary-side2");
  form->BitBtn1Click();
  Flush();
  EXPECT_TRUE(Randvoorwaarden.isNull()) << Messages();
}

void EndToEndTest::EnterControlQuantities() {
  window_->Stuurgrootheden1->trigger();
  Flush();
  ASSERT_FALSE(Stuurgrootheden.isNull());
  TStuurgrootheden* form = Stuurgrootheden;
  form->SpinEdit1->setValue(4);
  ASSERT_EQ(form->HyperGrid1->rowCount(), 4);
  const char* times[] = {"30", "60", "90", "120"};
  for (int r = 0; r < 4; ++r) SetCell(form->HyperGrid1, r, 1, times[r]);
  form->HyperGrid1Exit();
  // Few time steps keep the walk quick.
  form->SpinEdit2->setValue(3000);
  form->SpinEdit2Exit();
  EXPECT_EQ(Model().TimeStepCount, 3000);
  Shot("control-form");
  form->Button1Click();  // the time-step advice
  Flush();
  ASSERT_FALSE(SchattingTijdstappen.isNull());
  // Every caption of the estimate window is there in either language.
  EXPECT_FALSE(SchattingTijdstappen->windowTitle().isEmpty());
  EXPECT_FALSE(SchattingTijdstappen->Label1->text().isEmpty());
  EXPECT_FALSE(SchattingTijdstappen->Label3->text().isEmpty());
  EXPECT_GE(SchattingTijdstappen->Edit1->text().toInt(), 1000);
  Shot("control");
  form->BitBtn1Click();
  Flush();
  EXPECT_TRUE(Stuurgrootheden.isNull()) << Messages();
}

TEST_P(EndToEndTest, EnterSaveReadBackCalculateReportAndGraph) {
  const bool cavity = GetParam().cavity;
  const int count = cavity ? 3 : 2;
  EXPECT_EQ(IsDutch, GetParam().dutch);
  Shot("start");
  window_->Nieuwprobleem1->trigger();
  ProblemModel& m = Model();
  EXPECT_TRUE(m.ProjectName.empty());

  // The description of the problem.
  window_->Beschrijvingprobleem1->trigger();
  Flush();
  ASSERT_FALSE(Form3.isNull());
  Form3->Memo1->setPlainText("Tunnel wall A2\nISO fire inside");
  Form3->BitBtn1Click();
  Flush();
  EXPECT_TRUE(Form3.isNull());

  EnterLayers();
  EnterBoundaryConditions();
  EnterControlQuantities();
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_TRUE(m.ProblemModified);

  // Save As.
  const QString project = dir_.filePath("wall.Kalorvisto");
  AnswerNextFileDialog(project);
  window_->BewaarAls1->trigger();
  Flush();
  ASSERT_TRUE(QFile::exists(project)) << Messages();
  EXPECT_EQ(m.ProjectName, project.toStdString());
  EXPECT_FALSE(m.ProblemModified);

  // Read back from an empty start.
  window_->Nieuwprobleem1->trigger();
  EXPECT_EQ(m.LayerCount, 1);
  AnswerNextFileDialog(project);
  window_->OpenItem->trigger();
  Flush();
  ASSERT_EQ(m.ProjectName, project.toStdString()) << Messages();
  EXPECT_EQ(window_->windowTitle().toStdString(), ProjectCaption(false, project.toStdString()));
  EXPECT_TRUE(window_->MRUG[0]->isVisible());
  EXPECT_TRUE(window_->MRUG[0]->text().endsWith(project)) << window_->MRUG[0]->text().toStdString();
  EXPECT_EQ(m.LayerCount, count);
  EXPECT_DOUBLE_EQ(m.LayerThickness[1], 0.2);
  EXPECT_DOUBLE_EQ(m.LayerThickness[count], 0.15);
  if (cavity) EXPECT_DOUBLE_EQ(m.LayerThickness[2], 0.05);
  EXPECT_EQ(m.LayerCavity[2], cavity);
  EXPECT_FALSE(m.LayerCavity[1] || m.LayerCavity[count]);
  EXPECT_EQ(m.ConductivityTable.Count[count], m.ConductivityTable.Count[1]);
  EXPECT_TRUE(m.StressAnalysis);
  EXPECT_GT(m.EModulusTable.Count[count], 1);
  EXPECT_EQ(m.BoundaryConditions[0].TEMPVERLOOP, kCourseISO834);
  EXPECT_EQ(m.BoundaryConditions[1].TEMPVERLOOP, kCourseConstant);
  EXPECT_EQ(m.OutputTimeCount, 4);
  EXPECT_DOUBLE_EQ(m.OutputTimes[4], 120.0);
  EXPECT_EQ(m.ProblemDescription, (std::vector<std::string>{"Tunnel wall A2", "ISO fire inside"}));
  Shot("read-back");

  // Calculate: saved under its name, report, results, editor and graph.
  messages_.clear();
  // The task bar is told of the run as the progress window comes and goes.
  TaskbarRecorder taskbar;
  InstallTaskbarProgress(&taskbar);
  window_->Berekening1->trigger();
  Flush();
  InstallTaskbarProgress(nullptr);
  EXPECT_EQ(taskbar.begun, QList<int>{100});
  EXPECT_EQ(taskbar.ended, 1);
  for (const int v : taskbar.values) EXPECT_TRUE(v >= 0 && v <= 100) << v;
  EXPECT_TRUE(m.ResultsValid) << Messages();
  EXPECT_FALSE(m.ProblemModified);
  EXPECT_FALSE(m.StopRequested) << Messages();
  // A sound problem calculates without a word.
  EXPECT_TRUE(messages_.empty()) << Messages();

  const QString report = dir_.filePath("wall.TMU");
  ASSERT_TRUE(QFile::exists(report));
  if (!shots_.isEmpty()) {
    QFile::remove(shots_ + "/" + Prefix() + "report.TMU");
    QFile::copy(report, shots_ + "/" + Prefix() + "report.TMU");
    QFile::remove(shots_ + "/" + Prefix() + "wall.Kalorvisto");
    QFile::copy(project, shots_ + "/" + Prefix() + "wall.Kalorvisto");
  }
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.startsWith("{\\rtf"));
  // A result table for every output time, with the stresses when the wall
  // has no cavity.
  EXPECT_EQ(text.count(QByteArray::fromStdString(RtfEncodeLine(Txt(72)))), 4);
  EXPECT_EQ(text.count(QByteArray::fromStdString(RtfEncodeLine(Txt(663)))), cavity ? 0 : 4);
  EXPECT_TRUE(text.trimmed().endsWith("}"));
  EXPECT_TRUE(text.contains("Tunnel wall A2"));
  EXPECT_TRUE(ReportEditorVisible());

  ASSERT_FALSE(Form2.isNull());
  EXPECT_EQ(m.GraphKind, 1);
  EXPECT_FALSE(m.GraphForInput);
  ASSERT_TRUE(Form2->CurrentPlot());
  EXPECT_GT(Form2->CurrentPlot()->plottableCount(), 0);
  // It opens at its designed size, not squeezed to its minimum.
  EXPECT_GE(Form2->width(), 800);
  EXPECT_GE(Form2->height(), 600);
  const QMdiSubWindow* graphWindow = qobject_cast<QMdiSubWindow*>(Form2->parentWidget());
  ASSERT_TRUE(graphWindow);
  EXPECT_TRUE(window_->Workspace()->viewport()->rect().contains(graphWindow->geometry()))
      << graphWindow->geometry().x() << "," << graphWindow->geometry().width();
  // Every choice of the graph window shows its whole caption.
  for (const QRadioButton* choice : Form2->findChildren<QRadioButton*>())
    if (choice->isVisibleTo(Form2)) EXPECT_GE(choice->width(), choice->sizeHint().width()) << choice->text().toStdString();
  // The graph is what the user sees first: in front of the report.
  EXPECT_EQ(window_->Workspace()->activeSubWindow(), graphWindow)
      << (window_->Workspace()->activeSubWindow()
              ? window_->Workspace()->activeSubWindow()->widget()->metaObject()->className()
              : "none");
  Shot("calculated");
  // The read-out at the fire side, and the stresses and equivalent load of
  // a wall without a cavity.
  Form2->SetPlaceText("0");
  EXPECT_FALSE(Form2->Label10->text().isEmpty());
  if (!cavity) {
    Form2->SetPushBtn2Down(true);
    Form2->PushBtn2PushBtnChanged();
    EXPECT_GT(Form2->CurrentPlot()->plottableCount(), 0);
    Shot("graph-stresses");
    Form2->SetPushBtn2Down(false);
    Form2->PushBtn2PushBtnChanged();
    Form2->PushBtn1->click();
    ASSERT_TRUE(Form2->PushBtn1->isChecked());
    EXPECT_GT(Form2->CurrentPlot()->plottableCount(), 0);
    Shot("graph-equivalent-load");
    Form2->PushBtn1->click();
  }
  EXPECT_TRUE(messages_.empty()) << Messages();
  EXPECT_EQ(window_->windowTitle().toStdString(), ProjectCaption(false, project.toStdString()))
      << Messages();

  // Save after the run writes the project file, not one named after the report.
  window_->SaveItem->trigger();
  Flush();
  EXPECT_EQ(m.ProjectName, project.toStdString());
  EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), 2) << QDir(dir_.path()).entryList().join(",").toStdString();

  // The output commands reuse the stored results: no run, no question.
  CloseGraphWindow();
  Flush();
  window_->GrafischeWeergaveRekenresultaten->trigger();
  Flush();
  ASSERT_FALSE(Form2.isNull());
  EXPECT_GT(Form2->CurrentPlot()->plottableCount(), 0);
  window_->Numeriek1->trigger();
  Flush();
  EXPECT_TRUE(ReportEditorVisible());
  EXPECT_EQ(m.ProjectName, project.toStdString());
  EXPECT_TRUE(messages_.empty()) << Messages();

  // Other output times make the results stale: the graph command saves
  // under a new name and calculates again, without a report.
  window_->Stuurgrootheden1->trigger();
  Flush();
  ASSERT_FALSE(Stuurgrootheden.isNull());
  SetCell(Stuurgrootheden->HyperGrid1, 3, 1, "100");
  Stuurgrootheden->HyperGrid1Exit();
  Stuurgrootheden->BitBtn1Click();
  Flush();
  EXPECT_FALSE(m.ResultsValid);
  EXPECT_TRUE(m.ProblemModified);
  const QString second = dir_.filePath("wall2.Kalorvisto");
  AnswerNextFileDialog(second);
  window_->GrafischeWeergaveRekenresultaten->trigger();
  Flush();
  EXPECT_TRUE(QFile::exists(second));
  EXPECT_FALSE(QFile::exists(dir_.filePath("wall2.TMU")));
  EXPECT_TRUE(m.ResultsValid);
  EXPECT_DOUBLE_EQ(m.OutputTimes[4], 100.0);
  ASSERT_FALSE(Form2.isNull());
  EXPECT_GT(Form2->CurrentPlot()->plottableCount(), 0);
  EXPECT_TRUE(messages_.empty()) << Messages();
  Shot("graph-again");
}

INSTANTIATE_TEST_SUITE_P(Walks, EndToEndTest,
                         ::testing::Values(Walk{false, true}, Walk{true, true}, Walk{false, false},
                                           Walk{true, false}),
                         [](const auto& info) {
                           return std::string(info.param.dutch ? "Dutch" : "English") +
                                  (info.param.cavity ? "WithCavity" : "Solid");
                         });

}  // namespace
}  // namespace kalorvisto
