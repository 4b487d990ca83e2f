// The main window offscreen: captions in both languages, the language
// switch, the dimension dialog, the recent-files menu and its removal
// dialog, and the progress window's Escape.
#include "app/ui/main_window.h"
#include "app/ui/hint_routing.h"
#include "file_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QFile>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <qcustomplot.h>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "report/report_writer.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/project_caption.h"
#include "shell/text_table.h"
#include "shell/version_check.h"
#include "graphs/graph_model.h"
#include "input/ui/boundary_form.h"
#include "input/ui/control_form.h"
#include "report/ui/report_editor.h"
#include "input/ui/layers_form.h"
#include "model3d/ui/category_panel.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/view_settings_window.h"
#include "shell/project3d.h"
#include "app/ui/progress_window.h"
#include "graphs/ui/graph_window.h"
#include "app/ui/small_dialogs.h"
#include "app/ui/about_box.h"
#include "app/ui/background_dialog.h"
#include "app/ui/number_format_dialog.h"
#include "app/ui/screen_format_dialog.h"
#include "input/ui/eurocode_dialog.h"
#include <QGroupBox>
#include "app/ui/fresh_program_state.h"
#include "app/ui/window_system_close.h"

namespace kalorvisto {
namespace {

QString T(int id) { return QString::fromStdString(Txt(id)); }

// What a window says in its labels, one after the other.
QString ShownText(const QWidget* window) {
  QStringList texts;
  for (const QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
  return texts.join('\n');
}

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshProgramState();
    window = std::make_unique<TMDIAppForm>(ProjectServices());
  }
  void TearDown() override {
    window.reset();
    SetLanguage(false);
  }
  // A 3D block saved at `path` and opened again from there, as a user has
  // it after Open.
  void OpenSavedBlock(const std::string& path) {
    Model().Is3D = true;
    NewProblem();
    SaveProject3D(path);
    ASSERT_FALSE(Model().OperationFailed);
    ASSERT_TRUE(window->Road().OpenProject(path, 2));
  }
  std::unique_ptr<TMDIAppForm> window;
};

TEST_F(MainWindowTest, StartsInEnglishOneDimensionalAndUntitled) {
  EXPECT_FALSE(IsDutch);
  EXPECT_FALSE(Model().Is3D);
  EXPECT_TRUE(Model().ProjectName.empty());
  EXPECT_EQ(window->windowTitle().toStdString(), BaseCaption());
  EXPECT_EQ(window->FileMenu->title(), "|| " + T(1));
  EXPECT_EQ(window->Label5->text().toStdString(), DimensionIndicator(false));
  EXPECT_FALSE(window->Grafischeweergaverooster1->isEnabled());
  EXPECT_FALSE(window->SplashDone());
  EXPECT_FALSE(window->Wissenlijst1->isVisible());
  EXPECT_TRUE(window->HelpFile().endsWith("DravikHelpEng.chm"));
}

TEST_F(MainWindowTest, LanguageToggleRelabelsTheWindowAndIsStored) {
  const QString englishOpen = window->OpenItem->text();
  window->UitvoerNEDERLANDS1Click();
  EXPECT_TRUE(IsDutch);
  EXPECT_EQ(LanguageBase, kDutchBase);
  EXPECT_TRUE(ReadBoolSetting("TaalInstelling", "TaalInstelling", false, false));
  EXPECT_EQ(window->OpenItem->text(), QString::fromStdString(TextIn(5, true)));
  EXPECT_EQ(window->UitvoerNEDERLANDS1->text(), QString::fromStdString(TextIn(37, true)));
  EXPECT_EQ(window->windowTitle().toStdString(), BaseCaption());
  EXPECT_TRUE(window->HelpFile().endsWith("DravikHelpNl.chm"));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, TextIn(62, true));

  window->UitvoerNEDERLANDS1Click();
  EXPECT_FALSE(IsDutch);
  EXPECT_FALSE(ReadBoolSetting("TaalInstelling", "TaalInstelling", true, true));
  EXPECT_EQ(window->OpenItem->text(), englishOpen);
  ASSERT_EQ(RecordedMessages().size(), 2u);
  EXPECT_EQ(RecordedMessages()[1].text, TextIn(62, false));
}

// The example's title stays the caption through language switches, in the
// new language; once the example is left behind the project caption is back.
TEST_F(MainWindowTest, TheExamplesTitleStaysTheCaptionAcrossLanguageSwitches) {
  auto* box = new TAboutBox;
  box->SpeedButton1Click();
  ASSERT_TRUE(Model().ExampleLoaded);
  ASSERT_FALSE(Model().ProjectName.empty());
  EXPECT_EQ(window->windowTitle().toStdString(), TextIn(150, false));
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(window->windowTitle().toStdString(), TextIn(150, true));
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(window->windowTitle().toStdString(), TextIn(150, false));
  Model().ExampleLoaded = false;
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(window->windowTitle().toStdString(), ProjectCaption(false, Model().ProjectName));
  window->UitvoerNEDERLANDS1Click();
  QApplication::processEvents();
}

