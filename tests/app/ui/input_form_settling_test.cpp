// An input form writes the problem while the user types. Every command that
// saves, calculates, reads or replaces the problem, and every form that opens
// over the same data, first settles such a form: with input typed and not
// confirmed, each form meets each command and each answer of the question
// (Yes takes the input as OK does, No gives it up as Cancel does, Cancel goes
// back to the form and the command does nothing). Afterwards the project file
// on disk and the problem in memory hold exactly what the answer says.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QVariant>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <map>
#include <optional>
#include <set>
#include <vector>
#include <algorithm>

#include "app/ui/about_box.h"
#include "app/ui/main_window.h"
#include "app/ui/progress_window.h"
#include "app/ui/small_dialogs.h"
#include "graphs/ui/graph_window.h"
#include "input/control_logic.h"
#include "input/ui/boundary_form.h"
#include "input/ui/control_form.h"
#include "input/ui/layers_form.h"
#include "input/ui/problem_description_dialog.h"
#include "input/ui/time_step_estimate_window.h"
#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/category_panel.h"
#include "model3d/ui/category_wizard.h"
#include "model3d/ui/geometry3d_form.h"
#include "model3d/ui/view_settings_window.h"
#include "report/ui/report_editor.h"
#include "views3d/ui/view3d_window.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/command_triggers.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/project3d.h"
#include "shell/text_table.h"
#include "app/ui/main_window_test_support.h"
#include "file_bytes.h"

namespace kalorvisto {
namespace {

// The name of a command in the list.
const char* NameOf(ProblemCommand command) { return ProblemCommands()[static_cast<std::size_t>(command)].name; }

// The command a menu item or button names, if any.
std::optional<ProblemCommand> ProblemCommandOf(const QObject* trigger) {
  const QVariant tagged = trigger ? trigger->property(kProblemCommandProperty) : QVariant();
  if (!tagged.isValid()) return std::nullopt;
  return static_cast<ProblemCommand>(tagged.toInt());
}

// The forms still open at a test's end close without their closure
// question.
void LetFormsCloseUnasked() {
  if (Form4) Form4->EmergencyClose = false;
  if (Randvoorwaarden) Randvoorwaarden->EmergencyClose = false;
  if (Stuurgrootheden) Stuurgrootheden->EmergencyClose = false;
  if (Form3) Form3->EmergencyClose = false;
}

// ---- the forms --------------------------------------------------------------------------

enum class FormKind { Layers, Boundary1D, Control, Description, Model3D, ModelWithWizard, Boundary3D };

struct FormCase {
  const char* name;
  FormKind kind;
  bool is3D;
};

// The form's window (its content widget), or null when it is not open.
QWidget* OpenForm(FormKind kind) {
  auto shown = [](QWidget* w) -> QWidget* { return w && InputFormRegistered(w) ? w : nullptr; };
  switch (kind) {
    case FormKind::Layers: return shown(Form4.data());
    case FormKind::Boundary1D:
    case FormKind::Boundary3D: return shown(Randvoorwaarden.data());
    case FormKind::Control: return shown(Stuurgrootheden.data());
    case FormKind::Description: return shown(Form3.data());
    case FormKind::Model3D:
    case FormKind::ModelWithWizard: return shown(Geometrie3D.data());
  }
  return nullptr;
}

void Open(TestWindow& w, FormKind kind) {
  switch (kind) {
    case FormKind::Layers:
    case FormKind::Model3D: w.GroothedenLagen->trigger(); break;
    case FormKind::ModelWithWizard:
      w.GroothedenLagen->trigger();
      Flush();
      ASSERT_TRUE(Links().openCategoryWizard);
      Links().openCategoryWizard();
      break;
    case FormKind::Boundary1D:
    case FormKind::Boundary3D: w.RandvoorwaardenLinkerzijde->trigger(); break;
    case FormKind::Control: w.Stuurgrootheden1->trigger(); break;
    case FormKind::Description: w.Beschrijvingprobleem1->trigger(); break;
  }
  Flush();
}

// Input typed into the form, as a user leaves a field; true when it reached
// the problem (the description is written by OK only).
void Type(FormKind kind) {
  switch (kind) {
    case FormKind::Layers:
      Form4->MaskEdit4->setText("0.37");
      Form4->MaskEdit4Exit();
      break;
    case FormKind::Boundary1D:
    case FormKind::Boundary3D:
      Randvoorwaarden->ChooseSide(0);
      Randvoorwaarden->ChooseCourse(kCourseISO834);
      break;
    case FormKind::Control:
      Stuurgrootheden->SpinEdit2->setValue(7777);
      Stuurgrootheden->SpinEdit2Exit();
      break;
    case FormKind::Description: Form3->Memo1->setPlainText("typed, never confirmed"); break;
    case FormKind::Model3D:
    case FormKind::ModelWithWizard:
      Geometrie3D->CategoryPart()->HyperGrid1->item(0, 2)->setText("2.5");
      Geometrie3D->CategoryPart()->StoreTable(true);
      break;
  }
}

// The problem in memory holds the typed input.
bool HoldsTyped(FormKind kind) {
  const ProblemModel& m = Model();
  switch (kind) {
    case FormKind::Layers: return m.LayerCount >= 1 && m.LayerThickness[1] == 0.37;
    case FormKind::Boundary1D:
    case FormKind::Boundary3D: return !m.BoundaryConditions.empty() && m.BoundaryConditions[0].TEMPVERLOOP == kCourseISO834;
    case FormKind::Control: return m.TimeStepCount == 7777;
    case FormKind::Description:
      return m.ProblemDescription == std::vector<std::string>{"typed, never confirmed"};
    case FormKind::Model3D:
    case FormKind::ModelWithWizard: {
      const TData3D& d = m.Data3D;
      return d.Labda.size() > 1 && d.Labda[1].size() > 1 && d.Labda[1][1].V == 2.5;
    }
  }
  return false;
}

bool WritesWhileTyping(FormKind kind) { return kind != FormKind::Description; }

// The file holds the typed input (read into a copy of the problem, which is
// then put back).
bool FileHoldsTyped(const std::string& path, FormKind kind, bool is3D) {
  const ProblemModel kept = Model();
  Model().Is3D = is3D;
  NewProblem();
  is3D ? LoadProject3D(path) : LoadProject1D(path);
  const bool holds = !Model().ReadFailed && HoldsTyped(kind);
  Model() = kept;
  return holds;
}

// The form that opens over the same data as the form of `kind`.
void OpenOverlappingForm(TestWindow& w, FormKind kind) {
  switch (kind) {
    case FormKind::Layers: w.RandvoorwaardenLinkerzijde->trigger(); break;
    case FormKind::Boundary1D: w.GroothedenLagen->trigger(); break;
    case FormKind::Control: w.Stuurgrootheden1->trigger(); break;
    case FormKind::Description: w.Beschrijvingprobleem1->trigger(); break;
    case FormKind::Model3D:
    case FormKind::ModelWithWizard: w.RandvoorwaardenLinkerzijde->trigger(); break;
    case FormKind::Boundary3D: w.GroothedenLagen->trigger(); break;
  }
  Flush();
}

// The other form is open (the one OpenOverlappingForm opened).
bool OverlappingFormOpen(FormKind kind, QWidget* first) {
  switch (kind) {
    case FormKind::Layers:
    case FormKind::Model3D:
    case FormKind::ModelWithWizard: return Randvoorwaarden && InputFormRegistered(Randvoorwaarden);
    case FormKind::Boundary1D: return Form4 && InputFormRegistered(Form4);
    case FormKind::Boundary3D: return Geometrie3D && InputFormRegistered(Geometrie3D);
    case FormKind::Control: return Stuurgrootheden && Stuurgrootheden.data() != first && InputFormRegistered(Stuurgrootheden);
    case FormKind::Description: return Form3 && Form3.data() != first && InputFormRegistered(Form3);
  }
  return false;
}

// ---- the commands -----------------------------------------------------------------------

// What a command does to the problem once the form is settled.
enum class Effect {
  Writes,          // the project file is written (Save, Save As, the run's save)
  Reads,           // the problem stays, no project file is written (the echo, a view, a print)
  Replaces,        // another problem takes its place, a changed one asked about first
  Ends,            // the program closes, a changed problem asked about first
  ShowsFormInput,  // the form's own view of its input: nothing is asked
  Opens,           // another form opens over the same data
  // the 3D view settings window's choices go into the project file, which
  // holds nothing of a form's input (taken, it makes the problem a changed
  // one, which is not written over its file)
  WritesViewChoices,
};

// The window whose triggers run a command: the walk finds them there by the
// command they name.
enum class Place {
  MainWindow,    // its menus (the first item naming the command)
  AboutBox,      // its Example button
  DimensionDialog,
  GraphWindow,
  View3D,
  ViewSettings,
  ModelForm,
  Wizard,
  ReportEditor,
  ControlForm,
};

// How the test walks one command of the list (or the opening of another
// form over the same data, which the forms settle themselves).
struct CommandCase {
  const char* name;
  std::optional<ProblemCommand> command;  // empty: another form over the same data
  Effect effect;
  bool in1D, in3D;
  // The forms it meets (none named: every form of its dimensions): the 3D
  // model form's own commands meet that form; the result figures meet the
  // form whose input leaves the results standing.
  std::vector<FormKind> onlyWith = {};
  Place place = Place::MainWindow;
  // The triggers of `place` that name the command, each walked: a trigger
  // more or fewer there fails the walk.
  int triggers = 1;
};

bool IsFigureCommand(const std::optional<ProblemCommand>& c) {
  return c == ProblemCommand::BoundaryFigures || c == ProblemCommand::LayerFigures ||
         c == ProblemCommand::ResultFigures || c == ProblemCommand::AllFigures;
}

bool Is3DViewCommand(const std::optional<ProblemCommand>& c) {
  return c == ProblemCommand::Print3DView || c == ProblemCommand::Record3DAnimation ||
         c == ProblemCommand::Copy3DView;
}

// Every command of ProblemCommands() with its walk; a command of the list
// missing here fails EveryCommandOfTheListIsWalked.
const std::vector<CommandCase>& CommandCases() {
  static const std::vector<CommandCase> cases = {
      {"New", ProblemCommand::New, Effect::Replaces, true, true},
      {"Open", ProblemCommand::Open, Effect::Replaces, true, true},
      {"RecentFile", ProblemCommand::RecentFile, Effect::Replaces, true, true},
      {"Example", ProblemCommand::Example, Effect::Replaces, true, false, {}, Place::AboutBox},
      {"DimensionSwitch", ProblemCommand::DimensionSwitch, Effect::Replaces, true, true, {}, Place::DimensionDialog},
      {"NumericalOutput", ProblemCommand::NumericalOutput, Effect::Replaces, true, false},
      {"Save", ProblemCommand::Save, Effect::Writes, true, true},
      {"SaveAs", ProblemCommand::SaveAs, Effect::Writes, true, true},
      {"Calculate", ProblemCommand::Calculate, Effect::Writes, true, true},
      {"Graph", ProblemCommand::Graph, Effect::Writes, true, false},
      {"EchoOfTheInput", ProblemCommand::Echo, Effect::Reads, true, true},
      {"MeshView", ProblemCommand::MeshView, Effect::Reads, false, true},
      {"Exit", ProblemCommand::Exit, Effect::Ends, true, true},
      // the menu item, the tool button, Ctrl+P and Ctrl+F1
      {"PrintOfThe3DView", ProblemCommand::Print3DView, Effect::Reads, false, true, {}, Place::View3D, 4},
      // the time animation with the GIF switch on
      {"GifOfThe3DView", ProblemCommand::Record3DAnimation, Effect::Reads, false, true, {}, Place::View3D},
      // the menu item and the tool button
      {"CopyOfThe3DView", ProblemCommand::Copy3DView, Effect::Reads, false, true, {}, Place::View3D, 2},
      {"PrintOfTheGraph", ProblemCommand::PrintGraph, Effect::Reads, true, false, {}, Place::GraphWindow, 2},
      {"CopyOfTheGraph", ProblemCommand::CopyGraph, Effect::Reads, true, false, {}, Place::GraphWindow, 2},
      {"BoundaryFigures", ProblemCommand::BoundaryFigures, Effect::Reads, true, false, {}, Place::ReportEditor},
      {"LayerFigures", ProblemCommand::LayerFigures, Effect::Reads, true, false, {}, Place::ReportEditor},
      {"ResultFigures", ProblemCommand::ResultFigures, Effect::Reads, true, false, {FormKind::Description},
       Place::ReportEditor},
      {"AllFigures", ProblemCommand::AllFigures, Effect::Reads, true, false, {}, Place::ReportEditor},
      {"ClosingTheViewSettings", ProblemCommand::SaveViewSettings, Effect::WritesViewChoices, false, true, {},
       Place::ViewSettings},
      {"ModelFormGridView", ProblemCommand::ModelFormGridView, Effect::ShowsFormInput, false, true,
       {FormKind::Model3D, FormKind::ModelWithWizard}, Place::ModelForm},
      {"ModelFormGenerateGrid", ProblemCommand::ModelFormGeneratedGrid, Effect::ShowsFormInput, false, true,
       {FormKind::Model3D, FormKind::ModelWithWizard}, Place::ModelForm},
      // the wizard's generations, each of which shows the mesh it made
      {"WizardPlot", ProblemCommand::ModelFormGeneratedGrid, Effect::ShowsFormInput, false, true,
       {FormKind::ModelWithWizard}, Place::Wizard, 5},
      // the control form's advice, calculated from the form's quantities as
      // they stand
      {"TimeStepAdvice", ProblemCommand::TimeStepAdvice, Effect::ShowsFormInput, true, false, {FormKind::Control},
       Place::ControlForm},
      {"FormOverTheSameData", std::nullopt, Effect::Opens, true, true},
  };
  return cases;
}

struct Answer {
  const char* name;
  int answer;
};

struct SettlingCase {
  FormCase form;
  CommandCase command;
  Answer answer;
  int trigger = 0;  // which of the place's triggers of the command
};

void PrintTo(const SettlingCase& c, std::ostream* os) {
  *os << c.form.name << c.command.name << c.trigger << c.answer.name;
}

// The triggers of one window: its menu and tool-bar items, its buttons and
// the keys with triggers of their own; not those of a window it holds (a
// workspace child, a window of its own), nor Qt's own parts of a control
// (the scroll buttons of a tab bar, the corner button of a table, the
// actions of a line edit). A tool button that shows an item counts as that
// item.
std::vector<QObject*> TriggersOf(QWidget* window) {
  auto ownedHere = [window](const QObject* o) {
    for (const QObject* p = o->parent(); p && p != window; p = p->parent()) {
      if (qobject_cast<const QMdiSubWindow*>(p) || qobject_cast<const QTabBar*>(p) ||
          qobject_cast<const QLineEdit*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
          qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractItemView*>(p))
        return false;
      const auto* w = qobject_cast<const QWidget*>(p);
      if (w && w->isWindow() && !qobject_cast<const QMenu*>(w)) return false;
    }
    return true;
  };
  std::vector<QObject*> found;
  // Qt's own: the extension buttons of a bar, the item that shows a bar.
  auto qts = [](const QObject* o) {
    const auto* bar = qobject_cast<const QToolBar*>(o->parent());
    return o->objectName().startsWith("qt_") || (bar && bar->toggleViewAction() == o);
  };
  for (QAction* a : window->findChildren<QAction*>())
    if (!a->isSeparator() && !a->menu() && !qts(a) && ownedHere(a)) found.push_back(a);
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
    if (auto* t = qobject_cast<QToolButton*>(b); t && t->defaultAction()) continue;
    if (!qts(b) && ownedHere(b)) found.push_back(b);
  }
  return found;
}

// The triggers of `window` that name `command`, in the order of the window.
std::vector<QObject*> TriggersNaming(QWidget* window, ProblemCommand command) {
  std::vector<QObject*> named;
  for (QObject* t : TriggersOf(window))
    if (ProblemCommandOf(t) == command) named.push_back(t);
  return named;
}

// The keys that have triggers of their own, by the trigger's name.
const std::map<QString, QKeyCombination> kKeyTriggers = {
    {"CtrlP", Qt::ControlModifier | Qt::Key_P},   // the 3D view's print
    {"CtrlF1", Qt::ControlModifier | Qt::Key_F1},  // the same
};

// Runs a trigger of `window` as the user does: an item is triggered, a
// button clicked, a key pressed in the window.
void Fire(QWidget* window, QObject* trigger) {
  if (auto* a = qobject_cast<QAction*>(trigger)) {
    if (!a->associatedObjects().isEmpty()) {
      a->trigger();
      return;
    }
    // In no menu or bar: a key's.
    const auto key = kKeyTriggers.find(a->objectName());
    ASSERT_NE(key, kKeyTriggers.end()) << a->objectName().toStdString() << " is in no menu or bar and no known key";
    QKeyEvent press(QEvent::KeyPress, key->second.key(), key->second.keyboardModifiers());
    QApplication::sendEvent(window, &press);
  } else if (auto* b = qobject_cast<QAbstractButton*>(trigger)) {
    b->click();
  }
}

// The project file's inode: a save writes a new file in its place.
ino_t Inode(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
}

// The first item of the main window's menus that names the command.
QAction* MenuItemOf(QMainWindow& w, ProblemCommand command) {
  std::function<QAction*(QMenu*)> find = [&](QMenu* menu) -> QAction* {
    for (QAction* a : menu->actions()) {
      if (QAction* found = a->menu() ? find(a->menu()) : nullptr) return found;
      if (ProblemCommandOf(a) == command) return a;
    }
    return nullptr;
  };
  for (QAction* a : w.menuBar()->actions())
    if (QAction* found = a->menu() ? find(a->menu()) : nullptr) return found;
  return nullptr;
}

// A picture was copied to the clipboard.
bool ClipboardHoldsACopy() {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  return data && (data->hasImage() || !data->formats().isEmpty());
}

// Rejects the next modal dialog that shows (a print dialog), as a user's
// Escape does; polls until the fixture goes. The progress window of a run
// is left alone: rejected, it would stop the run.
class ModalDialogRejecter : public QObject {
 public:
  ModalDialogRejecter() {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog && !qobject_cast<TVoortgang*>(dialog)) {
        ++rejected;
        dialog->reject();
      }
    });
    poll->start(20);
  }
  int rejected = 0;
};

