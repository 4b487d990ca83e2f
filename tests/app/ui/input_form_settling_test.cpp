// An input form writes the problem while the user types. Every command that
// saves, calculates, reads or replaces the problem, and every form that opens
// over the same data, first settles such a form: with input typed and not
// confirmed, each form meets each command and each answer of the question
// (Yes takes the input as OK does, No gives it up as Cancel does, Cancel goes
// back to the form and the command does nothing). Afterwards the project file
// on disk and the problem in memory hold exactly what the answer says.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "app/ui/main_window.h"
#include "app/ui/small_dialogs.h"
#include "input/ui/boundary_form.h"
#include "input/ui/control_form.h"
#include "input/ui/layers_form.h"
#include "input/ui/problem_description_dialog.h"
#include "model3d/mesh_grid.h"
#include "model3d/model3d_input.h"
#include "model3d/ui/category_wizard.h"
#include "model3d/ui/geometry3d_form.h"
#include "platform/message_box.h"
#include "platform/settings.h"
#include "platform/ui/input_forms.h"
#include "platform/ui/window_links.h"
#include "shell/model.h"
#include "shell/number_text.h"
#include "shell/project1d.h"
#include "shell/project3d.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

void Flush() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
}

// The program as it starts: a fresh model, settings and number format,
// English, nothing said yet.
void FreshProgramState() {
  ResetModel();
  ResetInMemorySettings();
  ResetNumberText();
  SetLanguage(false);
  RecordedMessages().clear();
}

// The forms still open at a test's end close without their closure
// question.
void LetFormsCloseUnasked() {
  if (Form4) Form4->EmergencyClose = false;
  if (Randvoorwaarden) Randvoorwaarden->EmergencyClose = false;
  if (Stuurgrootheden) Stuurgrootheden->EmergencyClose = false;
  if (Form3) Form3->EmergencyClose = false;
}

// The main window with its file dialogs answered by the test.
class TestWindow : public TMDIAppForm {
 public:
  using TMDIAppForm::TMDIAppForm;
  std::optional<std::string> AskSavePath(int) override { return savePath; }
  OpenAnswer AskOpenPath(int filterIndex) override {
    OpenAnswer a;
    a.confirmed = !openPath.empty();
    a.path = openPath;
    a.filterIndex = filterIndex;
    return a;
  }
  std::optional<std::string> savePath;
  std::string openPath;
};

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
      Geometrie3D->SetTableCell(true, 1, 2, "2.5");
      Geometrie3D->HyperGrid1Exit();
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

enum class Command { Save, SaveAs, Calculate, Graph, Echo, Numerical, New, Open, Recent, Example, Dimension, OtherForm };

// What a command does to the problem once the form is settled.
enum class Effect {
  Writes,    // the project file is written (Save, Save As, the run's save)
  Reads,     // the problem stays, nothing is written (the echo)
  Replaces,  // another problem takes its place, a changed one asked about first
  Opens,     // another form opens over the same data
};

struct CommandCase {
  const char* name;
  Command command;
  Effect effect;
  bool in3D;  // the command is walked with the 3D forms too
};

struct Answer {
  const char* name;
  int answer;
};

struct SettlingCase {
  FormCase form;
  CommandCase command;
  Answer answer;
};