// The Example button replaces a changed problem only as the user answers,
// as Open does: saved first, given up, or kept with the box still open. The
// example loaded counts as unchanged.
TEST_F(MainWindowTest, TheExampleAsksBeforeItReplacesAChangedProblem) {
  struct Case {
    const char* name;
    int answer;
    bool loaded;
  };
  for (const Case& c : {Case{"Yes", mrYes, true}, Case{"No", mrNo, true}, Case{"Cancel", mrCancel, false}}) {
    SCOPED_TRACE(c.name);
    QTemporaryDir dir;
    const std::string wall = dir.filePath("wall.Kalorvisto").toStdString();
    NewProblem();
    Model().ExampleLoaded = false;
    Model().ProjectName = wall;
    Model().LayerCount = 3;
    Model().ProblemModified = true;
    RecordedMessages().clear();
    SetRecordedAnswer(c.answer);
    QPointer<TAboutBox> box = new TAboutBox;
    box->SpeedButton1Click();
    SetRecordedAnswer(mrNo);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(RecordedMessages().empty());
    EXPECT_EQ(RecordedMessages()[0].text, Txt(9770));
    EXPECT_EQ(std::filesystem::exists(wall), c.answer == mrYes);
    EXPECT_EQ(Model().ExampleLoaded, c.loaded);
    EXPECT_EQ(Model().ProblemModified, !c.loaded);
    EXPECT_EQ(box.isNull(), c.loaded) << "a kept problem keeps the box open";
    if (!c.loaded) {
      EXPECT_EQ(Model().ProjectName, wall);
      EXPECT_EQ(Model().LayerCount, 3);
      delete box;
    }
  }
}

// The rotated label at the workspace's right edge invites suggestions by
// e-mail; its hint says so and names the address, in either language.
TEST_F(MainWindowTest, TheEmailLabelsHintNamesTheAddress) {
  const std::string address = MakerEmailAddress();
  ASSERT_FALSE(address.empty());
  EXPECT_EQ(window->Panel18->toolTip().toStdString(), TextIn(1173, false) + " (" + address + ")");
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(window->Panel18->toolTip().toStdString(), TextIn(1173, true) + " (" + address + ")");
  window->UitvoerNEDERLANDS1Click();
}

// Qt's own texts (the standard buttons of a message box, its file and print
// dialogs) switch with the program's language.
TEST_F(MainWindowTest, LanguageSwitchTakesQtsOwnTextsAlong) {
  const auto cancelCaption = [] {
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    return box.button(QMessageBox::Cancel)->text().toStdString();
  };
  EXPECT_EQ(cancelCaption(), "Cancel");
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(cancelCaption(), "Annuleer");  // the program's own word, as on its other Cancel buttons
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(cancelCaption(), "Cancel");
}

// A window that counts the language switches it is told of.
class LanguageCounter : public QWidget {
 public:
  int switches = 0;

 protected:
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::LanguageChange) ++switches;
    QWidget::changeEvent(e);
  }
};

// Each open window takes a switch once: Qt's own translation changing along
// must not make a window (a 3D view of a big mesh redraws) do it twice.
TEST_F(MainWindowTest, AnOpenWindowTakesEachLanguageSwitchOnce) {
  window->show();
  auto* inWorkspace = new LanguageCounter;
  AddWorkspaceChild(window->Workspace(), inWorkspace, nullptr)->show();
  auto* alone = new LanguageCounter;
  alone->setAttribute(Qt::WA_DeleteOnClose);
  alone->show();
  QApplication::processEvents();
  for (int round = 1; round <= 2; ++round) {
    window->UitvoerNEDERLANDS1Click();
    QApplication::processEvents();
    EXPECT_EQ(inWorkspace->switches, round);
    EXPECT_EQ(alone->switches, round);
  }
  alone->close();
}

TEST_F(MainWindowTest, ExitAnsweredNoLeavesTheWindowOpen) {
  window->show();
  SetRecordedAnswer(mrNo);
  window->ExitItemClick();
  EXPECT_TRUE(window->isVisible());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(61));
}

TEST_F(MainWindowTest, ExitAnsweredYesReleasesTheModelAndCloses) {
  window->show();
  Model().Data3D.TN3D.assign(2, TPlotTempRow(3, 1.0));
  SetRecordedAnswer(mrYes);
  window->ExitItemClick();
  SetRecordedAnswer(mrNo);
  EXPECT_FALSE(window->isVisible());
  EXPECT_TRUE(Model().Data3D.TN3D.empty());
  // Closing ran the reset of a new problem.
  EXPECT_GE(Model().BoundaryConditions.size(), 2u);
}

TEST_F(MainWindowTest, ClosingStoresDimensionAndRecentFiles) {
  window->show();
  Model().Is3D = true;
  window->Road().Recent().Update("/p/one.Kalorvisto3D");
  window->close();
  EXPECT_TRUE(ReadBoolSetting("Dimensie", "Dimensie", false, false));
  RecentFilesList again;
  again.Load(window->StartDirectory.toStdString());
  EXPECT_EQ(again.Entry(0), "/p/one.Kalorvisto3D");
}

TEST_F(MainWindowTest, RecentFilesMenuAndRemovalDialog) {
  auto& recent = window->Road().Recent();
  recent.SetEntries({"/gone/a.Kalorvisto", "/gone/b.Kalorvisto", "/gone/c.Kalorvisto", "", "", "", "", "", "", ""});
  window->MRUGDisplay();
  EXPECT_EQ(window->MRUG[1]->text(), "&2 /gone/b.Kalorvisto");
  EXPECT_EQ(window->MRUG[1]->statusTip(), T(1188));
  EXPECT_FALSE(window->MRUG[3]->isVisible());

  window->Wissenlijst1Click();
  ASSERT_TRUE(VerwijderenBestandenLijst);
  QListWidget* list = VerwijderenBestandenLijst->CheckListBox1;
  ASSERT_EQ(list->count(), 3);
  VerwijderenBestandenLijst->BitBtn1Click();  // nothing checked
  EXPECT_EQ(RecordedMessages().back().text, Txt(1016));
  list->item(1)->setCheckState(Qt::Checked);
  SetRecordedAnswer(mrYes);
  VerwijderenBestandenLijst->BitBtn1Click();
  EXPECT_EQ(RecordedMessages().back().text, Txt(1015));
  EXPECT_EQ(recent.Entry(1), "");
  EXPECT_EQ(window->MRUG[2]->text(), "&2 /gone/c.Kalorvisto");
  SetRecordedAnswer(mrNo);
}