// Categories 1 to `count` of a 3D problem, all of one concrete-like material
// (2400 kg/m³, λ 1.6 W/(m K), c 900 J/(kg K)) that starts at 20 °C.
void ConcreteCategories(TData3D& d, int count) {
  d.NCategorien = count;
  SizeCategoryArrays3D(d);
  for (int c = 1; c <= count; ++c) {
    d.LabdaN[c] = d.SWN[c] = 1;
    d.Labda[c].assign(2, TablePair{});
    d.SW[c].assign(2, TablePair{});
    d.Labda[c][1] = {20, 1.6};
    d.SW[c][1] = {20, 900};
    d.SM[c] = 2400;
    d.StartTemp[c] = 20;
  }
}

// The problem made three-dimensional through the dimension dialog, as the
// user does it.
void ChooseThreeDimensions(TMDIAppForm& w) {
  w.EenofDriedimensionaal1Click();
  ASSERT_TRUE(DravikRekenDimensie);
  DravikRekenDimensie->Item(1)->setChecked(true);
  DravikRekenDimensie->BitBtn1Click();
  Flush();
  ASSERT_TRUE(Model().Is3D);
}

// A block of 0.2 m along each axis in 4 steps, of one concrete-like
// category, its mesh generated.
void GenerateConcreteBlock(TData3D& d) {
  d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
  d.NXBlok = d.NYBlok = d.NZBlok = {4};
  d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
  ConcreteCategories(d, 1);
  bool failed = false;
  GenerateGrid(d, 1, failed);
  ASSERT_FALSE(failed);
}