void PrintTo(const SettlingCase& c, std::ostream* os) { *os << c.form.name << c.command.name << c.answer.name; }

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
      return (buttons & MbYes) ? int(mrYes) : int(mrOK);
    });
    window_ = std::make_unique<TestWindow>(ProjectServices());
    window_->resize(1600, 1000);
    window_->show();
    Flush();
    if (c.form.is3D) {
      window_->EenofDriedimensionaal1Click();
      ASSERT_TRUE(DravikRekenDimensie);
      DravikRekenDimensie->Item(1)->setChecked(true);
      DravikRekenDimensie->BitBtn1Click();
      Flush();
      ASSERT_TRUE(Model().Is3D);
    }
    ASSERT_TRUE(window_->Road().OpenProject(a_, c.form.is3D ? 2 : 1));
    window_->Road().Recent().Update(b_);
    window_->savePath = a_;
    window_->openPath = b_;
    before_ = FileBytes(a_);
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
    window_.reset();
    Flush();
    SetMessageBoxPresenter({});
  }

  // a: the project opened, b: another one; both small enough to run at once.
  void WriteProjects(bool is3D) {
    ProblemModel& m = Model();
    m.Is3D = is3D;
    NewProblem();
    m.TimeStepCount = 60;
    m.OutputTimeCount = 2;
    m.OutputTimes[1] = 30;
    m.OutputTimes[2] = 60;
    m.EndTime = 60;
    if (is3D) {
      TData3D& d = m.Data3D;
      InitBoundaryConditions(true);
      d.BlokXCoord = d.BlokYCoord = d.BlokZCoord = {0.2};
      d.NXBlok = d.NYBlok = d.NZBlok = {4};
      d.NCategorien = 1;
      SizeCategoryArrays3D(d);
      d.LabdaN[1] = d.SWN[1] = 1;
      d.Labda[1].assign(2, TablePair{});
      d.SW[1].assign(2, TablePair{});
      d.Labda[1][1] = {20, 1.6};
      d.SW[1][1] = {20, 900};
      d.SM[1] = 2400;
      d.StartTemp[1] = 20;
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

  void Run(Command command) {
    TestWindow& w = *window_;
    switch (command) {
      case Command::Save: w.SaveItem->trigger(); break;
      case Command::SaveAs: w.BewaarAls1->trigger(); break;
      case Command::Calculate: w.Berekening1->trigger(); break;
      case Command::Graph: w.GrafischeWeergaveRekenresultaten->trigger(); break;
      case Command::Echo: w.Echoinvoergegevens1->trigger(); break;
      case Command::Numerical: w.Numeriek1->trigger(); break;
      case Command::New: w.Nieuwprobleem1->trigger(); break;
      case Command::Open: w.OpenItem->trigger(); break;
      case Command::Recent: w.MRUG[0]->trigger(); break;
      case Command::Example: w.Road().OpenExampleProblem(b_); break;
      case Command::Dimension:
        w.EenofDriedimensionaal1Click();
        ASSERT_TRUE(DravikRekenDimensie);
        DravikRekenDimensie->Item(Model().Is3D ? 0 : 1)->setChecked(true);
        DravikRekenDimensie->BitBtn1Click();
        break;
      case Command::OtherForm: OpenOverlappingForm(w, GetParam().form.kind); break;
    }
    Flush();
  }

  std::string Others() const {
    std::string all;
    for (const auto& m : others_) all += "[" + m + "] ";
    return all;
  }

  QTemporaryDir dir_;
  std::string a_, b_, before_;
  std::unique_ptr<TestWindow> window_;
  QPointer<QWidget> form_;
  QString caption_;
  int questions_ = 0, saveQuestions_ = 0;
  std::vector<std::string> others_;
};

TEST_P(InputFormSettlingTest, FileAndProblemHoldWhatTheAnswerSays) {
  const SettlingCase& c = GetParam();
  const FormKind kind = c.form.kind;
  const bool is3D = c.form.is3D;
  Run(c.command.command);
  EXPECT_EQ(questions_, 1) << "the form is asked about once: " << Others();

  if (c.answer.answer == mrCancel) {
    // Back to the form: it is open, in front, still holding what was typed,
    // and the command did nothing.
    EXPECT_EQ(OpenForm(kind), form_);
    EXPECT_EQ(HoldsTyped(kind), WritesWhileTyping(kind));
    if (QMdiSubWindow* sub = form_ ? qobject_cast<QMdiSubWindow*>(form_->parentWidget()) : nullptr)
      EXPECT_EQ(window_->Workspace()->activeSubWindow(), sub);
    EXPECT_EQ(FileBytes(a_), before_);
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(a_).replace_extension(".TMU")));
    EXPECT_EQ(Model().ProjectName, a_);
    EXPECT_EQ(Model().Is3D, is3D);
    EXPECT_FALSE(Model().ProblemModified);
    EXPECT_EQ(saveQuestions_, 0);
    if (c.command.command == Command::OtherForm) EXPECT_FALSE(OverlappingFormOpen(kind, form_));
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
      break;
    case Effect::Replaces:
      if (c.command.command == Command::Numerical && !taken) {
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
      if (c.command.command == Command::Dimension) {
        EXPECT_NE(Model().Is3D, is3D);
      } else if (c.command.command == Command::New) {
        EXPECT_TRUE(Model().ProjectName.empty());
      } else {
        // Another project read: none of the input typed over the first.
        EXPECT_FALSE(HoldsTyped(kind));
        EXPECT_EQ(Model().ProblemDescription, std::vector<std::string>{"b"}) << Others();
      }
      // No form went on showing the problem replaced.
      EXPECT_EQ(OpenForm(kind), nullptr);
      break;
    case Effect::Opens:
      EXPECT_TRUE(OverlappingFormOpen(kind, form_));
      EXPECT_EQ(HoldsTyped(kind), taken);
      EXPECT_EQ(FileBytes(a_), before_);
      EXPECT_EQ(Model().ProblemModified, taken);
      break;
  }
}