TEST_F(MainWindowTest, DimensionDialogRenewsTheBoundaryRecordsOnOkOnly) {
  window->EenofDriedimensionaal1Click();
  ASSERT_TRUE(DravikRekenDimensie);
  EXPECT_TRUE(DravikRekenDimensie->Item(0)->isChecked());
  Model().BoundaryConditions[0].LUCHTTEMP = 1.0;
  const std::size_t records = Model().BoundaryConditions.size();
  DravikRekenDimensie->BitBtn2Click();  // Cancel
  QApplication::processEvents();
  EXPECT_EQ(Model().BoundaryConditions.size(), records);
  EXPECT_EQ(Model().BoundaryConditions[0].LUCHTTEMP, 1.0);

  window->EenofDriedimensionaal1Click();
  DravikRekenDimensie->Item(1)->setChecked(true);
  DravikRekenDimensie->BitBtn1Click();
  EXPECT_TRUE(Model().Is3D);
  EXPECT_EQ(Model().BoundaryConditions.size(), 6u);
  EXPECT_EQ(window->GroothedenLagen->text(), T(740));
  EXPECT_TRUE(window->Grafischeweergaverooster1->isEnabled());
  EXPECT_EQ(window->windowTitle().toStdString(), DimensionChoiceCaption(true));

  // The close box asks first; No keeps the dialog open.
  window->EenofDriedimensionaal1Click();
  QPointer<TDravikRekenDimensie> dialog = DravikRekenDimensie;
  EXPECT_TRUE(dialog->Item(1)->isChecked());
  RecordedMessages().clear();
  SetRecordedAnswer(mrNo);
  CloseAsTheWindowManagerDoes(*dialog);
  EXPECT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(689));
  EXPECT_TRUE(dialog->isVisible());
  SetRecordedAnswer(mrYes);
  EXPECT_TRUE(CloseAsTheWindowManagerDoes(*dialog));
  QApplication::processEvents();
  SetRecordedAnswer(mrNo);
}

// An open form takes the new language at once, without a new activation.
TEST_F(MainWindowTest, LanguageSwitchReachesTheOpenForms) {
  window->GroothedenLagen->trigger();
  window->Stuurgrootheden1->trigger();
  ASSERT_TRUE(Form4);
  ASSERT_TRUE(Stuurgrootheden);
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(Form4->windowTitle(), QString::fromStdString(TextIn(258, true)));
  EXPECT_EQ(Stuurgrootheden->windowTitle(), QString::fromStdString(TextIn(392, true)));
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(Form4->windowTitle(), QString::fromStdString(TextIn(258, false)));
  Form4->EmergencyClose = false;
  Stuurgrootheden->EmergencyClose = false;
  window->CloseAllChildren();
  QApplication::processEvents();
}

// The windows of a 3D problem and the report of a 3D calculation close when
// the problem becomes 1D, by the dimension dialog or by a 1D project.
// New clears the problem the graph window, the 3D view and its settings
// window draw from: they close with it, so none draws results of a problem
// that has none.
TEST_F(MainWindowTest, NewClosesTheWindowsThatShowResults) {
  window->show();
  QApplication::processEvents();
  window->CloseAboutBox();  // the welcome window of the first activation
  Model().Is3D = true;
  window->ShowDimension();
  window->Open3DView();
  window->OpenVisibilityWindow();
  Model().GraphKind = 1;
  window->OpenGraphWindow();
  QApplication::processEvents();
  ASSERT_TRUE(Form2);
  ASSERT_TRUE(window->VisibilityWindowExists());
  Model().ProblemModified = false;
  window->Nieuwprobleem1->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_FALSE(Form2);
  EXPECT_FALSE(window->VisibilityWindowExists());
  std::vector<std::string> open;
  for (QMdiSubWindow* w : window->Workspace()->subWindowList())
    if (w->isVisible()) open.push_back(w->windowTitle().toStdString());
  EXPECT_TRUE(open.empty()) << open.front();
}