class InputFormSettlingTest : public ::testing::TestWithParam<SettlingCase> {
 protected:
  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    const SettlingCase& c = GetParam();
    const char* ext = c.form.is3D ? ".Kalorvisto3D" : ".Kalorvisto";
    a_ = dir_.filePath(QString("a") + ext).toStdString();
    b_ = dir_.filePath(QString("b") + ext).toStdString();
    WriteProjects(c.form.is3D);
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      if (!caption_.isEmpty() && msg == UnconfirmedInputQuestion(caption_).toStdString()) {
        ++questions_;
        return GetParam().answer.answer;
      }
      if (msg == Txt(9770)) {
        ++saveQuestions_;
        return int(mrYes);  // a changed problem is saved before it goes
      }
      others_.push_back(msg);
      // A GIF written is not shown: no program is started.
      if (msg == Txt(1053)) return int(mrNo);
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1600, 1000);
    // What the problem holds as each report figure is drawn.
    drawFigure_ = Links().drawGraphFigure;
    ASSERT_TRUE(drawFigure_);
    Links().drawGraphFigure = [this](const WindowLinks::GraphFigure& g) {
      ++drawn_;
      if (HoldsTyped(GetParam().form.kind)) ++drawnWithTyped_;
      return drawFigure_(g);
    };
    if (c.form.is3D) ASSERT_NO_FATAL_FAILURE(ChooseThreeDimensions(*window_));
    ASSERT_TRUE(window_->Road().OpenProject(a_, c.form.is3D ? 2 : 1));
    window_->Road().Recent().Update(b_);
    window_->savePath = a_;
    window_->openPath = b_;
    if (IsFigureCommand(c.command.command)) {
      // The report the figures go into, open in the editor: the results'
      // for the result figures, the echo of the input for the others.
      (c.command.command == ProblemCommand::ResultFigures ? window_->Berekening1 : window_->Echoinvoergegevens1)
          ->trigger();
      Flush();
      ASSERT_TRUE(EditForm);
      ASSERT_TRUE(c.command.command != ProblemCommand::ResultFigures || Model().ResultsValid) << Others();
    }
    QApplication::clipboard()->clear();
    before_ = FileBytes(a_);
    report_ = std::filesystem::path(a_).replace_extension(".TMU").string();
    reportBefore_ = FileBytes(report_);
    nameBefore_ = Model().ProjectName;
    ASSERT_FALSE(before_.empty());
    Open(*window_, c.form.kind);
    form_ = OpenForm(c.form.kind);
    ASSERT_TRUE(form_);
    caption_ = form_->windowTitle();
    ASSERT_FALSE(caption_.isEmpty());
    Type(c.form.kind);
    ASSERT_EQ(HoldsTyped(c.form.kind), WritesWhileTyping(c.form.kind));
    ASSERT_FALSE(Model().ProblemModified);
  }
  void TearDown() override {
    LetFormsCloseUnasked();
    if (drawFigure_) Links().drawGraphFigure = drawFigure_;
    if (EditForm) EditForm->RichEdit1->document()->setModified(false);
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }

  // a: the project opened, b: another one; both small enough to run at once.
  // Layer 1's conductivity table has two points, so the layer figures have
  // a graph to draw, and the left side's fire curve one of its own.
  void WriteProjects(bool is3D) {
    ProblemModel& m = Model();
    m.Is3D = is3D;
    NewProblem();
    m.TimeStepCount = 1000;  // the least a file holds
    m.OutputTimeCount = 2;
    m.OutputTimes[1] = 30;
    m.OutputTimes[2] = 60;
    m.EndTime = 60;
    if (!is3D) {
      m.ConductivityTable.Count[1] = 2;
      m.ConductivityTable.Point(1, 2) = {600, 0.15};
    }
    if (is3D) {
      TData3D& d = m.Data3D;
      InitBoundaryConditions(true);
      d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
      d.NXBlok = d.NYBlok = d.NZBlok = {4};
      ConcreteCategories(d, 1);
      bool failed = false;
      GenerateGrid(d, 1, failed);
      ASSERT_FALSE(failed);
      m.CalculationMethod = 5;
    }
    m.ProblemDescription = {"a"};
    is3D ? SaveProject3D(a_) : SaveProject1D(a_);
    m.ProblemDescription = {"b"};
    is3D ? SaveProject3D(b_) : SaveProject1D(b_);
    ASSERT_FALSE(m.OperationFailed);
    ResetModel();
  }

  void Run(const CommandCase& command) {
    TestWindow& w = *window_;
    if (!command.command) {
      OpenOverlappingForm(w, GetParam().form.kind);
      return;
    }
    switch (*command.command) {
      case ProblemCommand::Save:
      case ProblemCommand::SaveAs:
      case ProblemCommand::Calculate:
      case ProblemCommand::Graph:
      case ProblemCommand::Echo:
      case ProblemCommand::NumericalOutput:
      case ProblemCommand::New:
      case ProblemCommand::Open:
      case ProblemCommand::RecentFile:
      case ProblemCommand::MeshView:
      case ProblemCommand::Exit: {
        // The menu item that names the command (the first of the recent
        // files opens b).
        QAction* item = MenuItemOf(w, *command.command);
        ASSERT_TRUE(item) << "no menu item names " << NameOf(*command.command);
        item->trigger();
        break;
      }
      case ProblemCommand::Example:
        // The examples folder holds b as its example.
        WriteStringSetting("ExampleDirectory", "ExampleDirectory", dir_.path().toStdString() + "/");
        std::filesystem::copy_file(b_, dir_.filePath("Example.Kalorvisto").toStdString());
        w.About1->trigger();
        Flush();
        ASSERT_NO_FATAL_FAILURE(FireTrigger(AboutBox.data(), command));
        break;
      case ProblemCommand::DimensionSwitch:
        w.EenofDriedimensionaal1Click();
        ASSERT_TRUE(DravikRekenDimensie);
        DravikRekenDimensie->Item(Model().Is3D ? 0 : 1)->setChecked(true);
        ASSERT_NO_FATAL_FAILURE(FireTrigger(DravikRekenDimensie.data(), command));
        break;
      case ProblemCommand::Print3DView:
      case ProblemCommand::Record3DAnimation:
      case ProblemCommand::Copy3DView:
        // A view of the mesh is open (opened without a command of its own).
        w.Open3DView();
        Flush();
        ASSERT_TRUE(PlotGeometrie3D);
        view_ = PlotGeometrie3D.data();
        if (*command.command == ProblemCommand::Record3DAnimation) {
          // The GIF switch on: the time animation records.
          if (!PlotGeometrie3D->CheckBox1->isChecked()) PlotGeometrie3D->CheckBox1->click();
          ASSERT_TRUE(Model().Data3D.GifAnimatie);
        }
        ASSERT_NO_FATAL_FAILURE(FireTrigger(PlotGeometrie3D.data(), command));
        break;
      case ProblemCommand::PrintGraph:
      case ProblemCommand::CopyGraph:
        // The graph of the left side's temperature course, which the
        // boundary form writes while the user types.
        Model().GraphKind = 3;
        Model().GraphSide = 0;
        Model().GraphForInput = true;
        w.OpenGraphWindow();
        Flush();
        ASSERT_NO_FATAL_FAILURE(FireTrigger(Form2.data(), command));
        break;
      case ProblemCommand::SaveViewSettings:
        w.OpenVisibilityWindow();
        Flush();
        ASSERT_TRUE(KalorvistoZichtBareKnopen);
        // A choice the project file holds: only the outer boundary shown.
        outerOnlyBefore_ = Model().Data3D.AlleenBuitenOmtrek;
        KalorvistoZichtBareKnopen->CheckBox5->click();
        ASSERT_NE(Model().Data3D.AlleenBuitenOmtrek, outerOnlyBefore_);
        inodeBefore_ = Inode(a_);
        ASSERT_NO_FATAL_FAILURE(FireTrigger(KalorvistoZichtBareKnopen.data(), command));
        break;
      case ProblemCommand::ModelFormGridView:
      case ProblemCommand::ModelFormGeneratedGrid:
        if (command.place == Place::Wizard) {
          ASSERT_TRUE(GeneratieCategorien);
          ASSERT_NO_FATAL_FAILURE(PrepareWizardGenerations());
          ASSERT_NO_FATAL_FAILURE(FireTrigger(GeneratieCategorien.data(), command));
        } else {
          ASSERT_TRUE(Geometrie3D);
          ASSERT_NO_FATAL_FAILURE(FireTrigger(Geometrie3D.data(), command));
        }
        break;
      case ProblemCommand::TimeStepAdvice:
        ASSERT_TRUE(Stuurgrootheden);
        ASSERT_NO_FATAL_FAILURE(FireTrigger(Stuurgrootheden.data(), command));
        break;
      case ProblemCommand::BoundaryFigures:
      case ProblemCommand::LayerFigures:
      case ProblemCommand::ResultFigures:
      case ProblemCommand::AllFigures:
        // The editor's button that names the command.
        ASSERT_TRUE(EditForm);
        ASSERT_NO_FATAL_FAILURE(FireTrigger(EditForm, command));
        break;
    }
    Flush();
  }

  // Fires the trigger of `window` the case walks, found by the command it
  // names; the window holds exactly the triggers of the command the case
  // counts.
  void FireTrigger(QWidget* window, const CommandCase& command) {
    ASSERT_TRUE(window);
    const std::vector<QObject*> named = TriggersNaming(window, *command.command);
    ASSERT_EQ(static_cast<int>(named.size()), command.triggers)
        << "triggers of " << window->metaObject()->className() << " that name " << NameOf(*command.command);
    QObject* trigger = named[static_cast<std::size_t>(GetParam().trigger)];
    if (auto* a = qobject_cast<QAction*>(trigger)) ASSERT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    if (auto* b = qobject_cast<QAbstractButton*>(trigger)) ASSERT_TRUE(b->isEnabled()) << b->text().toStdString();
    ASSERT_NO_FATAL_FAILURE(Fire(window, trigger));
  }

  // The wizard's generations each find something to generate: a volume of
  // each kind over the block's first nodes, and a series of nodes.
  void PrepareWizardGenerations() {
    TGeneratieCategorien& wizard = *GeneratieCategorien;
    for (QSpinBox* count : {wizard.SpinEdit1, wizard.SpinEdit2, wizard.SpinEdit3}) count->setValue(1);
    wizard.Edit1->setText("1-5");
    wizard.FormActivate();
    auto cell = [](QTableWidget* table, int row, int column, const char* value) {
      if (!table->item(row, column)) table->setItem(row, column, new QTableWidgetItem);
      table->item(row, column)->setText(value);
    };
    // A layer from 0 to 0.1 m, a cylinder along Z of radius 0.05 m.
    cell(wizard.StringGrid3, 0, 1, "0.1");
    cell(wizard.StringGrid2, 1, 2, "0.2");
    wizard.Edit2->setText("0.05");
    Flush();
  }

  std::string Others() const {
    std::string all;
    for (const auto& m : others_) all += "[" + m + "] ";
    return all;
  }

  QTemporaryDir dir_;
  std::string a_, b_, before_;
  // The report file and what it held before the command; the problem's name.
  std::string report_, reportBefore_, nameBefore_;
  // The figure drawing of the graph window, and the figures drawn: all, and
  // those drawn while the problem held the typed input.
  std::function<QImage(const WindowLinks::GraphFigure&)> drawFigure_;
  int drawn_ = 0, drawnWithTyped_ = 0;
  std::unique_ptr<TestWindow> window_;
  QPointer<QWidget> form_;
  QPointer<TPlotGeometrie3D> view_;  // the view a command of the view came from
  ino_t inodeBefore_ = 0;            // of the project file, before a window writes it
  bool outerOnlyBefore_ = false;     // the view choice the settings window changes
  QString caption_;
  int questions_ = 0, saveQuestions_ = 0;
  std::vector<std::string> others_;
  ModalDialogRejecter rejecter_;
};