std::vector<SettlingCase> AllCases() {
  const FormCase forms[] = {{"Layers", FormKind::Layers, false},
                            {"BoundarySides", FormKind::Boundary1D, false},
                            {"ControlQuantities", FormKind::Control, false},
                            {"Description", FormKind::Description, false},
                            {"Model3D", FormKind::Model3D, true},
                            {"Model3DWithWizard", FormKind::ModelWithWizard, true},
                            {"BoundaryFaces", FormKind::Boundary3D, true}};
  const CommandCase commands[] = {{"Save", Command::Save, Effect::Writes, true},
                                  {"SaveAs", Command::SaveAs, Effect::Writes, true},
                                  {"Calculate", Command::Calculate, Effect::Writes, true},
                                  {"Graph", Command::Graph, Effect::Writes, false},
                                  {"EchoOfTheInput", Command::Echo, Effect::Reads, true},
                                  {"NumericalOutput", Command::Numerical, Effect::Replaces, false},
                                  {"New", Command::New, Effect::Replaces, true},
                                  {"Open", Command::Open, Effect::Replaces, true},
                                  {"RecentFile", Command::Recent, Effect::Replaces, true},
                                  {"Example", Command::Example, Effect::Replaces, false},
                                  {"DimensionSwitch", Command::Dimension, Effect::Replaces, true},
                                  {"FormOverTheSameData", Command::OtherForm, Effect::Opens, true}};
  const Answer answers[] = {{"Take", mrYes}, {"GiveUp", mrNo}, {"GoBack", mrCancel}};
  std::vector<SettlingCase> cases;
  for (const FormCase& f : forms)
    for (const CommandCase& c : commands)
      if (!f.is3D || c.in3D)
        for (const Answer& a : answers) cases.push_back({f, c, a});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Each, InputFormSettlingTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<SettlingCase>& i) {
                           return std::string(i.param.form.name) + "_" + i.param.command.name + "_" +
                                  i.param.answer.name;
                         });

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// A form opened and left alone holds nothing to ask about: no command asks,
// before a save or after it, and it stays open where nothing replaces the
// problem.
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
    if (f.is3D) {
      w.EenofDriedimensionaal1Click();
      DravikRekenDimensie->Item(1)->setChecked(true);
      DravikRekenDimensie->BitBtn1Click();
      Flush();
    }
    w.savePath = path;
    Open(w, f.kind);
    QWidget* form = OpenForm(f.kind);
    ASSERT_TRUE(form);
    EXPECT_FALSE(AnyInputFormHoldsUnconfirmedInput());
    w.BewaarAls1->trigger();
    Flush();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_FALSE(Model().ProblemModified);
    EXPECT_EQ(OpenForm(f.kind), form) << "a form without unconfirmed input stays open through a save";
    EXPECT_FALSE(AnyInputFormHoldsUnconfirmedInput()) << "nor does the save leave it something to ask";
    for (const std::string& m : asked) EXPECT_EQ(m.find("not been confirmed"), std::string::npos) << m;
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
    window_ = std::make_unique<TestWindow>(ProjectServices());
    window_->resize(1600, 1000);
    window_->show();
    Flush();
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