// A separator chosen while a graph is open reaches the graph's captions at
// once (its time tabs write the output times), as a language switch does.
TEST_F(MainWindowTest, AnOpenGraphTakesANewSeparatorAtOnce) {
  window->show();
  QApplication::processEvents();
  window->CloseAboutBox();
  Model().GraphKind = 1;
  for (const int choice : {2, 1}) {
    const char separator = choice == 2 ? ',' : '.', other = choice == 2 ? '.' : ',';
    SCOPED_TRACE(separator);
    NumberFormatSettings().DecimalSeparatorChoice = choice == 2 ? 1 : 2;
    SaveNumberFormatSettings();
    window->OpenGraphWindow();
    QApplication::processEvents();
    ASSERT_TRUE(Form2);
    // The time after the caption "Time [min.]", whose point is the unit's.
    const auto time = [] {
      const std::string tab = Form2->TabControl1->tabText(0).toStdString();
      return tab.substr(tab.rfind(']') + 1);
    };
    const std::string before = time();
    ASSERT_NE(before.find(other), std::string::npos) << before;
    NumberFormatSettings().DecimalSeparatorChoice = choice;
    SaveNumberFormatSettings();
    const std::string after = time();
    EXPECT_EQ(after.find(other), std::string::npos) << after;
    EXPECT_NE(after.find(separator), std::string::npos) << after;
    CloseGraphWindow();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  ResetNumberText();
}

TEST_F(MainWindowTest, SwitchTo1DClosesThe3DWindowsAndReport) {
  window->show();
  QTemporaryDir dir;
  const QString report = dir.filePath("block.TMU");
  {
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 report}");
  }
  for (const bool byProject : {false, true}) {
    Model().Is3D = true;
    window->ShowDimension();
    window->GroothedenLagen->trigger();  // the 3D model form
    window->Open3DView();
    window->OpenVisibilityWindow();
    window->OpenReportEditor(report.toStdString());
    QApplication::processEvents();
    ASSERT_TRUE(window->ReportEditorVisible());
    int open = 0;
    for (QMdiSubWindow* w : window->Workspace()->subWindowList()) open += w->isVisible();
    ASSERT_GE(open, 4);
    if (byProject) {
      Model().Is3D = false;  // as the 1D project reader leaves it
      window->ShowDimension();
    } else {
      window->EenofDriedimensionaal1Click();
      ASSERT_TRUE(DravikRekenDimensie);
      DravikRekenDimensie->Item(0)->setChecked(true);
      DravikRekenDimensie->BitBtn1Click();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    int shown = 0;
    for (QMdiSubWindow* w : window->Workspace()->subWindowList()) shown += w->isVisible();
    EXPECT_EQ(shown, 0) << (byProject ? "project" : "dialog");
    EXPECT_FALSE(window->ReportEditorVisible());
  }
}

// A switch of the dimension closes the windows of the dimension left: the
// boundary form of its sides or faces, its layers or model form, a graph and
// the report of its calculation. A report with unsaved text asks first;
// Cancel keeps the text, the dimension and every window as it was.
struct DimensionSwitchCase {
  const char* name;
  bool to3D;
};

void PrintTo(const DimensionSwitchCase& c, std::ostream* os) { *os << c.name; }

class DimensionSwitchTest : public MainWindowTest, public ::testing::WithParamInterface<DimensionSwitchCase> {};

TEST_P(DimensionSwitchTest, ClosesTheWindowsOfTheDimensionLeftAfterAskingForUnsavedText) {
  const bool to3D = GetParam().to3D;
  window->show();
  QTemporaryDir dir;
  const QString report = dir.filePath("wall.TMU");
  {
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1 report}");
  }
  Model().Is3D = !to3D;
  window->ShowDimension();
  window->GroothedenLagen->trigger();  // the layers form, or the 3D model form
  window->RandvoorwaardenLinkerzijde->trigger();
  window->Stuurgrootheden1->trigger();
  Model().GraphKind = to3D ? 13 : 12;
  window->OpenGraphWindow();
  window->OpenReportEditor(report.toStdString());
  QApplication::processEvents();
  ASSERT_TRUE(Randvoorwaarden);
  ASSERT_TRUE(Form2);
  ASSERT_TRUE(EditForm);
  EditForm->RichEdit1->insertPlainText("my own note");
  int asked = 0;
  int answer = mrCancel;
  EditForm->AskCloseQuestion = [&](const QString&) {
    ++asked;
    return answer;
  };
  window->EenofDriedimensionaal1Click();
  ASSERT_TRUE(DravikRekenDimensie);
  DravikRekenDimensie->Item(to3D ? 1 : 0)->setChecked(true);
  DravikRekenDimensie->BitBtn1Click();
  QApplication::processEvents();
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Model().Is3D, !to3D) << "Cancel keeps the dimension";
  EXPECT_TRUE(EditForm);
  EXPECT_TRUE(Randvoorwaarden);
  EXPECT_TRUE(Form2);
  EXPECT_TRUE(Stuurgrootheden);
  if (to3D) EXPECT_TRUE(Form4);
  ASSERT_TRUE(DravikRekenDimensie);
  EXPECT_TRUE(DravikRekenDimensie->isVisible());

  answer = mrNo;  // the text is not kept
  DravikRekenDimensie->BitBtn1Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(Model().Is3D, to3D);
  EXPECT_FALSE(EditForm);
  EXPECT_FALSE(Randvoorwaarden);
  EXPECT_FALSE(Form2);
  EXPECT_FALSE(Form4);
  EXPECT_FALSE(Stuurgrootheden);
  int shown = 0;
  for (QMdiSubWindow* w : window->Workspace()->subWindowList()) shown += w->isVisible();
  EXPECT_EQ(shown, 0);
  EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().text;
}

INSTANTIATE_TEST_SUITE_P(Directions, DimensionSwitchTest,
                         ::testing::Values(DimensionSwitchCase{"From1DTo3D", true},
                                           DimensionSwitchCase{"From3DTo1D", false}),
                         [](const ::testing::TestParamInfo<DimensionSwitchCase>& i) {
                           return std::string(i.param.name);
                         });