TEST_P(InputFormSettlingTest, FileAndProblemHoldWhatTheAnswerSays) {
  const SettlingCase& c = GetParam();
  const FormKind kind = c.form.kind;
  const bool is3D = c.form.is3D;
  Run(c.command);
  if (c.command.effect == Effect::ShowsFormInput) {
    // The form's own view of what it holds: nothing is asked, the form stays
    // with its input, the view shows the mesh (the advice its estimate), and
    // no file is written.
    EXPECT_EQ(questions_, 0) << Others();
    EXPECT_EQ(OpenForm(kind), form_);
    EXPECT_TRUE(HoldsTyped(kind));
    if (c.command.command == ProblemCommand::TimeStepAdvice)
      EXPECT_TRUE(SchattingTijdstappen) << "the estimate shows: " << Others();
    else
      EXPECT_TRUE(PlotGeometrie3D) << "the view opens: " << Others();
    EXPECT_EQ(FileBytes(a_), before_);
    return;
  }
  EXPECT_EQ(questions_, 1) << "the form is asked about once: " << Others();

  if (c.answer.answer == mrCancel) {
    // Back to the form: it is open, in front, still holding what was typed,
    // and the command did nothing.
    EXPECT_EQ(OpenForm(kind), form_);
    EXPECT_EQ(HoldsTyped(kind), WritesWhileTyping(kind));
    if (QMdiSubWindow* sub = form_ ? qobject_cast<QMdiSubWindow*>(form_->parentWidget()) : nullptr)
      EXPECT_EQ(window_->Workspace()->activeSubWindow(), sub);
    EXPECT_EQ(FileBytes(a_), before_);
    EXPECT_EQ(FileBytes(report_), reportBefore_);
    EXPECT_EQ(Model().ProjectName, nameBefore_);
    EXPECT_EQ(Model().Is3D, is3D);
    EXPECT_FALSE(Model().ProblemModified);
    EXPECT_EQ(saveQuestions_, 0);
    if (c.command.effect == Effect::Opens) EXPECT_FALSE(OverlappingFormOpen(kind, form_));
    if (c.command.effect == Effect::Ends) EXPECT_TRUE(window_->isVisible()) << "the program stays open";
    // Nothing of the view's command started: no print dialog, no recording,
    // no copy, no figure.
    EXPECT_EQ(rejecter_.rejected, 0);
    if (view_) EXPECT_FALSE(view_->AnimatieTijdstippen);
    EXPECT_FALSE(ClipboardHoldsACopy());
    EXPECT_EQ(drawn_, 0);
    // The settings window stays open behind the form, its choices kept.
    if (c.command.effect == Effect::WritesViewChoices) {
      ASSERT_TRUE(KalorvistoZichtBareKnopen);
      EXPECT_TRUE(KalorvistoZichtBareKnopen->isVisible());
    }
    return;
  }

  const bool taken = c.answer.answer == mrYes;
  // Settled either way: the form is closed, or, when the command opened
  // another instance of the same form, replaced by it.
  EXPECT_FALSE(InputFormRegistered(form_)) << "the form settled stays open";
  switch (c.command.effect) {
    case Effect::Writes:
      EXPECT_EQ(FileHoldsTyped(a_, kind, is3D), taken) << Others();
      EXPECT_EQ(HoldsTyped(kind), taken);
      EXPECT_FALSE(Model().ProblemModified) << "the problem is as its file";
      break;
    case Effect::Reads:
      EXPECT_EQ(HoldsTyped(kind), taken);
      EXPECT_EQ(FileBytes(a_), before_);
      EXPECT_EQ(Model().ProblemModified, taken);
      if (Is3DViewCommand(c.command.command)) {
        // The command runs in its view, or, where the form settled closed
        // the view that showed its input, in one opened in its place on the
        // problem as settled.
        ASSERT_TRUE(PlotGeometrie3D) << Others();
        EXPECT_TRUE(PlotGeometrie3D->isVisible());
        if (*c.command.command == ProblemCommand::Print3DView) EXPECT_EQ(rejecter_.rejected, 1);
        if (*c.command.command == ProblemCommand::Copy3DView) EXPECT_TRUE(ClipboardHoldsACopy());
        if (*c.command.command == ProblemCommand::Record3DAnimation) {
          ASSERT_TRUE(PlotGeometrie3D->AnimatieTijdstippen);
          for (int i = 0; i <= Model().OutputTimeCount && PlotGeometrie3D->AnimatieTijdstippen; ++i)
            PlotGeometrie3D->TimeAnimationTick();
          EXPECT_FALSE(PlotGeometrie3D->AnimatieTijdstippen);
          EXPECT_TRUE(std::filesystem::exists(GifFileName(Model().ProjectName))) << Others();
        }
      }
      if (c.command.command == ProblemCommand::PrintGraph || c.command.command == ProblemCommand::CopyGraph) {
        // The same for the graph, which the layers and the boundary form
        // close as they go.
        ASSERT_TRUE(Form2) << Others();
        EXPECT_TRUE(Form2->isVisible());
        if (*c.command.command == ProblemCommand::PrintGraph) EXPECT_EQ(rejecter_.rejected, 1);
        if (*c.command.command == ProblemCommand::CopyGraph) EXPECT_TRUE(ClipboardHoldsACopy());
      }
      if (IsFigureCommand(c.command.command)) {
        // Every figure is drawn from the problem as the answer left it.
        EXPECT_GT(drawn_, 0) << Others();
        EXPECT_EQ(drawnWithTyped_, taken ? drawn_ : 0) << "a figure drew input the answer did not leave";
        EXPECT_EQ(FileBytes(report_), reportBefore_) << "the figures go into the editor's text only";
      }
      break;
    case Effect::Ends:
      // The program closes; taken, the input made the problem a changed one,
      // saved before the program went.
      EXPECT_FALSE(window_->isVisible()) << Others();
      EXPECT_EQ(saveQuestions_, taken ? 1 : 0) << Others();
      EXPECT_EQ(FileHoldsTyped(a_, kind, is3D), taken);
      if (!taken) EXPECT_EQ(FileBytes(a_), before_);
      break;
    case Effect::ShowsFormInput: break;
    case Effect::Replaces:
      if (c.command.command == ProblemCommand::NumericalOutput && !taken) {
        // Unchanged and without a report, the project is read again and
        // calculated: its file as it was, its report written.
        EXPECT_EQ(saveQuestions_, 0);
        EXPECT_FALSE(FileHoldsTyped(a_, kind, is3D));
        EXPECT_FALSE(HoldsTyped(kind));
        EXPECT_EQ(Model().ProblemDescription, std::vector<std::string>{"a"}) << Others();
        break;
      }
      // Taken, the input made the problem a changed one, saved before it
      // went; given up, it left nothing to ask about.
      EXPECT_EQ(saveQuestions_, taken ? 1 : 0) << Others();
      if (taken)
        EXPECT_TRUE(FileHoldsTyped(a_, kind, is3D));
      else
        EXPECT_EQ(FileBytes(a_), before_);
      EXPECT_FALSE(Model().ProblemModified);
      if (c.command.command == ProblemCommand::DimensionSwitch) {
        EXPECT_NE(Model().Is3D, is3D);
      } else if (c.command.command == ProblemCommand::New) {
        EXPECT_TRUE(Model().ProjectName.empty());
      } else {
        // Another project read: none of the input typed over the first.
        EXPECT_FALSE(HoldsTyped(kind));
        EXPECT_EQ(Model().ProblemDescription, std::vector<std::string>{"b"}) << Others();
      }
      // No form went on showing the problem replaced.
      EXPECT_EQ(OpenForm(kind), nullptr);
      break;
    case Effect::WritesViewChoices: {
      // Given up, the choice goes into the file, and nothing else; taken,
      // the input made the problem a changed one, which is not written over
      // its file.
      EXPECT_EQ(HoldsTyped(kind), taken);
      EXPECT_EQ(Model().ProblemModified, taken);
      EXPECT_FALSE(FileHoldsTyped(a_, kind, is3D));
      EXPECT_EQ(Inode(a_) != inodeBefore_, !taken) << "the project file is written only with nothing changed";
      if (taken) EXPECT_EQ(FileBytes(a_), before_);
      const ProblemModel kept = Model();
      NewProblem();
      LoadProject3D(a_);
      EXPECT_EQ(Model().Data3D.AlleenBuitenOmtrek, taken ? outerOnlyBefore_ : !outerOnlyBefore_);
      Model() = kept;
      EXPECT_FALSE(KalorvistoZichtBareKnopen);
      break;
    }
    case Effect::Opens:
      EXPECT_TRUE(OverlappingFormOpen(kind, form_));
      EXPECT_EQ(HoldsTyped(kind), taken);
      EXPECT_EQ(FileBytes(a_), before_);
      EXPECT_EQ(Model().ProblemModified, taken);
      break;
  }
}

const FormCase kForms[] = {{"Layers", FormKind::Layers, false},
                           {"BoundarySides", FormKind::Boundary1D, false},
                           {"ControlQuantities", FormKind::Control, false},
                           {"Description", FormKind::Description, false},
                           {"Model3D", FormKind::Model3D, true},
                           {"Model3DWithWizard", FormKind::ModelWithWizard, true},
                           {"BoundaryFaces", FormKind::Boundary3D, true}};

std::vector<SettlingCase> AllCases() {
  const Answer answers[] = {{"Take", mrYes}, {"GiveUp", mrNo}, {"GoBack", mrCancel}};
  std::vector<SettlingCase> cases;
  for (const FormCase& f : kForms)
    for (const CommandCase& c : CommandCases()) {
      if (!(f.is3D ? c.in3D : c.in1D)) continue;
      if (!c.onlyWith.empty() && std::find(c.onlyWith.begin(), c.onlyWith.end(), f.kind) == c.onlyWith.end())
        continue;
      for (int t = 0; t < c.triggers; ++t) {
        if (c.effect == Effect::ShowsFormInput) {
          cases.push_back({f, c, {"NothingAsked", mrCancel}, t});
          continue;
        }
        for (const Answer& a : answers) cases.push_back({f, c, a, t});
      }
    }
  return cases;
}

// Every item of the main window's menus and tool bar either runs a command
// of the list (and names it) or stands in the list's triggers that touch no
// problem data: an item added that reads, calculates, writes or replaces the
// problem without going through the list fails here.
TEST(InputFormSettlingListTest, EveryMenuItemTouchingTheProblemIsInTheList) {
  FreshProgramState();
  TMDIAppForm w(ProjectServices());
  std::vector<QAction*> items;
  std::function<void(QMenu*)> walk = [&](QMenu* menu) {
    for (QAction* a : menu->actions()) {
      if (a->isSeparator()) continue;
      if (a->menu()) {
        walk(a->menu());
        continue;
      }
      items.push_back(a);
    }
  };
  for (QAction* a : w.menuBar()->actions())
    if (a->menu()) walk(a->menu());
  for (QToolBar* bar : w.findChildren<QToolBar*>())
    for (QToolButton* b : bar->findChildren<QToolButton*>())
      if (b->defaultAction()) items.push_back(b->defaultAction());
  std::set<ProblemCommand> onTheMenus;
  std::set<std::string> names;
  for (QAction* a : items) {
    names.insert(a->objectName().toStdString());
    const std::optional<ProblemCommand> tagged = ProblemCommandOf(a);
    if (!tagged) {
      EXPECT_TRUE(TouchesNoProblemData("TMDIAppForm", a->objectName().toStdString()))
          << a->objectName().toStdString() << " names no command of the list";
      continue;
    }
    EXPECT_NO_THROW(KindOf(*tagged)) << a->objectName().toStdString();
    onTheMenus.insert(*tagged);
  }
  // The list's commands of the main window are all on its menus.
  for (ProblemCommand c : {ProblemCommand::New, ProblemCommand::Open, ProblemCommand::RecentFile, ProblemCommand::Save,
                           ProblemCommand::SaveAs, ProblemCommand::Calculate, ProblemCommand::Graph,
                           ProblemCommand::Echo, ProblemCommand::NumericalOutput, ProblemCommand::MeshView,
                           ProblemCommand::Exit})
    EXPECT_TRUE(onTheMenus.count(c)) << NameOf(c);
  // The items listed as touching no problem data are all there.
  for (const TriggersLeftAlone& listed : TriggersTouchingNoProblemData())
    if (std::string_view(listed.window) == "TMDIAppForm")
      for (const char* t : listed.triggers) EXPECT_TRUE(names.count(t)) << t << " is listed but on no menu";
}

// The place whose walk finds the triggers of `window`, if it is one.
std::optional<Place> PlaceOf(const QWidget* window) {
  if (qobject_cast<const TForm2*>(window)) return Place::GraphWindow;
  if (qobject_cast<const TPlotGeometrie3D*>(window)) return Place::View3D;
  if (qobject_cast<const TKalorvistoZichtBareKnopen*>(window)) return Place::ViewSettings;
  if (qobject_cast<const TGeometrie3D*>(window)) return Place::ModelForm;
  if (qobject_cast<const TGeneratieCategorien*>(window)) return Place::Wizard;
  if (qobject_cast<const TEditForm*>(window)) return Place::ReportEditor;
  if (qobject_cast<const TAboutBox*>(window)) return Place::AboutBox;
  if (qobject_cast<const TDravikRekenDimensie*>(window)) return Place::DimensionDialog;
  if (qobject_cast<const TStuurgrootheden*>(window)) return Place::ControlForm;
  return std::nullopt;
}

// A trigger as the list of triggers that touch no problem data names it:
// its window's class, then its object name, else its text, its hint or its
// key (in English).
std::string KeyOf(const QWidget* window, const QObject* trigger) {
  QString name = trigger->objectName();
  const auto* a = qobject_cast<const QAction*>(trigger);
  const auto* b = qobject_cast<const QAbstractButton*>(trigger);
  if (name.isEmpty()) name = a ? a->text() : b ? b->text() : QString();
  if (name.isEmpty()) name = a ? a->toolTip() : b ? b->toolTip() : QString();
  if (name.isEmpty()) name = a ? a->statusTip() : b ? b->statusTip() : QString();
  // A key of its own.
  if (name.isEmpty() && a && !a->shortcut().isEmpty()) name = "key " + a->shortcut().toString();
  // Nothing to tell it by: it wants an object name.
  if (name.isEmpty()) name = QString("a nameless ") + trigger->metaObject()->className();
  QString cls = window->metaObject()->className();
  cls = cls.mid(cls.lastIndexOf(':') + 1);
  return (cls + "/" + name.remove('&').simplified()).toStdString();
}

// Every trigger of every window that opens over a problem names a command
// of the list that the settling cases walk in that window, or stands in the
// list's triggers that touch no problem data: a trigger added fails here
// until its code decides which it is.
TEST(InputFormSettlingListTest, EveryTriggerOfTheWindowsNamesItsCommandOrLeavesTheProblemAlone) {
  std::set<std::string> unlisted, unwalked, seen;
  auto census = [&](QWidget* window) {
    ASSERT_TRUE(window);
    const std::optional<Place> place = PlaceOf(window);
    for (QObject* t : TriggersOf(window)) {
      const std::string key = KeyOf(window, t);
      seen.insert(key);
      const std::optional<ProblemCommand> command = ProblemCommandOf(t);
      if (!command) {
        const std::size_t slash = key.find('/');
        if (!TouchesNoProblemData(key.substr(0, slash), key.substr(slash + 1))) unlisted.insert(key);
        continue;
      }
      EXPECT_NO_THROW(KindOf(*command)) << key;
      const bool walked = std::any_of(CommandCases().begin(), CommandCases().end(), [&](const CommandCase& c) {
        return c.command == command && place && c.place == *place;
      });
      if (!walked) unwalked.insert(key + " (" + NameOf(*command) + ")");
    }
  };
  SetMessageBoxPresenter([](const std::string&, MsgKind, unsigned buttons) {
    return (buttons & MbYes) ? int(mrYes) : int(mrOK);
  });
  {
    // One dimension: the forms, the graph of an input and the report editor.
    FreshProgramState();
    auto w = ShownTestWindow(1600, 1000);
    for (QAction* opens : {w->GroothedenLagen, w->RandvoorwaardenLinkerzijde, w->Stuurgrootheden1,
                           w->Beschrijvingprobleem1}) {
      opens->trigger();
      Flush();
    }
    ASSERT_NO_FATAL_FAILURE(census(Form4));
    ASSERT_NO_FATAL_FAILURE(census(Randvoorwaarden));
    ASSERT_NO_FATAL_FAILURE(census(Stuurgrootheden));
    ASSERT_NO_FATAL_FAILURE(census(Form3));
    Model().GraphKind = 3;
    Model().GraphSide = 0;
    Model().GraphForInput = true;
    w->OpenGraphWindow();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(Form2));
    w->Echoinvoergegevens1->trigger();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(EditForm));
    w->About1->trigger();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(AboutBox));
    w->EenofDriedimensionaal1Click();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(DravikRekenDimensie));
    DravikRekenDimensie->BitBtn2Click();
    Flush();
    LetFormsCloseUnasked();
    if (EditForm) EditForm->RichEdit1->document()->setModified(false);
    w.reset();
    Flush();
  }
  {
    // Three dimensions: the 3D model form with its wizard, the boundary
    // form of the faces, the 3D view and its settings window.
    FreshProgramState();
    auto w = ShownTestWindow(1600, 1000);
    ASSERT_NO_FATAL_FAILURE(ChooseThreeDimensions(*w));
    ASSERT_NO_FATAL_FAILURE(GenerateConcreteBlock(Model().Data3D));
    w->GroothedenLagen->trigger();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(Geometrie3D));
    ASSERT_TRUE(Links().openCategoryWizard);
    Links().openCategoryWizard();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(GeneratieCategorien));
    w->RandvoorwaardenLinkerzijde->trigger();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(Randvoorwaarden));
    w->Open3DView();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(PlotGeometrie3D));
    w->OpenVisibilityWindow();
    Flush();
    ASSERT_NO_FATAL_FAILURE(census(KalorvistoZichtBareKnopen));
    LetFormsCloseUnasked();
    w.reset();
    Flush();
  }
  SetMessageBoxPresenter({});
  auto joined = [](const std::set<std::string>& keys) {
    std::string all;
    for (const std::string& k : keys) all += "\n  \"" + k + "\",";
    return all;
  };
  EXPECT_TRUE(unlisted.empty()) << "triggers that name no command and are not listed as leaving the problem alone:"
                                << joined(unlisted);
  EXPECT_TRUE(unwalked.empty()) << "triggers whose command no settling case walks in their window:"
                                << joined(unwalked);
  // Every listed trigger of these windows still exists: the list says what
  // the windows hold (the main window's are walked above).
  for (const TriggersLeftAlone& w : TriggersTouchingNoProblemData()) {
    if (std::string_view(w.window) == "TMDIAppForm") continue;
    for (const char* t : w.triggers) {
      const std::string k = std::string(w.window) + "/" + t;
      EXPECT_TRUE(seen.count(k)) << k << " is listed but no window holds it";
    }
  }
}

// Every command of the list is walked, by some form in some dimension.
TEST(InputFormSettlingListTest, EveryCommandOfTheListIsWalked) {
  const std::vector<SettlingCase> cases = AllCases();
  for (const ProblemCommandEntry& e : ProblemCommands()) {
    const bool walked = std::any_of(cases.begin(), cases.end(), [&e](const SettlingCase& c) {
      return c.command.command && *c.command.command == e.command;
    });
    EXPECT_TRUE(walked) << e.name << " is in the list of commands but no form meets it here";
  }
}

INSTANTIATE_TEST_SUITE_P(Each, InputFormSettlingTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<SettlingCase>& i) {
                           const CommandCase& c = i.param.command;
                           return std::string(i.param.form.name) + "_" + c.name +
                                  (c.triggers > 1 ? std::to_string(i.param.trigger + 1) : std::string()) + "_" +
                                  i.param.answer.name;
                         });

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// A form opened and left alone holds nothing to ask about: no command asks,
// before a save or after it, and it stays open where nothing replaces the
// problem. Nor does opening it (with the windows it brings along) change
// what the file holds: saved before and after, the file is the same.
class UntouchedFormTest : public ::testing::TestWithParam<FormCase> {};

TEST_P(UntouchedFormTest, AsksNothingAndStaysOpenThroughASave) {
  const FormCase& f = GetParam();
  FreshProgramState();
  QTemporaryDir dir;
  const std::string path = dir.filePath(f.is3D ? "u.Kalorvisto3D" : "u.Kalorvisto").toStdString();
  std::vector<std::string> asked;
  SetMessageBoxPresenter([&asked](const std::string& msg, MsgKind, unsigned buttons) {
    asked.push_back(msg);
    return (buttons & MbYes) ? int(mrYes) : int(mrOK);
  });
  {
    TestWindow w(ProjectServices());
    w.show();
    Flush();
    if (f.is3D) ASSERT_NO_FATAL_FAILURE(ChooseThreeDimensions(w));
    const std::string before = dir.filePath(f.is3D ? "before.Kalorvisto3D" : "before.Kalorvisto").toStdString();
    w.savePath = before;
    w.BewaarAls1->trigger();
    Flush();
    ASSERT_TRUE(std::filesystem::exists(before));
    w.savePath = path;
    Open(w, f.kind);
    QWidget* form = OpenForm(f.kind);
    ASSERT_TRUE(form);
    EXPECT_FALSE(AnyInputFormHoldsUnconfirmedInput());
    w.BewaarAls1->trigger();
    Flush();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(FileBytes(path), FileBytes(before)) << "opening the form changed what the file holds";
    EXPECT_FALSE(Model().ProblemModified);
    EXPECT_EQ(OpenForm(f.kind), form) << "a form without unconfirmed input stays open through a save";
    EXPECT_FALSE(AnyInputFormHoldsUnconfirmedInput()) << "nor does the save leave it something to ask";
    for (const std::string& m : asked) EXPECT_EQ(m.find("not been confirmed"), std::string::npos) << m;
    LetFormsCloseUnasked();
  }
  Flush();
  SetMessageBoxPresenter({});
}