// A switch replaces the problem: a changed one is asked for as before New.
// Cancel keeps the dimension and every window; Yes saves the model under its
// own name first; the fresh problem holds no change and gets no file of the
// model it replaced.
struct SwitchAnswerCase {
  const char* name;
  int answer;
  bool switched;
  bool savedFirst;
};

void PrintTo(const SwitchAnswerCase& c, std::ostream* os) { *os << c.name; }

class SwitchOfAChangedModelTest : public MainWindowTest, public ::testing::WithParamInterface<SwitchAnswerCase> {};

TEST_P(SwitchOfAChangedModelTest, AsksBeforeTheModelIsReplaced) {
  const SwitchAnswerCase& c = GetParam();
  window->show();
  QTemporaryDir dir;
  const std::string project = dir.filePath("block.Kalorvisto3D").toStdString();
  Model().Is3D = true;
  NewProblem();
  window->ShowDimension();
  Model().ProjectName = project;
  window->GroothedenLagen->trigger();  // the 3D model form
  QApplication::processEvents();
  Model().ProblemModified = true;
  SetRecordedAnswer(c.answer);
  RecordedMessages().clear();
  window->EenofDriedimensionaal1Click();
  ASSERT_TRUE(DravikRekenDimensie);
  DravikRekenDimensie->Item(0)->setChecked(true);
  DravikRekenDimensie->BitBtn1Click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  SetRecordedAnswer(mrNo);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages().front().text, Txt(9770));
  EXPECT_EQ(Model().Is3D, !c.switched);
  EXPECT_EQ(std::filesystem::exists(project), c.savedFirst);
  EXPECT_FALSE(std::filesystem::exists(dir.filePath("block.Kalorvisto").toStdString()));
  EXPECT_EQ(Model().ProjectName, project) << "the switch keeps the name";
  if (!c.switched) {
    EXPECT_TRUE(Model().ProblemModified);
    EXPECT_TRUE(DravikRekenDimensie);
    int shown = 0;
    for (QMdiSubWindow* w : window->Workspace()->subWindowList()) shown += w->isVisible();
    EXPECT_GE(shown, 1) << "the 3D model form stays";
    ASSERT_TRUE(Links().projectNameIsOwn);
    EXPECT_TRUE(Links().projectNameIsOwn());
    DravikRekenDimensie->BitBtn2Click();
    return;
  }
  EXPECT_FALSE(Model().ProblemModified);
  // The kept name is the replaced model's: no window may write under it.
  ASSERT_TRUE(Links().projectNameIsOwn);
  EXPECT_FALSE(Links().projectNameIsOwn());
  // New asks nothing of the fresh problem.
  RecordedMessages().clear();
  window->Nieuwprobleem1->trigger();
  for (const auto& r : RecordedMessages()) EXPECT_NE(r.text, Txt(9770));
}

INSTANTIATE_TEST_SUITE_P(Answers, SwitchOfAChangedModelTest,
                         ::testing::Values(SwitchAnswerCase{"Cancel", mrCancel, false, false},
                                           SwitchAnswerCase{"No", mrNo, true, false},
                                           SwitchAnswerCase{"Yes", mrYes, true, true}),
                         [](const ::testing::TestParamInfo<SwitchAnswerCase>& i) {
                           return std::string(i.param.name);
                         });

// A 3D project read over a 1D problem closes the 1D windows as the dialog does.
TEST_F(MainWindowTest, A3DProjectClosesThe1DWindows) {
  window->show();
  window->GroothedenLagen->trigger();
  window->RandvoorwaardenLinkerzijde->trigger();
  window->Stuurgrootheden1->trigger();
  Model().GraphKind = 1;
  window->OpenGraphWindow();
  QApplication::processEvents();
  ASSERT_TRUE(Stuurgrootheden);
  ASSERT_TRUE(Form4);
  ASSERT_TRUE(Randvoorwaarden);
  ASSERT_TRUE(Form2);
  Model().Is3D = true;  // as the 3D project reader leaves it
  window->ShowDimension();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QApplication::processEvents();
  EXPECT_FALSE(Form4);
  EXPECT_FALSE(Randvoorwaarden);
  EXPECT_FALSE(Form2);
  EXPECT_FALSE(Stuurgrootheden);
  EXPECT_TRUE(RecordedMessages().empty());
}

// Every open window takes the new language at once: a graph in the
// workspace, and the dialogs beside it.
TEST_F(MainWindowTest, LanguageSwitchReachesTheGraphAndTheDialogs) {
  window->show();
  Model().GraphKind = 13;
  window->OpenGraphWindow();
  window->EenofDriedimensionaal1Click();
  window->Wissenlijst1Click();
  QApplication::processEvents();
  ASSERT_TRUE(Form2);
  ASSERT_TRUE(DravikRekenDimensie);
  ASSERT_TRUE(VerwijderenBestandenLijst);
  for (const bool dutch : {true, false}) {
    window->UitvoerNEDERLANDS1Click();
    ASSERT_EQ(IsDutch, dutch);
    EXPECT_EQ(Form2->XYPlot->yAxis->label().toStdString(), TextIn(1142, dutch) + " [kW/m2]");
    EXPECT_EQ(Form2->State().Setup().line(Line::L1).legend, TextIn(1143, dutch));
    EXPECT_EQ(DravikRekenDimensie->windowTitle().toStdString(), TextIn(739, dutch));
    EXPECT_EQ(VerwijderenBestandenLijst->windowTitle().toStdString(), TextIn(1010, dutch));
  }
  DravikRekenDimensie->BitBtn2Click();
  VerwijderenBestandenLijst->close();
  QApplication::processEvents();
}