// The 3D boundary form opens the mesh view beside it and shows the loaded
// part of its first face there; the section plane and the categories the
// user chose for the view stay what the file holds.
TEST(BoundaryFormViewTest, OpeningTheFormWithItsViewKeepsTheViewChoicesOfTheFile) {
  FreshProgramState();
  QTemporaryDir dir;
  SetMessageBoxPresenter([](const std::string&, MsgKind, unsigned buttons) {
    return (buttons & MbYes) ? int(mrYes) : int(mrOK);
  });
  {
    TestWindow w(ProjectServices());
    w.show();
    Flush();
    ASSERT_NO_FATAL_FAILURE(ChooseThreeDimensions(w));
    TData3D& d = Model().Data3D;
    SetCategoryCount(d, 2);
    d.TekenenCategorie = {false, true};
    d.KeuzePlotVlak = 2;
    d.MinZPlotVlak = 0.025;  // within the 0.1 m block
    d.MaxZPlotVlak = 0.05;
    NoteSectionLimits(d);  // set on this mesh, as the settings window sets them
    d.Alfa[3][0] = d.Alfa[4][0] = 0.5;  // the first face loaded on a part only
    const std::string before = dir.filePath("before.Kalorvisto3D").toStdString();
    const std::string after = dir.filePath("after.Kalorvisto3D").toStdString();
    w.savePath = before;
    w.BewaarAls1->trigger();
    Flush();
    ASSERT_TRUE(std::filesystem::exists(before));
    w.RandvoorwaardenLinkerzijde->trigger();
    Flush();
    ASSERT_TRUE(Randvoorwaarden);
    ASSERT_TRUE(Links().view3DExists && Links().view3DExists());
    // The view has drawn its first picture (which shows every category)
    // before the choices were given back; nothing it does later, when
    // the events of a loaded machine come round, changes them again.
    ASSERT_TRUE(PlotGeometrie3D);
    EXPECT_TRUE(PlotGeometrie3D->SchermGeopend);
    QTest::qWait(400);
    EXPECT_EQ(Model().Data3D.TekenenCategorie, (std::vector<bool>{false, true}));
    EXPECT_EQ(Model().Data3D.KeuzePlotVlak, 2);
    w.savePath = after;
    w.BewaarAls1->trigger();
    Flush();
    EXPECT_EQ(FileBytes(after), FileBytes(before));
    LetFormsCloseUnasked();
  }
  Flush();
  SetMessageBoxPresenter({});
}

INSTANTIATE_TEST_SUITE_P(Each, UntouchedFormTest,
                         ::testing::Values(FormCase{"Layers", FormKind::Layers, false},
                                           FormCase{"BoundarySides", FormKind::Boundary1D, false},
                                           FormCase{"ControlQuantities", FormKind::Control, false},
                                           FormCase{"Description", FormKind::Description, false},
                                           FormCase{"Model3D", FormKind::Model3D, true},
                                           FormCase{"BoundaryFaces", FormKind::Boundary3D, true}),
                         [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

class FormsSideBySideTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshProgramState();
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      asked_.push_back(msg);
      return (buttons & MbYes) ? answer_ : int(mrOK);
    });
    window_ = ShownTestWindow(1600, 1000);
  }
  void TearDown() override {
    LetFormsCloseUnasked();
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }
  bool AnySettlingQuestion() const {
    for (const std::string& m : asked_)
      if (m.find("not been confirmed with OK") != std::string::npos) return true;
    return false;
  }
  std::unique_ptr<TestWindow> window_;
  std::vector<std::string> asked_;
  int answer_ = mrYes;
};

// The layers form and the boundary form both edit the outer surfaces'
// emissivities. Open side by side without unconfirmed input, neither asks
// about the other; what one confirms, the other's Cancel keeps.
TEST_F(FormsSideBySideTest, WhatOneFormConfirmsTheOthersCancelKeeps) {
  const double original = Model().SurfaceEmissivityLeft;
  for (bool layersConfirm : {true, false}) {
    SCOPED_TRACE(layersConfirm ? "layers form confirms" : "boundary form confirms");
    Model().SurfaceEmissivityLeft = original;
    window_->GroothedenLagen->trigger();
    Flush();
    window_->RandvoorwaardenLinkerzijde->trigger();
    Flush();
    ASSERT_TRUE(Form4 && Randvoorwaarden);
    EXPECT_FALSE(AnySettlingQuestion());
    if (layersConfirm) {
      Form4->ChooseLayer(1);
      Form4->MaskEdit1->setText("0.45");
      Form4->MaskEdit1Exit();
      Form4->BitBtn1Click();
      Flush();
      ASSERT_FALSE(Form4);
      Randvoorwaarden->BitBtn2Click();
    } else {
      Randvoorwaarden->ChooseSide(0);
      Randvoorwaarden->LabeledEdit2->setText("0.45");
      Randvoorwaarden->LabeledEdit2Exit();
      Randvoorwaarden->BitBtn1Click();
      Flush();
      ASSERT_FALSE(Randvoorwaarden);
      Form4->BitBtn2Click();
    }
    Flush();
    EXPECT_FALSE(Form4 || Randvoorwaarden);
    EXPECT_DOUBLE_EQ(Model().SurfaceEmissivityLeft, 0.45);
    EXPECT_TRUE(Model().ProblemModified);
    Model().ProblemModified = false;
  }
}

// The control form's advice calculates the whole problem in its trial runs:
// a layer thickness typed in the layers form and not confirmed is asked
// about first, and the estimate counts the steps for the problem the answer
// leaves (Cancel goes back to the layers form and advises nothing).
TEST_F(FormsSideBySideTest, TheAdviceSettlesTheOtherFormsFirst) {
  // The explicit scheme, whose stable count follows the thinnest layer.
  Model().Explicit1D = true;
  const double own = Model().LayerThickness[1];
  const double typed = 0.003;
  ASSERT_NE(own, typed);
  auto adviceFor = [](double thickness) {
    const double kept = Model().LayerThickness[1];
    Model().LayerThickness[1] = thickness;
    const std::optional<TimeStepAdviceResult> advice = AdviseTimeSteps();
    Model().LayerThickness[1] = kept;
    return advice ? advice->Steps : -1;
  };
  const int ownSteps = adviceFor(own), typedSteps = adviceFor(typed);
  ASSERT_NE(ownSteps, typedSteps) << "the thickness must tell in the count";
  struct Case {
    const char* name;
    int answer;
    std::optional<int> shown;  // the estimate's count; none: no estimate
    double thickness;          // what the problem holds afterwards
  };
  const Case cases[] = {
      {"taken", mrYes, typedSteps, typed},
      {"given up", mrNo, ownSteps, own},
      {"back to the layers form", mrCancel, std::nullopt, typed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    window_->GroothedenLagen->trigger();
    Flush();
    window_->Stuurgrootheden1->trigger();
    Flush();
    ASSERT_TRUE(Form4 && Stuurgrootheden);
    Form4->ChooseLayer(1);
    Form4->MaskEdit4->setText("0.003");
    Form4->MaskEdit4Exit();
    ASSERT_EQ(Model().LayerThickness[1], typed);
    asked_.clear();
    answer_ = c.answer;
    Stuurgrootheden->Button1->click();
    Flush();
    EXPECT_EQ(std::count_if(asked_.begin(), asked_.end(),
                            [](const std::string& m) { return m.find("not been confirmed with OK") != std::string::npos; }),
              1);
    EXPECT_EQ(Model().LayerThickness[1], c.thickness);
    EXPECT_EQ(static_cast<bool>(SchattingTijdstappen), c.shown.has_value());
    if (c.shown && SchattingTijdstappen) {
      EXPECT_EQ(Stuurgrootheden->NTotaalTijdstappenSchatting, *c.shown);
      EXPECT_EQ(SchattingTijdstappen->Edit1->text().toInt(), *c.shown);
    }
    // Both forms closed by their Cancel, the problem as it was.
    LetFormsCloseUnasked();
    if (Form4) Form4->BitBtn2Click();
    if (Stuurgrootheden) Stuurgrootheden->BitBtn2Click();
    Flush();
    Model().LayerThickness[1] = own;
    Model().ProblemModified = false;
  }
}

// A form closed by its close box keeps what it holds when the user says Yes
// to the closure without checks: the problem then counts as changed, so New
// and Open ask about it and no save writes it unnoticed. No keeps the form.
TEST_F(FormsSideBySideTest, AClosureWithoutChecksMarksTheProblemChanged) {
  struct Case {
    const char* name;
    std::function<void()> open;
    std::function<void()> type;
    std::function<QWidget*()> form;
  };
  const Case cases[] = {
      {"Layers", [this] { window_->GroothedenLagen->trigger(); },
       [] {
         Form4->MaskEdit4->setText("0.37");
         Form4->MaskEdit4Exit();
       },
       [] { return static_cast<QWidget*>(Form4.data()); }},
      {"Boundary", [this] { window_->RandvoorwaardenLinkerzijde->trigger(); },
       [] { Randvoorwaarden->ChooseCourse(kCourseISO834); },
       [] { return static_cast<QWidget*>(Randvoorwaarden.data()); }},
      {"Control", [this] { window_->Stuurgrootheden1->trigger(); },
       [] {
         Stuurgrootheden->SpinEdit2->setValue(7777);
         Stuurgrootheden->SpinEdit2Exit();
       },
       [] { return static_cast<QWidget*>(Stuurgrootheden.data()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool typed : {false, true}) {
      Model().ProblemModified = false;
      c.open();
      Flush();
      ASSERT_TRUE(c.form());
      if (typed) c.type();
      auto* sub = qobject_cast<QMdiSubWindow*>(c.form()->parentWidget());
      ASSERT_TRUE(sub);
      answer_ = mrNo;
      sub->close();
      Flush();
      EXPECT_TRUE(c.form()) << "No keeps the form";
      answer_ = mrYes;
      sub->close();
      Flush();
      EXPECT_FALSE(c.form());
      EXPECT_EQ(Model().ProblemModified, typed);
    }
  }
}

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// The mesh of a 3D model form holding a typed block length: the grid view of
// the main window draws only a confirmed mesh, the form's own views draw the
// mesh it holds, and its Cancel gives back the node coordinates and what the
// view derived with the blocks, so that every view afterwards draws the mesh
// given back.
class ModelFormMeshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      if (msg.find("not been confirmed") != std::string::npos) {
        asked_.push_back(msg);
        return answer_;
      }
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1600, 1000);
    ASSERT_NO_FATAL_FAILURE(ChooseThreeDimensions(*window_));
    // The block, saved and opened again.
    ProblemModel& m = Model();
    TData3D& d = m.Data3D;
    ASSERT_NO_FATAL_FAILURE(GenerateConcreteBlock(d));
    path_ = dir_.filePath("block.Kalorvisto3D").toStdString();
    SaveProject3D(path_);
    ASSERT_FALSE(m.OperationFailed);
    ASSERT_TRUE(window_->Road().OpenProject(path_, 2));
    window_->Road().MeshView();
    Flush();
    ASSERT_NEAR(LargestX(), 0.2, 1e-12);
    opened_ = d;
  }
  void TearDown() override {
    if (Geometrie3D) Geometrie3D->BitBtn2Click();
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }
  // The model form open with the X block typed 0.4 m long, not confirmed.
  void TypeLongerBlock() {
    window_->GroothedenLagen->trigger();
    Flush();
    ASSERT_TRUE(Geometrie3D);
    Geometrie3D->TabControl2->setCurrentIndex(0);
    Geometrie3D->StringGrid1->item(0, 1)->setText("0.4");
    Geometrie3D->StringGrid1Exit();
    ASSERT_NEAR(Model().Data3D.BlokXCoord[0], 0.4, 1e-12);
  }
  static double LargestX() {
    const TData3D& d = Model().Data3D;
    if (d.RasterCoordinaten.empty() || d.RasterCoordinaten.back().empty() || d.RasterCoordinaten.back()[0].empty())
      return -1;
    return d.RasterCoordinaten.back()[0][0].x;
  }
  // The mesh and what the view derives from it are as the project opened.
  void ExpectMeshAsOpened() const {
    const TData3D& d = Model().Data3D;
    EXPECT_EQ(d.BlokXCoord, opened_.BlokXCoord);
    ASSERT_EQ(d.RasterCoordinaten.size(), opened_.RasterCoordinaten.size());
    for (std::size_t i = 0; i < d.RasterCoordinaten.size(); ++i)
      for (std::size_t j = 0; j < d.RasterCoordinaten[i].size(); ++j)
        for (std::size_t k = 0; k < d.RasterCoordinaten[i][j].size(); ++k) {
          const VectorType& a = d.RasterCoordinaten[i][j][k];
          const VectorType& b = opened_.RasterCoordinaten[i][j][k];
          ASSERT_TRUE(a.x == b.x && a.y == b.y && a.z == b.z) << i << " " << j << " " << k;
        }
    EXPECT_EQ(d.TekenenKnopen, opened_.TekenenKnopen);
    EXPECT_EQ(d.TekenenCategorie, opened_.TekenenCategorie);
    EXPECT_EQ(d.HoofdMeshGegenereerd, opened_.HoofdMeshGegenereerd);
    EXPECT_EQ(d.KeuzePlotVlak, opened_.KeuzePlotVlak);
    EXPECT_EQ(d.SelectieKnopen, opened_.SelectieKnopen);
  }

  QTemporaryDir dir_;
  std::string path_;
  std::unique_ptr<TestWindow> window_;
  TData3D opened_;
  std::vector<std::string> asked_;
  int answer_ = mrNo;
};

// The main window's grid view asks about the form first: No gives the
// blocks back and the view draws the 0.2 m mesh, Yes confirms and it draws
// the 0.4 m one, Cancel draws nothing and leaves the form as it was.
TEST_F(ModelFormMeshTest, TheGridViewDrawsOnlyAConfirmedMesh) {
  struct Case {
    const char* name;
    int answer;
    double largestX;
    bool formOpen;
  };
  for (const Case& c : {Case{"GiveUp", mrNo, 0.2, false}, Case{"Take", mrYes, 0.4, false},
                        Case{"GoBack", mrCancel, 0.2, true}}) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(window_->Road().OpenProject(path_, 2));
    window_->Road().MeshView();
    Flush();
    TypeLongerBlock();
    asked_.clear();
    answer_ = c.answer;
    window_->Grafischeweergaverooster1->trigger();
    Flush();
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(static_cast<bool>(Geometrie3D), c.formOpen);
    if (c.answer != mrCancel) {
      EXPECT_TRUE(PlotGeometrie3D);
      EXPECT_NEAR(LargestX(), c.largestX, 1e-12);
      EXPECT_NEAR(Model().Data3D.BlokXCoord[0], c.largestX, 1e-12);
    }
    if (c.answer == mrNo) ExpectMeshAsOpened();
    if (Geometrie3D) Geometrie3D->BitBtn2Click();
    Flush();
  }
}

// The form's own grid view and Generate grid show the 0.4 m mesh it holds
// without a question; its Cancel (the button, Escape and the close box
// alike) gives back the 0.2 m blocks with their coordinates and what the
// view derived, and the grid view then draws the mesh given back.
TEST_F(ModelFormMeshTest, TheFormsCancelGivesBackTheCoordinatesItsViewsMade) {
  for (const bool generate : {false, true}) {
    SCOPED_TRACE(generate ? "Generate grid" : "the form's grid view");
    ASSERT_TRUE(window_->Road().OpenProject(path_, 2));
    window_->Road().MeshView();
    Flush();
    TypeLongerBlock();
    asked_.clear();
    if (generate)
      Geometrie3D->BitBtn4Click();
    else
      Geometrie3D->SpeedButton10Click();
    Flush();
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(PlotGeometrie3D);
    EXPECT_NEAR(LargestX(), 0.4, 1e-12);
    Geometrie3D->BitBtn2Click();
    Flush();
    ASSERT_FALSE(Geometrie3D);
    ExpectMeshAsOpened();
    // No view goes on showing the mesh given up.
    EXPECT_FALSE(PlotGeometrie3D && LargestX() != 0.2);
    window_->Grafischeweergaverooster1->trigger();
    Flush();
    EXPECT_TRUE(asked_.empty());
    EXPECT_TRUE(PlotGeometrie3D);
    EXPECT_NEAR(LargestX(), 0.2, 1e-12);
  }
}

// The form's own views settle the other open forms: a face load typed in
// the boundary form and not confirmed is asked about before the form's mesh
// is shown, and Cancel shows nothing.
TEST_F(ModelFormMeshTest, TheFormsOwnViewsSettleTheOtherForms) {
  for (const int answer : {int(mrCancel), int(mrNo)}) {
    SCOPED_TRACE(answer == mrNo ? "given up" : "back to the boundary form");
    window_->GroothedenLagen->trigger();
    Flush();
    ASSERT_TRUE(Geometrie3D);
    window_->RandvoorwaardenLinkerzijde->trigger();
    Flush();
    ASSERT_TRUE(Randvoorwaarden);
    Randvoorwaarden->ChooseSide(0);
    Randvoorwaarden->ChooseCourse(kCourseISO834);
    ClosePlotGeometrie3D();
    Flush();
    asked_.clear();
    answer_ = answer;
    Geometrie3D->SpeedButton10Click();
    Flush();
    EXPECT_EQ(asked_.size(), 1u);
    EXPECT_EQ(static_cast<bool>(PlotGeometrie3D), answer == mrNo);
    EXPECT_EQ(static_cast<bool>(Randvoorwaarden), answer == mrCancel);
    EXPECT_TRUE(Geometrie3D);
    if (Randvoorwaarden) {
      Randvoorwaarden->EmergencyClose = false;
      Randvoorwaarden->BitBtn2Click();
    }
    Flush();
  }
}

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// What each input form edits stands in groups of the problem's fields, and
// its copy is the set of them: an edit in any group of a form's copy is
// input the form is asked about, and its Cancel gives it back. The groups
// that the 3D model form only gives back along with its input (what is
// drawn, the coordinates the mesh view made) ask nothing by themselves.
struct GroupCase {
  const char* name;  // the form and the group
  FormKind form;
  bool is3D;
  std::function<void(ProblemModel&)> edit;
  std::function<bool(const ProblemModel&)> edited;  // the problem holds the edit
  bool asked;  // false: given back along with the form's input only
};
void PrintTo(const GroupCase& c, std::ostream* os) { *os << c.name; }