// The small windows that stay open beside the work follow a language switch
// at once, as the forms do.
struct OpenWindowCase {
  const char* name;
  QAction* TMDIAppForm::*command;  // null: opened by `open`
  void (*open)(TMDIAppForm&);
  QString (*caption)();            // the window's caption as it shows
  int id;                          // the text it should show
};

void PrintTo(const OpenWindowCase& c, std::ostream* os) { *os << c.name; }

class OpenWindowLanguageTest : public MainWindowTest, public ::testing::WithParamInterface<OpenWindowCase> {};

TEST_P(OpenWindowLanguageTest, FollowsTheSwitchAtOnce) {
  const OpenWindowCase& c = GetParam();
  window->show();
  if (c.command)
    (window.get()->*c.command)->trigger();
  else
    c.open(*window);
  QApplication::processEvents();
  for (const bool dutch : {true, false}) {
    window->UitvoerNEDERLANDS1Click();
    ASSERT_EQ(IsDutch, dutch);
    EXPECT_EQ(c.caption().toStdString(), TextIn(c.id, dutch));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Windows, OpenWindowLanguageTest,
    ::testing::Values(
        OpenWindowCase{"AboutBox", &TMDIAppForm::About1, nullptr, [] { return AboutBox->windowTitle(); }, 144},
        OpenWindowCase{"Limits", &TMDIAppForm::Begrenzingen1, nullptr,
                       [] { return KalorvistoMogelijkheden->windowTitle(); }, 411},
        OpenWindowCase{"ScreenFormat", &TMDIAppForm::Aanpassenformaatschermen1, nullptr,
                       [] { return AanpassenFormaatSchermen->windowTitle(); }, 998},
        OpenWindowCase{"NumberFormat", &TMDIAppForm::Uitvoerwetenschappelijkformaat1, nullptr,
                       [] { return NumeriekFormaatSetUp->windowTitle(); }, 1108},
        OpenWindowCase{"Background", &TMDIAppForm::Achtergrondwerkblad1, nullptr,
                       [] { return Werkblad->windowTitle(); }, 1178},
        OpenWindowCase{"RecentFilesRemoval", &TMDIAppForm::Wissenlijst1, nullptr,
                       [] { return VerwijderenBestandenLijst->windowTitle(); }, 1010},
        OpenWindowCase{"Dimension", &TMDIAppForm::EenofDriedimensionaal1, nullptr,
                       [] { return DravikRekenDimensie->windowTitle(); }, 739},
        OpenWindowCase{"Eurocode", nullptr, [](TMDIAppForm& w) { OpenEurocodeDialog(w.Workspace()); },
                       [] { return VolgensEurocode->RadioGroup1->title(); }, 674}),
    [](const ::testing::TestParamInfo<OpenWindowCase>& i) { return std::string(i.param.name); });

TEST_F(MainWindowTest, EscapeInTheProgressWindowStopsTheRun) {
  CalculationProgress& progress = window->StartProgress();
  EXPECT_FALSE(Voortgang);  // the first step shows it
  progress.Step(0.001);
  ASSERT_TRUE(Voortgang);
  progress.Step(0.426);
  EXPECT_EQ(Voortgang->Gauge1->value(), 42);
  progress.EstimateTotalDuration(0.025);
  EXPECT_TRUE(Voortgang->Label1->text().startsWith(T(940)));
  Model().StopRequested = false;
  QTest::keyClick(Voortgang.data(), Qt::Key_Escape);
  QApplication::processEvents();
  EXPECT_TRUE(Model().StopRequested);
  EXPECT_FALSE(Voortgang);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages().back().text, Txt(410));
  // The calculation may still report a step before it notices the flag; the
  // window stays closed.
  progress.Step(0.5);
  EXPECT_FALSE(Voortgang);
}

// The user's input to the main window while a run lets the window system
// work: what opens a form, a menu or a new problem without a run does
// nothing while the progress window is shown, and acts again once it is
// gone. No window is modal meanwhile (the window system's close of the main
// window must reach it), so the progress window holds the input back itself.
struct HeldInputCase {
  const char* name;
  void (*send)(TMDIAppForm&);
  bool (*acted)();
};
void PrintTo(const HeldInputCase& c, std::ostream* os) { *os << c.name; }

class HeldInputTest : public MainWindowTest, public ::testing::WithParamInterface<HeldInputCase> {
 protected:
  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    if (Form4) Form4->EmergencyClose = false;
    MainWindowTest::TearDown();
  }
};

TEST_P(HeldInputTest, NothingStartsDuringARunAndActsAfterIt) {
  const HeldInputCase& c = GetParam();
  Model().ProjectName = "/tmp/WALL.Kalorvisto";
  window->resize(1200, 800);
  window->show();
  QApplication::processEvents();
  window->CloseAboutBox();
  ASSERT_FALSE(c.acted());
  CalculationProgress& progress = window->StartProgress();
  progress.Step(0.1);
  ASSERT_TRUE(Voortgang && Voortgang->isVisible());
  EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
  c.send(*window);
  QApplication::processEvents();  // as the run's pump
  EXPECT_FALSE(c.acted());
  EXPECT_TRUE(Voortgang);
  window->CloseProgress();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(Voortgang);
  c.send(*window);
  QApplication::processEvents();
  EXPECT_TRUE(c.acted());
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, HeldInputTest,
    ::testing::Values(
        HeldInputCase{"ClickOnAToolButton", [](TMDIAppForm& w) { QTest::mouseClick(w.SpeedButton4, Qt::LeftButton); },
                      [] { return Form4 != nullptr; }},
        HeldInputCase{"ClickOnTheMenuBar",
                      [](TMDIAppForm& w) {
                        QMenuBar* bar = w.menuBar();
                        const QPoint at = bar->actionGeometry(w.FileMenu->menuAction()).center();
                        QTest::mouseClick(bar, Qt::LeftButton, {}, at);
                      },
                      [] { return QApplication::activePopupWidget() != nullptr; }},
        HeldInputCase{"ShortcutKey",
                      [](TMDIAppForm& w) {
                        // As the keys of an active main window come.
                        QApplication::setActiveWindow(&w);
                        QTest::keyClick(&w, Qt::Key_N, Qt::ControlModifier);
                      },
                      [] { return Model().ProjectName.empty(); }}),
    [](const ::testing::TestParamInfo<HeldInputCase>& i) { return std::string(i.param.name); });

// The main window made active during a run (a click on its frame, a box
// gone) gives the activation back to the progress window, so that Escape
// keeps stopping the run.
TEST_F(MainWindowTest, AnActiveMainWindowDuringARunGivesTheKeysToTheProgressWindow) {
  window->show();
  QApplication::processEvents();
  window->CloseAboutBox();
  window->activateWindow();
  QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), window.get());
  CalculationProgress& progress = window->StartProgress();
  progress.Step(0.1);
  ASSERT_TRUE(Voortgang);
  window->activateWindow();
  // The pumps of the run: the activation, then the one given back.
  for (int pump = 0; pump < 3; ++pump) QApplication::processEvents();
  ASSERT_EQ(QApplication::activeWindow(), Voortgang.data());
  Model().StopRequested = false;
  QTest::keyClick(QApplication::activeWindow(), Qt::Key_Escape);
  EXPECT_TRUE(Model().StopRequested);
}

// The window manager's close box and Alt+F4 close the progress window as
// the program never does: the run stops as at Escape, rather than going on
// without a window that could stop it or keep the others drawn. The road's
// own close at the end of a run stops nothing.
TEST_F(MainWindowTest, ClosingTheProgressWindowStopsTheRunAsEscapeDoes) {
  CalculationProgress& progress = window->StartProgress();
  progress.Step(0.2);
  ASSERT_TRUE(Voortgang);
  Model().StopRequested = false;
  RecordedMessages().clear();
  CloseAsTheWindowManagerDoes(*Voortgang);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(Model().StopRequested);
  EXPECT_FALSE(Voortgang);
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages().back().text, Txt(410));

  Model().StopRequested = false;
  RecordedMessages().clear();
  window->StartProgress().Step(0.9);
  ASSERT_TRUE(Voortgang);
  window->CloseProgress();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(Voortgang);
  EXPECT_FALSE(Model().StopRequested);
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(MainWindowTest, NumberFormatIndicatorFollowsLoadsSavesAndLanguage) {
  EXPECT_EQ(window->Label4->text(), ".");
  EXPECT_EQ(window->Label3->text(), T(1109));
  EXPECT_EQ(window->Label6->text(), T(1114));
  EXPECT_EQ(window->Panel9->toolTip(), T(1108));
  NumberFormatSettings().OutputFormat = 1;
  NumberFormatSettings().DecimalSeparatorChoice = 2;
  SaveNumberFormatSettings();
  EXPECT_EQ(window->Label4->text(), ",");
  EXPECT_EQ(window->Label6->text(), T(1115));
  NumberFormatSettings().OutputFormat = 2;
  LoadNumberFormatSettings();  // the stored format comes back
  EXPECT_EQ(window->Label6->text(), T(1115));
  NumberFormatSettings().OutputFormat = 2;
  window->TonenDecimaalScheidingsTeken();
  EXPECT_EQ(window->Label6->text(), T(1126));
  NumberFormatSettings().OutputFormat = 7;  // no format: the name stands
  window->TonenDecimaalScheidingsTeken();
  EXPECT_EQ(window->Label6->text(), T(1126));
  LoadNumberFormatSettings();
  window->UitvoerNEDERLANDS1Click();
  EXPECT_EQ(window->Label3->text(), QString::fromStdString(TextIn(1109, true)));
  EXPECT_EQ(window->Label6->text(), QString::fromStdString(TextIn(1115, true)));
  // Once the window is gone, a save refreshes nothing.
  window.reset();
  SaveNumberFormatSettings();
}

// A hint is read while the mouse rests on its control: the status area
// shows it whole where the window gives it room for two lines, as at 1600
// pixels wide; what a narrow window cannot hold ends in an ellipsis, the
// whole hint in the tool tip. No line runs past the field.
TEST_F(MainWindowTest, TheStatusAreaShowsALongHintWhole) {
  const struct {
    int width;
    bool dutch;
    bool whole;
  } cases[] = {{1600, true, true}, {1600, false, true}, {500, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + (c.dutch ? " nl" : " en"));
    if (IsDutch != c.dutch) window->UitvoerNEDERLANDS1Click();
    window->resize(c.width, 1000);
    window->show();
    const QString hint = T(794);  // the wizard button's, the longest of the model form
    window->statusBar()->showMessage(hint);
    QApplication::processEvents();
    const QLabel* line = nullptr;
    for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
      if (label->text().startsWith(hint.left(20))) line = label;
    ASSERT_NE(line, nullptr);
    const QStringList lines = line->text().split('\n');
    EXPECT_LE(lines.size() * line->fontMetrics().lineSpacing(), line->contentsRect().height());
    for (const QString& shown : lines)
      EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width()) << shown.toStdString();
    const QString read = lines.join(' ');
    if (c.whole) {
      EXPECT_EQ(read, hint);
    } else {
      EXPECT_TRUE(read.endsWith(QChar(0x2026))) << read.toStdString();
      EXPECT_EQ(line->toolTip(), hint);
    }
    window->statusBar()->clearMessage();
    QApplication::processEvents();
    if (c.whole) EXPECT_EQ(line->text().split('\n').join(' '), LongHint(T(45)));
  }
}