class FormCopyGroupTest : public ::testing::TestWithParam<GroupCase> {
 protected:
  void SetUp() override {
    FreshProgramState();
    SetMessageBoxPresenter([](const std::string&, MsgKind, unsigned buttons) {
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1600, 1000);
    if (GetParam().is3D) {
      ASSERT_NO_FATAL_FAILURE(ChooseThreeDimensions(*window_));
      MakeBlockOfTwoCategories();
    }
  }
  void TearDown() override {
    LetFormsCloseUnasked();
    if (Geometrie3D) Geometrie3D->BitBtn2Click();
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }
  // A block of 0.2 m along each axis in 4 steps, its nodes of category 1,
  // and a second category the forms do not show first.
  static void MakeBlockOfTwoCategories() {
    TData3D& d = Model().Data3D;
    d.AantalBlokkenXRichting = d.AantalBlokkenYRichting = d.AantalBlokkenZRichting = 1;
    d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
    d.NXBlok = d.NYBlok = d.NZBlok = {4};
    ConcreteCategories(d, 2);
    d.BasisMatCat = 1;
    ASSERT_TRUE(GenerateMeshFromBlocks(d, true));
  }
  // The form's Cancel (in the wizard the wizard's).
  static void Cancel(FormKind kind) {
    switch (kind) {
      case FormKind::Layers: Form4->BitBtn2Click(); break;
      case FormKind::Boundary1D:
      case FormKind::Boundary3D: Randvoorwaarden->BitBtn2Click(); break;
      case FormKind::Control: Stuurgrootheden->BitBtn2Click(); break;
      case FormKind::Description: Form3->BitBtn2Click(); break;
      case FormKind::Model3D: Geometrie3D->BitBtn2Click(); break;
      case FormKind::ModelWithWizard: GeneratieCategorien->BitBtn2Click(); break;
    }
    Flush();
  }
  std::unique_ptr<TestWindow> window_;
};

TEST_P(FormCopyGroupTest, CancelGivesBackTheGroupAndTheFormIsAskedAboutIt) {
  const GroupCase& c = GetParam();
  Open(*window_, c.form);
  ASSERT_TRUE(OpenForm(c.form));
  if (c.form == FormKind::ModelWithWizard) ASSERT_TRUE(GeneratieCategorien);
  EXPECT_FALSE(AnyInputFormHoldsUnconfirmedInput() && c.form != FormKind::ModelWithWizard)
      << "opening alone holds nothing";
  ASSERT_FALSE(c.edited(Model()));
  c.edit(Model());
  ASSERT_TRUE(c.edited(Model()));
  if (c.asked) {
    EXPECT_TRUE(AnyInputFormHoldsUnconfirmedInput());
  } else {
    EXPECT_FALSE(AnyInputFormHoldsUnconfirmedInput()) << "what is given back along asks nothing by itself";
    Type(c.form);
    EXPECT_TRUE(AnyInputFormHoldsUnconfirmedInput());
  }
  EXPECT_TRUE(c.edited(Model())) << "asking stores what the form shows over the edit";
  Cancel(c.form);
  EXPECT_FALSE(c.edited(Model())) << "Cancel keeps the edit";
  EXPECT_FALSE(Model().ProblemModified);
}

std::vector<GroupCase> GroupCases() {
  using M = ProblemModel;
  auto d = [](M& m) -> TData3D& { return m.Data3D; };
  auto cd = [](const M& m) -> const TData3D& { return m.Data3D; };
  const std::vector<GroupCase> perForm = {
      // the layers form: the layers with their tables and the stress inputs,
      // and the outer surfaces' emissivities
      {"Layers_LayerThickness", FormKind::Layers, false, [](M& m) { m.LayerThickness[1] = 0.37; },
       [](const M& m) { return m.LayerThickness[1] == 0.37; }, true},
      {"Layers_StrengthTable", FormKind::Layers, false, [](M& m) { m.StrengthTable.Point(1, 1).V = 42; },
       [](const M& m) { return m.StrengthTable.Point(1, 1).V == 42; }, true},
      {"Layers_ReferencePoint", FormKind::Layers, false, [](M& m) { m.ReferencePoint = 0.03; },
       [](const M& m) { return m.ReferencePoint == 0.03; }, true},
      {"Layers_SurfaceEmissivity", FormKind::Layers, false, [](M& m) { m.SurfaceEmissivityRight = 0.45; },
       [](const M& m) { return m.SurfaceEmissivityRight == 0.45; }, true},
      // the control-quantities form
      {"Control_TimeSteps", FormKind::Control, false, [](M& m) { m.TimeStepCount = 7777; },
       [](const M& m) { return m.TimeStepCount == 7777; }, true},
      {"Control_PlaceInterval", FormKind::Control, false, [](M& m) { m.ReportPlaceInterval = 9; },
       [](const M& m) { return m.ReportPlaceInterval == 9; }, true},
      // the boundary form: the loads of the sides or faces with what they
      // share, the outer surfaces' emissivities and the faces' loaded parts
      {"BoundarySides_SideLoad", FormKind::Boundary1D, false, [](M& m) { m.BoundaryConditions[1].Alfa = 12; },
       [](const M& m) { return m.BoundaryConditions[1].Alfa == 12; }, true},
      {"BoundarySides_SharedData", FormKind::Boundary1D, false, [](M& m) { m.BackRadiationTemperature = 55; },
       [](const M& m) { return m.BackRadiationTemperature == 55; }, true},
      {"BoundarySides_SurfaceEmissivity", FormKind::Boundary1D, false, [](M& m) { m.SurfaceEmissivityLeft = 0.45; },
       [](const M& m) { return m.SurfaceEmissivityLeft == 0.45; }, true},
      {"BoundaryFaces_FaceLoad", FormKind::Boundary3D, true, [](M& m) { m.BoundaryConditions[4].Alfa = 12; },
       [](const M& m) { return m.BoundaryConditions[4].Alfa == 12; }, true},
      {"BoundaryFaces_LoadedPart", FormKind::Boundary3D, true, [d](M& m) { d(m).TempLucht[3] = 40; },
       [cd](const M& m) { return cd(m).TempLucht[3] == 40; }, true},
      // the 3D model form: blocks, categories, their descriptions, node
      // categories and volumes; what is drawn and the mesh view's
      // coordinates go back along
      {"Model3D_Blocks", FormKind::Model3D, true, [d](M& m) { d(m).BlokYCoord[0] = 0.3; },
       [cd](const M& m) { return cd(m).BlokYCoord[0] == 0.3; }, true},
      {"Model3D_Categories", FormKind::Model3D, true, [d](M& m) { d(m).SM[2] = 1234; },
       [cd](const M& m) { return cd(m).SM[2] == 1234; }, true},
      {"Model3D_CategoryDescription", FormKind::Model3D, true,
       [d](M& m) {
         d(m).CategorieBeschrijvingen[2].Count = 1;
         d(m).CategorieBeschrijvingen[2].Lines[1] = "typed";
       },
       [cd](const M& m) { return cd(m).CategorieBeschrijvingen[2].Lines[1] == "typed"; }, true},
      {"Model3D_NodeCategories", FormKind::Model3D, true, [d](M& m) { d(m).CategorieNummer[5] = 2; },
       [cd](const M& m) { return cd(m).CategorieNummer[5] == 2; }, true},
      {"Model3D_Volumes", FormKind::Model3D, true, [d](M& m) { d(m).PrismaVormCategorie.assign(3, 2); },
       [cd](const M& m) { return cd(m).PrismaVormCategorie.size() == 3; }, true},
      {"Model3D_CategoriesDrawn", FormKind::Model3D, true, [d](M& m) { d(m).TekenenCategorie[1] = false; },
       [cd](const M& m) { return !cd(m).TekenenCategorie[1]; }, false},
      {"Model3D_MeshDrawing", FormKind::Model3D, true, [d](M& m) { d(m).KeuzePlotVlak = 3; },
       [cd](const M& m) { return cd(m).KeuzePlotVlak == 3; }, false},
      // the category wizard (asked about as input going on while it is
      // open): the volumes, its choices and the node categories its runs
      // gave, with what they draw
      {"Wizard_Volumes", FormKind::ModelWithWizard, true, [d](M& m) { d(m).PrismaVormCategorie.assign(3, 2); },
       [cd](const M& m) { return cd(m).PrismaVormCategorie.size() == 3; }, true},
      {"Wizard_Choices", FormKind::ModelWithWizard, true, [d](M& m) { d(m).CilinderGeneren = true; },
       [cd](const M& m) { return cd(m).CilinderGeneren; }, true},
      {"Wizard_NodeCategories", FormKind::ModelWithWizard, true, [d](M& m) { d(m).CategorieNummer[5] = 2; },
       [cd](const M& m) { return cd(m).CategorieNummer[5] == 2; }, true},
      {"Wizard_CategoriesDrawn", FormKind::ModelWithWizard, true, [d](M& m) { d(m).TekenenCategorie[1] = false; },
       [cd](const M& m) { return !cd(m).TekenenCategorie[1]; }, true},
  };
  return perForm;
}

INSTANTIATE_TEST_SUITE_P(Each, FormCopyGroupTest, ::testing::ValuesIn(GroupCases()),
                         [](const ::testing::TestParamInfo<GroupCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// The 3D view of the temperatures after a run, with the 3D model form open
// over it holding a typed conductivity: the view's GIF and its copy ask
// about the form. Taken or given up, the form goes, and with it the view
// that showed its input; the command then runs in a view of the
// temperatures opened in its place: the GIF file is written with a frame
// for 0 min and each output time, the clipboard holds the picture.
struct TemperatureViewCase {
  const char* name;
  ProblemCommand command;
  int answer;
};
void PrintTo(const TemperatureViewCase& c, std::ostream* os) { *os << c.name; }

class TemperatureViewCommandTest : public ::testing::TestWithParam<TemperatureViewCase> {
 protected:
  void SetUp() override {
    FreshProgramState();
    ASSERT_TRUE(dir_.isValid());
    SetMessageBoxPresenter([this](const std::string& msg, MsgKind, unsigned buttons) {
      if (msg.find("not been confirmed") != std::string::npos) {
        ++questions_;
        return GetParam().answer;
      }
      if (msg == Txt(1053)) return int(mrNo);  // the GIF is not shown
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = ShownTestWindow(1600, 1000);
    ASSERT_NO_FATAL_FAILURE(ChooseThreeDimensions(*window_));
    ProblemModel& m = Model();
    TData3D& d = m.Data3D;
    InitBoundaryConditions(true);
    ASSERT_NO_FATAL_FAILURE(GenerateConcreteBlock(d));
    m.CalculationMethod = 5;
    m.TimeStepCount = 1000;  // the least a file holds
    m.OutputTimeCount = 2;
    m.OutputTimes[1] = 30;
    m.OutputTimes[2] = 60;
    m.EndTime = 60;
    path_ = dir_.filePath("block.Kalorvisto3D").toStdString();
    SaveProject3D(path_);
    ASSERT_FALSE(m.OperationFailed);
    ASSERT_TRUE(window_->Road().OpenProject(path_, 2));
    window_->Berekening1->trigger();
    Flush();
    ASSERT_TRUE(PlotGeometrie3D);
    ASSERT_TRUE(m.TemperatureMode);
    // The model form over the view of the temperatures, a conductivity typed.
    window_->GroothedenLagen->trigger();
    Flush();
    ASSERT_TRUE(Geometrie3D);
    Type(FormKind::Model3D);
    ASSERT_TRUE(HoldsTyped(FormKind::Model3D));
    ASSERT_TRUE(PlotGeometrie3D);
    PlotGeometrie3D->FirstDrawing();
    QApplication::clipboard()->clear();
  }
  void TearDown() override {
    if (Geometrie3D) Geometrie3D->BitBtn2Click();
    ClosePlotGeometrie3D();
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }
  QTemporaryDir dir_;
  std::string path_;
  std::unique_ptr<TestWindow> window_;
  int questions_ = 0;
};

TEST_P(TemperatureViewCommandTest, RunsInTheViewOpenedInThePlaceOfTheOneTheFormClosed) {
  const TemperatureViewCase& c = GetParam();
  const std::string gif = GifFileName(Model().ProjectName);
  ASSERT_FALSE(gif.empty());
  // The view's GIF switch, ticked and not stored in the settings.
  PlotGeometrie3D->CheckBox1->setChecked(true);
  ASSERT_TRUE(Model().Data3D.GifAnimatie);
  if (c.command == ProblemCommand::Copy3DView)
    PlotGeometrie3D->CopyToClipboard();
  else
    PlotGeometrie3D->SpeedButton1->click();
  Flush();
  EXPECT_EQ(questions_, 1);
  EXPECT_FALSE(Geometrie3D) << "the form is settled";
  EXPECT_EQ(HoldsTyped(FormKind::Model3D), c.answer == mrYes);
  ASSERT_TRUE(PlotGeometrie3D) << "a view stands where the form closed one";
  EXPECT_TRUE(PlotGeometrie3D->isVisible());
  EXPECT_TRUE(Model().TemperatureMode) << "it shows the temperatures, as the one closed did";
  EXPECT_TRUE(PlotGeometrie3D->CheckBox1->isChecked()) << "and keeps its GIF switch";
  if (c.command == ProblemCommand::Copy3DView) {
    const QImage copied = QApplication::clipboard()->image();
    EXPECT_FALSE(copied.isNull());
    EXPECT_EQ(copied.size(), PlotGeometrie3D->Picture().size());
    return;
  }
  ASSERT_TRUE(PlotGeometrie3D->AnimatieTijdstippen);
  EXPECT_TRUE(PlotGeometrie3D->SpeedButton1->isChecked());
  for (int i = 0; i <= Model().OutputTimeCount && PlotGeometrie3D->AnimatieTijdstippen; ++i)
    PlotGeometrie3D->TimeAnimationTick();
  EXPECT_FALSE(PlotGeometrie3D->AnimatieTijdstippen);
  ASSERT_TRUE(std::filesystem::exists(gif));
  int code = 0;
  GifFileType* in = DGifOpenFileName(gif.c_str(), &code);
  ASSERT_NE(in, nullptr);
  ASSERT_EQ(DGifSlurp(in), GIF_OK);
  EXPECT_EQ(in->ImageCount, Model().OutputTimeCount + 1);
  DGifCloseFile(in, &code);
}

INSTANTIATE_TEST_SUITE_P(
    Each, TemperatureViewCommandTest,
    ::testing::Values(TemperatureViewCase{"CopyGivenUp", ProblemCommand::Copy3DView, mrNo},
                      TemperatureViewCase{"CopyTaken", ProblemCommand::Copy3DView, mrYes},
                      TemperatureViewCase{"GifGivenUp", ProblemCommand::Record3DAnimation, mrNo},
                      TemperatureViewCase{"GifTaken", ProblemCommand::Record3DAnimation, mrYes}),
    [](const ::testing::TestParamInfo<TemperatureViewCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kalorvisto