TEST_F(MainWindowTest, FileAndReportWorkShowTheHourglassUntilTheWindowGoes) {
  // The project files show their work through the road's windows.
  ASSERT_TRUE(ReportBusyCursorHandler());
  RoadWindows& road = *window;
  road.SetBusy(true);
  EXPECT_TRUE(QApplication::overrideCursor());
  road.SetBusy(false);
  EXPECT_FALSE(QApplication::overrideCursor());
  ReportBusyCursorHandler()(true);
  EXPECT_TRUE(QApplication::overrideCursor());
  ReportBusyCursorHandler()(false);
  EXPECT_FALSE(QApplication::overrideCursor());
  window.reset();
  EXPECT_FALSE(ReportBusyCursorHandler());
}

// The other windows reach the workspace and the help through the links
// only while the main window exists; the entry points of the subsystems'
// windows stay registered.
TEST_F(MainWindowTest, LinksLeadToTheWorkspaceAndTheHelpUntilTheWindowGoes) {
  ASSERT_TRUE(Links().workspace);
  EXPECT_EQ(Links().workspace(), window->Workspace());
  ASSERT_TRUE(Links().showHelp);
  Links().showHelp(0);
  QApplication::processEvents();
  bool viewerShown = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (qobject_cast<HelpViewer*>(w)) viewerShown = true;
  EXPECT_TRUE(viewerShown);
  CloseAllHelpWindows();
  window.reset();
  EXPECT_FALSE(Links().workspace);
  EXPECT_FALSE(Links().showHelp);
  EXPECT_TRUE(Links().openGraphWindow);
  EXPECT_TRUE(Links().close3DView);
}

TEST_F(MainWindowTest, MissingHelpFileIsReportedByTheViewer) {
  window->SpeedButton2Click();
  QApplication::processEvents();
  bool found = false;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* viewer = qobject_cast<HelpViewer*>(w)) {
      EXPECT_TRUE(ShownText(viewer).contains("DravikHelpEng.chm"));
      found = true;
    }
  EXPECT_TRUE(found);
  CloseAllHelpWindows();
}

// Closing the 3D view settings writes a choice changed there into the
// project; that write is the program's own, so the next Save asks nothing
// about a file changed by another program.
TEST_F(MainWindowTest, SaveAfterTheViewSettingsWroteTheProjectAsksNothing) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("block.Kalorvisto3D").toStdString();
  ASSERT_NO_FATAL_FAILURE(OpenSavedBlock(path));
  RecordedMessages().clear();
  OpenViewSettingsWindow(nullptr)->CheckBox5->click();
  const std::string before = FileBytes(path);
  CloseViewSettingsWindow();
  QApplication::processEvents();
  ASSERT_TRUE(RecordedMessages().empty());
  ASSERT_NE(FileBytes(path), before);
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(window->Road().SaveCommand(), SaveOutcome::Saved);
  EXPECT_TRUE(RecordedMessages().empty());
}

// The 3D view's settings window writes a choice changed there into the
// project file only while nothing unconfirmed stands in the problem: with
// the model form holding typed input, the form is asked about first, and
// back at the form the file stays as it was.
TEST_F(MainWindowTest, TheViewSettingsWriteNoProjectWhileAFormHoldsUnconfirmedInput) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("block.Kalorvisto3D").toStdString();
  ASSERT_NO_FATAL_FAILURE(OpenSavedBlock(path));
  auto inode = [&path] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
  };
  window->GroothedenLagen->trigger();
  QApplication::processEvents();
  ASSERT_TRUE(Geometrie3D);
  Geometrie3D->CategoryPart()->HyperGrid1->item(0, 2)->setText("2.5");
  Geometrie3D->CategoryPart()->StoreTable(true);
  const ino_t before = inode();
  RecordedMessages().clear();
  SetRecordedAnswer(mrCancel);  // back to the form
  OpenViewSettingsWindow(nullptr)->CheckBox5->click();
  CloseViewSettingsWindow();
  QApplication::processEvents();
  SetRecordedAnswer(mrNo);
  EXPECT_EQ(inode(), before) << "written while the model form held input it had not confirmed";
  ASSERT_EQ(RecordedMessages().size(), 1u) << "the form is asked about once";
  EXPECT_EQ(QString::fromStdString(RecordedMessages().front().text),
            UnconfirmedInputQuestion(Geometrie3D->windowTitle()));
  Geometrie3D->BitBtn2Click();
  QApplication::processEvents();
  OpenViewSettingsWindow(nullptr)->CheckBox5->click();
  CloseViewSettingsWindow();
  QApplication::processEvents();
  EXPECT_NE(inode(), before) << "with nothing unconfirmed the choices go into the file";
}

}  // namespace
}  // namespace kalorvisto
