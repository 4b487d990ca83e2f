// The report editor's figures and exports on the report of a real
// calculation: the graphs go in next to their headings without touching the
// clipboard, print and PDF export give the same decorated pages, the HTML
// keeps the report and its name, and the word processor is started with the
// copy as its one argument.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <utility>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMessageBox>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QRegularExpression>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QThread>
#include <QTimer>
#include <QToolButton>

#include "calc1d/calculation1d.h"
#include "graphs/graph_fixture.h"
#include "graphs/ui/graph_figure_links.h"
#include "graphs/ui/graph_window.h"
#include "platform/message_box.h"
#include "platform/run_folder.h"
#include "platform/settings.h"
#include "platform/ui/print_file_field.h"
#include "platform/ui/print_to_file.h"
#include "platform/ui/rtf_text_document.h"
#include "platform/ui/window_links.h"
#include "report/print_settings.h"
#include "report/report_writer.h"
#include "report/ui/print_messages.h"
#include "report/ui/preview_form.h"
#include "report/ui/print_test_support.h"
#include "report/ui/report_editor.h"
#include "shell/failing_calls.h"
#include "shell/folder_settings.h"
#include "shell/model.h"
#include "shell/scaling.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

using namespace kalorvisto::testing;

QByteArray Bytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The pictures of the text, in order.
std::vector<QSize> Pictures(const QTextDocument& doc) {
  std::vector<QSize> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it)
      if (it.fragment().charFormat().isImageFormat()) {
        const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
        out.emplace_back(int(f.width()), int(f.height()));
      }
  return out;
}

bool BlockIsPicture(const QTextBlock& b) { return b.isValid() && b.text() == QString(QChar(0xFFFC)); }

QTextBlock BlockWith(const QTextDocument& doc, const QString& text, int nth = 0) {
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    if (b.text().contains(text) && nth-- == 0) return b;
  return {};
}

class ReportOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetInMemorySettings();
    ResetPrintState();
    RecordedMessages().clear();
    SetRecordedAnswer(mrNo);
    savedLinks_ = Links();
    ScreenScaling() = ScreenScalingTyp{};
    area_ = new QMdiArea;
    area_->resize(1200, 900);
    area_->show();
  }
  void TearDown() override {
    if (EditForm) {
      EditForm->RichEdit1->document()->setModified(false);
      CloseEditForm();
    }
    delete area_;
    Links() = savedLinks_;
    Model().ResultsValid = false;
    QApplication::processEvents();
  }
  // The calculated report put as the example's (`report`) in the program's
  // own folder of the example (`examples`), and a folder of the user's
  // (`user`) where the example's input was last written.
  void PlaceTheExamplesReport(QString& examples, QString& report, QString& user) {
    examples = QFileInfo(QString::fromStdString(OwnExampleFile())).path();
    ASSERT_TRUE(QDir().mkpath(examples));
    report = examples + "/Example.TMU";
    QFile::remove(report);
    ASSERT_TRUE(QFile::copy(CalculatedReport(), report));
    user = dir_.filePath("projects");
    ASSERT_TRUE(QDir().mkpath(user));
    WriteInputDirectory((user + "/wall.Kalorvisto").toStdString());
  }
  // The fire problem calculated and reported as the calculation road does.
  QString CalculatedReport() {
    ProblemModel& m = FireProblem(true);
    m.ProjectName = dir_.filePath("wall.Kalorvisto").toStdString();
    ReportDateProvider() = [] { return std::string("15-12-2026"); };
    StartResultsReport();
    for (int i = 1; i <= m.OutputTimeCount; ++i) WriteResultsForOutputTime(i);
    WriteTimeHistoryTables();
    WriteEndOfCalculation();
    m.ResultsValid = true;
    return QString::fromStdString(ReportFile(m.ProjectName));
  }
  TEditForm* Open(const QString& file) {
    TEditForm* f = OpenEditForm(area_, file);
    f->OpenWithDefaultProgram = [this](const QString& file) {
      opened_ << file;
      return true;
    };
    return f;
  }

  // Starts this test again as a program of its own with `env` added to the
  // environment. The one case named runs whatever share of the cases this
  // process was given.
  static void StartAsProgram(QProcess& program, const std::vector<std::pair<QString, QString>>& env) {
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    all.remove("GTEST_TOTAL_SHARDS");
    all.remove("GTEST_SHARD_INDEX");
    for (const auto& [name, value] : env) all.insert(name, value);
    program.setProcessEnvironment(all);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    program.start(QCoreApplication::applicationFilePath(),
                  {QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
  }
  // The exit code of this test run again as a program of its own with `env`
  // added to the environment; -1 when it does not end by itself.
  static int ExitCodeAsProgram(const std::vector<std::pair<QString, QString>>& env) {
    QProcess program;
    StartAsProgram(program, env);
    if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit) {
      program.kill();
      program.waitForFinished(5000);
      ADD_FAILURE() << program.readAllStandardOutput().toStdString();
      return -1;
    }
    return program.exitCode();
  }
  // Runs this test again as a program of its own with `env` added to the
  // environment; false when it does not end well.
  static bool RunAsProgram(const std::vector<std::pair<QString, QString>>& env) {
    QProcess program;
    StartAsProgram(program, env);
    const bool ended = program.waitForFinished(120000) && program.exitStatus() == QProcess::NormalExit &&
                       program.exitCode() == 0;
    if (!ended) ADD_FAILURE() << program.readAllStandardOutput().toStdString();
    return ended;
  }

  QTemporaryDir dir_;
  QMdiArea* area_ = nullptr;
  WindowLinks savedLinks_;
  QStringList opened_;
};

TEST_F(ReportOutputTest, AllFiguresGoNextToTheirHeadingsAndTheClipboardIsLeftAlone) {
  const QString report = CalculatedReport();
  RegisterGraphFigureLinks();
  TEditForm* form = Open(report);
  QApplication::clipboard()->setText("the user's copied data");
  form->SpeedButton6Click();

  EXPECT_EQ(QApplication::clipboard()->text(), "the user's copied data");
  EXPECT_TRUE(RecordedMessages().empty());
  const QTextDocument& doc = *form->RichEdit1->document();
  const std::vector<QSize> pictures = Pictures(doc);
  // 1 boundary course, 3 layer tables, 6 stress tables, 4 output times
  // with stresses, all times with stresses, 3 planes, all planes, heat flux.
  ASSERT_EQ(pictures.size(), 25u);
  // Drawn at the figure size: layer tables first (425 × 390), then the
  // boundary course (500 × 400), then the results (475 × 420).
  EXPECT_EQ(pictures.front(), QSize(425, 390));
  EXPECT_EQ(pictures.back(), QSize(475, 420));
  EXPECT_TRUE(BlockIsPicture(BlockWith(doc, QString::fromStdString(Txt(97))).next()));
  EXPECT_FALSE(BlockIsPicture(BlockWith(doc, QString::fromStdString(Txt(97)), 1).next()));  // constant course
  const QString table = QString::fromStdString(Txt(75)).trimmed();
  for (int t = 0; t < 4; ++t) {
    const QTextBlock heading = BlockWith(doc, table, t);
    EXPECT_TRUE(BlockIsPicture(heading.previous())) << t;
    EXPECT_TRUE(BlockIsPicture(heading.previous().previous())) << t;
  }
  EXPECT_TRUE(BlockIsPicture(BlockWith(doc, QString::fromStdString(Txt(1218)).trimmed()).next()));
  // The command's end: buttons spent, flag cleared, the figure window gone.
  for (QToolButton* b : {form->SpeedButton3, form->SpeedButton5, form->SpeedButton8, form->SpeedButton6})
    EXPECT_FALSE(b->isEnabled());
  EXPECT_FALSE(Model().InsertingFigures);
  EXPECT_TRUE(Model().ResultsValid);
  EXPECT_TRUE(Form2.isNull());
  EXPECT_TRUE(form->IsModified());
}

TEST_F(ReportOutputTest, ResultFiguresNeedValidResultsAndLeaveTheFlagAlone) {
  const QString report = CalculatedReport();
  RegisterGraphFigureLinks();
  TEditForm* form = Open(report);
  Model().ResultsValid = false;
  form->SpeedButton8->setEnabled(true);
  form->SpeedButton8Click();
  EXPECT_FALSE(Model().ResultsValid);
  EXPECT_TRUE(Pictures(*form->RichEdit1->document()).empty());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9701));
  // A 3D problem's result figure is its 3D view; while the view offers no
  // drawing for the report, it is skipped with a message.
  Links().draw3DViewFigure = nullptr;
  Model().Is3D = true;
  Model().ResultsValid = true;
  form->SpeedButton8->setEnabled(true);
  form->SpeedButton8Click();
  Model().Is3D = false;
  EXPECT_TRUE(Pictures(*form->RichEdit1->document()).empty());
  ASSERT_EQ(RecordedMessages().size(), 2u);
  EXPECT_EQ(RecordedMessages()[1].text, Txt(9702));
}

TEST_F(ReportOutputTest, ShortMemoryAndAStopByEscapeLeaveFiguresOut) {
  const QString report = CalculatedReport();
  int drawn = 0, closed = 0;
  Links().drawGraphFigure = [&](const WindowLinks::GraphFigure& f) {
    ++drawn;
    QImage image(f.width, f.height, QImage::Format_RGB32);
    image.fill(Qt::red);
    // Escape answered Yes while the second figure is on its way.
    if (drawn == 2) EditForm->StoppenAfbeeldingen = true;
    return image;
  };
  Links().closeFigureGraph = [&] { ++closed; };
  TEditForm* form = Open(report);
  form->MemoryLoad = [] { return 100; };
  form->SpeedButton5Click();  // the first figure is refused for memory
  EXPECT_TRUE(Pictures(*form->RichEdit1->document()).empty());
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages()[0].text, Txt(1044));
  EXPECT_GE(closed, 1);

  CloseEditForm();
  QApplication::processEvents();
  form = Open(report);
  form->MemoryLoad = [] { return 10; };
  drawn = 0;
  form->SpeedButton6Click();
  // The figure in progress goes in, no later one follows, in any command.
  EXPECT_EQ(drawn, 2);
  EXPECT_EQ(Pictures(*form->RichEdit1->document()).size(), 2u);
  EXPECT_FALSE(Model().InsertingFigures);
}

TEST_F(ReportOutputTest, PrintAndPdfExportGiveTheSameDecoratedPages) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const QString report = CalculatedReport();
  RegisterGraphFigureLinks();
  WriteFrameLinesSetting(true);
  TEditForm* form = Open(report);
  form->FormActivate();
  form->SpeedButton6Click();
  const QByteArray reportBytes = Bytes(report);
  const QString printed = dir_.filePath("printed.pdf");
  form->AskPrint = [&](QPrinter& printer, int) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    return true;
  };
  form->Print();
  const int pages = PdfPageCount(printed);
  ASSERT_GE(pages, 4);

  form->PDFKnopClick();
  const QString pdf = dir_.filePath("wall.pdf");
  ASSERT_TRUE(QFile::exists(pdf));
  EXPECT_EQ(opened_, QStringList{pdf});
  EXPECT_EQ(PdfPageCount(pdf), pages);
  for (int p = 1; p <= pages; ++p) {
    const QString paper = PdfPageText(printed, p), exported = PdfPageText(pdf, p);
    EXPECT_TRUE(paper.contains("Kalorvisto -- Calculation")) << p;
    EXPECT_TRUE(exported.contains("Kalorvisto -- Calculation")) << p;
    EXPECT_TRUE(paper.contains(QString("Page %1").arg(p))) << p;
    EXPECT_TRUE(exported.contains(QString("%1/%2").arg(p).arg(pages))) << p;
  }
  // The report and the editor's name stay as they were.
  EXPECT_EQ(form->Filename, report);
  EXPECT_EQ(Bytes(report), reportBytes);
}

TEST_F(ReportOutputTest, TheStoredGraphicsDirectionHoldsUntilMarginSettingsAreStored) {
  WriteGraphicsPortrait(false);
  TEditForm* form = Open(dir_.filePath("none.tmu"));
  form->FormActivate();
  EXPECT_TRUE(form->RichPrinter1.Landscape);
  form->AskPrint = [](QPrinter& p, int) {
    EXPECT_EQ(p.pageLayout().orientation(), QPageLayout::Landscape);
    return false;
  };
  form->Print();
  // Once the editor's margin settings exist, their direction decides.
  WriteFrameLinesSetting(true);
  form->FormActivate();
  EXPECT_FALSE(form->RichPrinter1.Landscape);
}

TEST_F(ReportOutputTest, AnUntitledReportAsksForTheNameOfItsExport) {
  TEditForm* form = Open(dir_.filePath("none.tmu"));
  form->RichEdit1->setPlainText("a short text");
  form->Filename.clear();
  QStringList asked;
  QString answer;
  form->AskExportFileName = [&](const QString& suggested, const QString& filter) {
    asked << QFileInfo(suggested).fileName() + " " + filter;
    return answer;
  };
  form->PDFKnopClick();  // cancelled: nothing is written
  EXPECT_EQ(asked, QStringList{"Kalorvisto.pdf PDF (*.pdf)"});
  EXPECT_TRUE(opened_.isEmpty());
  answer = dir_.filePath("out");
  form->PDFKnopClick();
  EXPECT_TRUE(QFile::exists(dir_.filePath("out.pdf")));
  EXPECT_EQ(opened_, QStringList{dir_.filePath("out.pdf")});
  EXPECT_TRUE(form->Filename.isEmpty());
  EXPECT_FALSE(QFile::exists(dir_.filePath(".pdf")));

  // The HTML command saves the report first: a report without a name is
  // named in the save dialog, and nothing is written when that is cancelled.
  QTextCursor(form->RichEdit1->document()).insertText("typed ");
  QString reportAnswer;
  int saveAsShown = 0;
  form->AskSaveFileName = [&](const QString&) {
    ++saveAsShown;
    return reportAnswer;
  };
  form->SpeedButton17Click();
  EXPECT_EQ(saveAsShown, 1);
  EXPECT_EQ(opened_.size(), 1);
  EXPECT_TRUE(form->IsModified());
  reportAnswer = dir_.filePath("out.tmu");
  form->SpeedButton17Click();
  EXPECT_EQ(saveAsShown, 2);
  EXPECT_TRUE(QFile::exists(dir_.filePath("out.tmu")));
  EXPECT_TRUE(QFile::exists(dir_.filePath("out.html")));
  EXPECT_EQ(opened_.value(1), dir_.filePath("out.html"));
  EXPECT_EQ(form->Filename, dir_.filePath("out.tmu"));
  EXPECT_FALSE(form->IsModified());
  EXPECT_EQ(asked.size(), 2);  // the export's own name is not asked again
  EXPECT_TRUE(RecordedMessages().empty());
}

TEST_F(ReportOutputTest, HtmlSavesTheReportFirstAndKeepsItsNameAndItsColumns) {
  const QString report = CalculatedReport();
  TEditForm* form = Open(report);
  QImage picture(40, 30, QImage::Format_RGB32);
  picture.fill(Qt::blue);
  form->InsertPictureIntoText(picture);
  ASSERT_TRUE(form->IsModified());
  const QByteArray reportBytes = Bytes(report);
  form->SpeedButton17Click();
  const QString html = dir_.filePath("wall.html");
  ASSERT_TRUE(QFile::exists(html));
  EXPECT_EQ(opened_, QStringList{html});
  // The report file holds what the HTML shows, and the editor has no
  // unsaved edits left.
  EXPECT_NE(Bytes(report), reportBytes);
  QTextDocument saved;
  ASSERT_TRUE(LoadRichTextFile(report, saved));
  EXPECT_EQ(Pictures(saved), std::vector<QSize>{QSize(40, 30)});
  EXPECT_EQ(form->Filename, report);
  EXPECT_FALSE(form->IsModified());
  EXPECT_EQ(form->windowTitle(), "Editor:  " + QFileInfo(report).fileName());
  const QString text = QString::fromUtf8(Bytes(html));
  EXPECT_TRUE(text.contains("src=\"wall_files/picture1.png\""));
  EXPECT_EQ(QImage(dir_.filePath("wall_files/picture1.png")).size(), QSize(40, 30));
  // Blanks kept as typed, in a monospaced font wherever the report's is missing.
  EXPECT_TRUE(text.contains("white-space: pre-wrap"));
  EXPECT_TRUE(text.contains("monospace"));
  EXPECT_TRUE(text.contains(QString::fromStdString(Txt(75)).trimmed().toHtmlEscaped()));

  // A save that fails writes no HTML and leaves the edits unsaved.
  QFile::remove(html);
  QTextCursor(form->RichEdit1->document()).insertText("more ");
  form->Filename = dir_.filePath("no/such/folder/wall.TMU");
  form->SpeedButton17Click();
  EXPECT_TRUE(form->IsModified());
  EXPECT_FALSE(QFile::exists(html));
  EXPECT_FALSE(QFile::exists(dir_.filePath("no/such/folder/wall.html")));
  EXPECT_EQ(opened_.size(), 1);
}

TEST_F(ReportOutputTest, WithoutAViewerTheExportSaysItIsWritten) {
  const QString report = CalculatedReport();
  TEditForm* form = Open(report);
  form->OpenWithDefaultProgram = [](const QString&) { return false; };
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    // Without the first round's files, so that no replace question comes.
    QFile::remove(dir_.filePath("wall.pdf"));
    QFile::remove(dir_.filePath("wall.html"));
    RecordedMessages().clear();
    form->PDFKnopClick();
    form->SpeedButton17Click();
    const QString pdf = QDir::toNativeSeparators(dir_.filePath("wall.pdf"));
    const QString html = QDir::toNativeSeparators(dir_.filePath("wall.html"));
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QFile::exists(html));
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[0].text, Txt(9381) + pdf.toStdString() + Txt(9382));
    EXPECT_EQ(RecordedMessages()[1].text, Txt(9381) + html.toStdString() + Txt(9382));
    for (const auto& m : RecordedMessages()) {
      EXPECT_EQ(m.kind, MsgKind::Information);
      EXPECT_EQ(m.text.find("could not"), std::string::npos);
    }
  }
  SetLanguage(false);
}

// An export that would take the place of an existing file (here the PDF the
// graph print wrote, or an HTML file of the same name) asks first: Yes
// replaces it, No saves under another name chosen in the file dialog, which
// asks about replacing by itself, Cancel writes nothing.
enum class ExportKind { Pdf, Html };

struct ReplaceCase {
  const char* name;
  ExportKind kind;
  bool dutch;
  int answer;          // to the replace question
  QString otherName;   // what the file dialog returns after No ("" cancelled)
  bool replaced;       // the old file's place taken
  QString writtenTo;   // the file written instead ("" none)
};

class ReportReplaceTest : public ReportOutputTest, public ::testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReportReplaceTest, AnExportAsksBeforeItReplacesAFile) {
  const ReplaceCase& k = GetParam();
  SetLanguage(k.dutch);
  const QString report = CalculatedReport();
  TEditForm* form = Open(report);
  const QString ext = k.kind == ExportKind::Pdf ? ".pdf" : ".html";
  const QString target = dir_.filePath("wall" + ext);
  const QByteArray old = "the graph print's file";
  {
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(old);
  }
  QStringList dialog;
  form->AskExportFileName = [&](const QString& suggested, const QString&) {
    dialog << suggested;
    return k.otherName.isEmpty() ? QString() : dir_.filePath(k.otherName);
  };
  SetRecordedAnswer(k.answer);
  RecordedMessages().clear();
  if (k.kind == ExportKind::Pdf) form->PDFKnopClick();
  else form->SpeedButton17Click();
  SetRecordedAnswer(mrNo);

  ASSERT_EQ(RecordedMessages().size(), 1u);
  const RecordedMessage& asked = RecordedMessages()[0];
  EXPECT_EQ(asked.text, Txt(9871) + QDir::toNativeSeparators(target).toStdString() + Txt(9872));
  EXPECT_EQ(asked.kind, MsgKind::Confirmation);
  EXPECT_EQ(asked.buttons, unsigned(MbYes | MbNo | MbCancel));
  EXPECT_EQ(dialog, k.answer == mrNo ? QStringList{target} : QStringList{});
  EXPECT_EQ(Bytes(target) != old, k.replaced);
  const QString other = k.writtenTo.isEmpty() ? QString() : dir_.filePath(k.writtenTo);
  if (!other.isEmpty()) EXPECT_TRUE(QFile::exists(other));
  EXPECT_EQ(opened_, k.replaced ? QStringList{target} : other.isEmpty() ? QStringList{} : QStringList{other});
  SetLanguage(false);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportReplaceTest,
    ::testing::Values(ReplaceCase{"PdfYesReplaces", ExportKind::Pdf, false, mrYes, "", true, ""},
                      ReplaceCase{"PdfCancelWritesNothing", ExportKind::Pdf, false, mrCancel, "", false, ""},
                      ReplaceCase{"PdfNoSavesUnderAnotherName", ExportKind::Pdf, false, mrNo, "other.pdf", false,
                                  "other.pdf"},
                      ReplaceCase{"PdfNoThenDialogCancelled", ExportKind::Pdf, true, mrNo, "", false, ""},
                      ReplaceCase{"HtmlYesReplaces", ExportKind::Html, true, mrYes, "", true, ""},
                      ReplaceCase{"HtmlCancelWritesNothing", ExportKind::Html, false, mrCancel, "", false, ""},
                      ReplaceCase{"HtmlNoSavesUnderAnotherName", ExportKind::Html, false, mrNo, "other", false,
                                  "other.html"}),
    [](const auto& info) { return std::string(info.param.name); });

// A name chosen in the file dialog is not asked about a second time (the
// dialog asked); a name the dialog did not see, because the extension is
// added to what was typed, is.
TEST_F(ReportOutputTest, TheFileDialogsOwnQuestionIsNotAskedTwice) {
  TEditForm* form = Open(dir_.filePath("none.tmu"));
  form->RichEdit1->setPlainText("a short text");
  form->Filename.clear();
  const QString pdf = dir_.filePath("out.pdf");
  QFile f(pdf);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("old");
  f.close();
  QString typed = pdf;
  form->AskExportFileName = [&](const QString&, const QString&) { return typed; };
  form->PDFKnopClick();
  EXPECT_TRUE(RecordedMessages().empty());
  EXPECT_TRUE(Bytes(pdf).startsWith("%PDF"));
  EXPECT_EQ(opened_, QStringList{pdf});

  f.open(QIODevice::WriteOnly);
  f.write("old");
  f.close();
  typed = dir_.filePath("out");
  form->PDFKnopClick();  // answered No: nothing written
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9871) + QDir::toNativeSeparators(pdf).toStdString() + Txt(9873));
  EXPECT_EQ(RecordedMessages()[0].buttons, unsigned(MbYes | MbNo));
  EXPECT_EQ(Bytes(pdf), "old");
  SetRecordedAnswer(mrYes);
  form->PDFKnopClick();
  SetRecordedAnswer(mrNo);
  EXPECT_TRUE(Bytes(pdf).startsWith("%PDF"));
  EXPECT_EQ(opened_, (QStringList{pdf, pdf}));
}

// The report of an untitled problem (the echo of an unsaved problem, a 3D
// run whose Save As was declined) lies in a folder of the run that goes when
// the program ends: to the user it has no name. Save, Save As, the Load
// question's Yes and every export ask for a name, proposed in the project's
// folder or the current one, and nothing of the user's goes into that
// folder.
TEST_F(ReportOutputTest, TheUntitledReportIsUntitledToTheUser) {
  ProblemModel& m = FireProblem(true);
  m.ProjectName.clear();
  ReportDateProvider() = [] { return std::string("15-12-2026"); };
  WriteInputReport(false);
  const QString file = QString::fromStdString(ReportFile(m.ProjectName));
  const QString folder = QFileInfo(file).canonicalPath();
  const QByteArray written = Bytes(file);
  const QString current = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir_.path()));

  TEditForm* form = Open(file);
  EXPECT_TRUE(form->Filename.isEmpty());
  EXPECT_EQ(form->windowTitle(), "Editor:  No name");
  EXPECT_TRUE(form->RichEdit1->toPlainText().contains(QString::fromStdString(Txt(138))));
  QStringList proposed;
  form->AskSaveFileName = [&](const QString& name) {
    proposed << "save " + name;
    return QString();
  };
  form->AskExportFileName = [&](const QString& name, const QString&) {
    proposed << "export " + name;
    return QString();
  };
  form->AskCloseQuestion = [](const QString&) { return int(mrYes); };
  form->AskOpenFileName = [] { return QString(); };
  QTextCursor(form->RichEdit1->document()).insertText("typed ");
  EXPECT_FALSE(form->FileSave());
  EXPECT_FALSE(form->FileSaveAs());
  form->FileOpen();            // the question's Yes saves first
  form->PDFKnopClick();
  form->SpeedButton17Click();  // the HTML export saves the report first
  const QString tmu = dir_.filePath("Kalorvisto.TMU");
  EXPECT_EQ(proposed, QStringList({"save " + tmu, "save " + tmu, "save " + tmu,
                                   "export " + dir_.filePath("Kalorvisto.pdf"), "save " + tmu}));
  EXPECT_EQ(form->PrintFileName(), dir_.filePath("Kalorvisto.pdf"));
  // Nothing but the report beside the marker by which the folder is the program's.
  QStringList entries = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  EXPECT_EQ(entries.removeAll(".kalorvisto-run-folder"), 1);
  EXPECT_EQ(entries, QStringList{"untitled.TMU"});
  EXPECT_EQ(Bytes(file), written);
  EXPECT_TRUE(form->IsModified());

  // Named by the user, it is the user's file from then on.
  form->AskSaveFileName = [&](const QString&) { return dir_.filePath("mine.TMU"); };
  ASSERT_TRUE(form->FileSave());
  EXPECT_EQ(form->Filename, dir_.filePath("mine.TMU"));
  EXPECT_TRUE(Bytes(dir_.filePath("mine.TMU")).contains("typed "));
  EXPECT_EQ(Bytes(file), written);

  // With a project that has a name (a text without one), its folder is
  // proposed.
  m.ProjectName = dir_.filePath("project/wall.Kalorvisto").toStdString();
  form->Filename.clear();
  proposed.clear();
  form->AskSaveFileName = [&](const QString& name) {
    proposed << "save " + name;
    return QString();
  };
  form->FileSaveAs();
  EXPECT_EQ(proposed, QStringList{"save " + dir_.filePath("project/Kalorvisto.TMU")});
  EXPECT_EQ(form->PrintFileName(), dir_.filePath("project/Kalorvisto.pdf"));
  QDir::setCurrent(current);
}

// The report of an untitled problem says "Saved at:" the run's folder, which
// goes at the end; saved under a name of the user's, it says that name, in
// the editor and in the file, whatever the language it was written in. A
// save that fails leaves the text as it was.
TEST_F(ReportOutputTest, ASavedUntitledReportSaysWhereTheUserSavedIt) {
  for (const bool dutch : {false, true}) {
    SCOPED_TRACE(dutch ? "Dutch" : "English");
    ProblemModel& m = FireProblem(true);
    SetLanguage(dutch);
    m.ProjectName.clear();
    ReportDateProvider() = [] { return std::string("15-12-2026"); };
    WriteInputReport(false);
    const QString file = QString::fromStdString(ReportFile(m.ProjectName));
    const QByteArray written = Bytes(file);
    const QString shown = QString::fromStdString(ReportSavedAtName(file.toStdString()));
    const QString runFolder = QFileInfo(shown).path();
    const QString savedAt = QString::fromStdString(Txt(83));
    SetLanguage(false);
    TEditForm* form = Open(file);
    ASSERT_TRUE(form->RichEdit1->toPlainText().contains(savedAt + shown));

    const QString mine = dir_.filePath(dutch ? "mijn.TMU" : "mine.TMU");
    form->AskSaveFileName = [&](const QString&) { return dir_.filePath("no/such/folder/x.TMU"); };
    EXPECT_FALSE(form->FileSave());
    EXPECT_TRUE(form->RichEdit1->toPlainText().contains(savedAt + shown));
    EXPECT_FALSE(form->IsModified());
    form->AskSaveFileName = [&](const QString&) { return mine; };
    ASSERT_TRUE(form->FileSaveAs());
    for (const QString& text : {form->RichEdit1->toPlainText(), [&] {
                                  QTextDocument saved;
                                  EXPECT_TRUE(LoadRichTextFile(mine, saved));
                                  return saved.toPlainText();
                                }()}) {
      EXPECT_TRUE(text.contains(savedAt + mine)) << text.left(400).toStdString();
      EXPECT_FALSE(text.contains(runFolder)) << text.left(400).toStdString();
    }
    EXPECT_EQ(Bytes(file), written);
    EXPECT_FALSE(form->IsModified());
    form->RichEdit1->document()->setModified(false);
    CloseEditForm();
    QApplication::processEvents();
  }
  SetLanguage(false);
}

// The example's report lies in the program's own folder of the example: a
// print of it to a file is proposed in the user's folder, where the
// example's Save As starts, never in the program's folder.
TEST_F(ReportOutputTest, TheExamplesPrintToAFileIsProposedInTheUsersFolder) {
  QString examples, report, user;
  ASSERT_NO_FATAL_FAILURE(PlaceTheExamplesReport(examples, report, user));
  TEditForm* form = Open(report);
  EXPECT_EQ(form->PrintFileName(), user + "/Example.pdf");
  // The print dialog and the preview propose what PrintFileName says.
  QString field;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      field = PrintFileField(*d);
      d->reject();
    }
  });
  form->Print();
  EXPECT_EQ(field, QDir::toNativeSeparators(user + "/Example.pdf"));
  // A report of the user's own keeps its own PDF beside it.
  form->Open(dir_.filePath("wall.TMU"));
  EXPECT_EQ(form->PrintFileName(), dir_.filePath("wall.pdf"));
  QFile::remove(report);
}

// What is made of the example's report, in the program's own folder of the
// example, is proposed in the user's folder, as its print to a file is: the
// PDF and the HTML are named in the file dialog, Save As starts there, and
// so does the save under another name before a run writes the report anew.
// Taken as proposed, the file is the user's and the program's folder is as
// it was.
enum class ExampleCommand { PdfExport, HtmlExport, SaveAs, KeptBeforeARun };
struct ExampleProposalCase {
  const char* name;
  ExampleCommand command;
  const char* proposed;  // in the user's folder; "%1" the word a kept copy's name adds
};

class ExampleProposalTest : public ReportOutputTest, public ::testing::WithParamInterface<ExampleProposalCase> {};

TEST_P(ExampleProposalTest, IsInTheUsersFolder) {
  const ExampleProposalCase& c = GetParam();
  QString examples, report, user;
  ASSERT_NO_FATAL_FAILURE(PlaceTheExamplesReport(examples, report, user));
  const QStringList entriesBefore = QDir(examples).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

  TEditForm* form = Open(report);
  QStringList proposed;
  auto takeIt = [&](const QString& name) {
    proposed << name;
    return name;
  };
  form->AskExportFileName = [&](const QString& name, const QString&) { return takeIt(name); };
  form->AskSaveFileName = takeIt;
  form->AskCloseQuestion = [](const QString&) { return int(mrYes); };
  QTextCursor(form->RichEdit1->document()).insertText("my note ");
  switch (c.command) {
    case ExampleCommand::PdfExport: form->PDFKnopClick(); break;
    case ExampleCommand::HtmlExport: form->SpeedButton17Click(); break;
    case ExampleCommand::SaveAs: EXPECT_TRUE(form->FileSaveAs()); break;
    case ExampleCommand::KeptBeforeARun: CloseEditFormBeforeReport(report); break;
  }
  QApplication::processEvents();
  const QString expected = user + "/" + QString(c.proposed).arg(QString::fromStdString(Txt(2003)));
  EXPECT_EQ(proposed.join('\n').toStdString(), expected.toStdString());
  EXPECT_TRUE(QFileInfo(expected).isFile());
  EXPECT_EQ(QDir(examples).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).join(' ').toStdString(),
            entriesBefore.join(' ').toStdString());
  EXPECT_TRUE(RecordedMessages().empty()) << RecordedMessages().front().text;
  if (EditForm) {
    EditForm->RichEdit1->document()->setModified(false);
    CloseEditForm();
  }
  QFile::remove(report);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExampleProposalTest,
    ::testing::Values(ExampleProposalCase{"PdfExport", ExampleCommand::PdfExport, "Example.pdf"},
                      ExampleProposalCase{"HtmlExport", ExampleCommand::HtmlExport, "Example.html"},
                      ExampleProposalCase{"SaveAs", ExampleCommand::SaveAs, "Example.TMU"},
                      ExampleProposalCase{"KeptBeforeARun", ExampleCommand::KeptBeforeARun, "Example%1.TMU"}),
    [](const auto& info) { return std::string(info.param.name); });

// A link another user planted in a shared sticky folder (/tmp) under the
// name an export or a print to a file writes is not followed, also after
// "Replace it?": the file it points to keeps its text, a dangling one
// makes no file where it points, and the message names the file.
struct PlantedLinkCase {
  const char* name;
  const char* planted;  // the name the link takes beside the report
  bool dangling;
};

class PlantedLinkTest : public ReportOutputTest, public ::testing::WithParamInterface<PlantedLinkCase> {};

TEST_P(PlantedLinkTest, IsNotFollowed) {
  const PlantedLinkCase& c = GetParam();
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  const QString shared = dir_.filePath("shared"), elsewhere = dir_.filePath("elsewhere");
  ASSERT_TRUE(QDir().mkpath(shared) && QDir().mkpath(elsewhere));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  const QString report = CalculatedReport();
  ASSERT_TRUE(QFile::copy(report, shared + "/wall.TMU"));
  const QString target = elsewhere + (QString(c.planted) == "wall_files" ? "/folder" : "/precious");
  if (QString(c.planted) == "wall_files") {
    ASSERT_TRUE(QDir().mkpath(target));
  } else if (!c.dangling) {
    QFile victim(target);
    ASSERT_TRUE(victim.open(QIODevice::WriteOnly));
    victim.write("the victim's own text");
    victim.close();
    victim.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  const QString link = shared + "/" + c.planted;
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);

  TEditForm* form = Open(shared + "/wall.TMU");
  form->InsertPictureIntoText(QImage(40, 30, QImage::Format_RGB32));
  SetRecordedAnswer(mrYes);  // "already exists. Replace it?"
  QStringList printErrors;
  SetPrintErrorRecorder([&](const QString& text) { printErrors << text; });
  const QString kind = c.planted;
  if (kind == "wall.pdf" && QString(c.name).startsWith("Print")) {
    form->AskPrint = [&](QPrinter& printer, int) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(link);
      return true;
    };
    form->Print();
  } else if (kind == "wall.pdf") {
    form->PDFKnopClick();
  } else {
    form->SpeedButton17Click();
  }
  SetPrintErrorRecorder(nullptr);

  QStringList said = printErrors;
  for (const auto& r : RecordedMessages()) said << QString::fromStdString(r.text);
  const QString refusal = QString::fromStdString(Txt(9730));
  EXPECT_TRUE(said.filter(refusal).size() == 1 && said.filter(link).size() >= 1) << said.join("\n").toStdString();
  // Refused at once: no question whether to replace "the file" first.
  for (const auto& r : RecordedMessages())
    EXPECT_NE(r.kind, MsgKind::Confirmation) << r.text;
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  if (QString(c.planted) == "wall_files")
    EXPECT_TRUE(QDir(target).isEmpty());
  else if (c.dangling)
    EXPECT_FALSE(QFileInfo::exists(target));
  else
    EXPECT_EQ(Bytes(target), "the victim's own text");
  EXPECT_TRUE(opened_.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Exports, PlantedLinkTest,
                         ::testing::Values(PlantedLinkCase{"PdfExportOverAFile", "wall.pdf", false},
                                           PlantedLinkCase{"PdfExportDangling", "wall.pdf", true},
                                           PlantedLinkCase{"PrintToFileOverAFile", "wall.pdf", false},
                                           PlantedLinkCase{"PrintToFileDangling", "wall.pdf", true},
                                           PlantedLinkCase{"HtmlExportOverAFile", "wall.html", false},
                                           PlantedLinkCase{"HtmlExportDangling", "wall.html", true},
                                           PlantedLinkCase{"HtmlPictureFolder", "wall_files", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The picture folder of the HTML export is there already, made by another
// user in the shared folder or open for others to write in, with a link of
// theirs under the first picture's name to a file of the user's: the
// export refuses the folder as it refuses a planted link, follows nothing
// in it and writes no page.
struct PlantedFolderCase {
  const char* name;
  mode_t mode;
  bool otherOwner;
};
void PrintTo(const PlantedFolderCase& c, std::ostream* os) { *os << c.name; }

class PlantedPictureFolderTest : public ReportOutputTest, public ::testing::WithParamInterface<PlantedFolderCase> {};

TEST_P(PlantedPictureFolderTest, IsRefusedAndNothingInItIsFollowed) {
  const PlantedFolderCase& c = GetParam();
  if (c.otherOwner && ::geteuid() != 0) GTEST_SKIP() << "needs a folder of another user";
  const QString shared = dir_.filePath("shared"), victim = dir_.filePath("precious");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  ASSERT_TRUE(QFile::copy(CalculatedReport(), shared + "/wall.TMU"));
  {
    QFile v(victim);
    ASSERT_TRUE(v.open(QIODevice::WriteOnly));
    v.write("the victim's own text");
    v.close();
    v.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
  }
  const QString folder = shared + "/wall_files", link = folder + "/picture1.png";
  ASSERT_EQ(::mkdir(QFile::encodeName(folder).constData(), 0700), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
  ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(link).constData()), 0);
  if (c.otherOwner) {
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 65534, 65534), 0);
    ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
  }

  TEditForm* form = Open(shared + "/wall.TMU");
  form->InsertPictureIntoText(QImage(40, 30, QImage::Format_RGB32));
  SetRecordedAnswer(mrYes);
  form->SpeedButton17Click();

  EXPECT_EQ(Bytes(victim), "the victim's own text");
  EXPECT_TRUE(QFileInfo(link).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(shared + "/wall.html"));
  EXPECT_TRUE(opened_.isEmpty());
  ASSERT_FALSE(RecordedMessages().empty());
  const std::string said = RecordedMessages().back().text;
  EXPECT_NE(said.find(folder.toStdString()), std::string::npos) << said;
  EXPECT_NE(said.find(Txt(3600)), std::string::npos) << said;
}

INSTANTIATE_TEST_SUITE_P(Html, PlantedPictureFolderTest,
                         ::testing::Values(PlantedFolderCase{"OfAnotherUser", 0755, true},
                                           PlantedFolderCase{"OfAnotherUserOpenToAll", 0777, true},
                                           PlantedFolderCase{"WritableByOthers", 0777, false},
                                           PlantedFolderCase{"WritableByTheGroup", 0775, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Printed to a file through the print dialog itself, from the editor and
// from its preview: a dangling link another user planted under the
// proposed name makes no file where it points and stays as it is; the
// refusal is said and the dialog stays open for another name.
TEST_F(ReportOutputTest, ThePrintDialogOpensNoPlantedLinkUnderTheProposedName) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs a link of another user";
  const QString shared = dir_.filePath("shared"), target = dir_.filePath("elsewhere-made");
  ASSERT_TRUE(QDir().mkpath(shared));
  ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
  ASSERT_TRUE(QFile::copy(CalculatedReport(), shared + "/wall.TMU"));
  const QString link = shared + "/wall.pdf";
  ASSERT_EQ(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()), 0);
  ASSERT_EQ(::lchown(QFile::encodeName(link).constData(), 65534, 65534), 0);
  TEditForm* form = Open(shared + "/wall.TMU");
  ASSERT_EQ(form->PrintFileName(), link);
  QStringList printErrors;
  SetPrintErrorRecorder([&](const QString& text) { printErrors << text; });
  for (const bool fromPreview : {false, true}) {
    SCOPED_TRACE(fromPreview ? "preview" : "editor");
    RecordedMessages().clear();
    bool shown = false, stayedOpen = false;
    QString field;
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
      if (d == nullptr) return;
      shown = true;
      field = PrintFileField(*d);
      d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      stayedOpen = d->isVisible();
      if (stayedOpen) d->reject();
    });
    if (fromPreview) {
      form->Preview();
      TRichPreviewForm* preview = ShownPreview(area_);
      ASSERT_NE(preview, nullptr);
      // Without a printer installed, the preview prints only to a file its
      // printer names.
      if (preview->Printer().printerName().isEmpty()) preview->Printer().setOutputFileName(link);
      preview->PrintFromPreview();
      preview->close();
    } else {
      form->Print();
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(field, link);
    EXPECT_TRUE(stayedOpen);
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text,
              CannotCreateFileMessage(link, QString::fromStdString(Txt(9730))).toStdString());
  }
  SetPrintErrorRecorder(nullptr);
  EXPECT_TRUE(printErrors.isEmpty()) << printErrors.join("\n").toStdString();
  EXPECT_TRUE(opened_.isEmpty());
}

// The text of a PDF's pages without their header and footer lines, every
// blank left out, in the order of the pages.
QString PdfBodyText(const QString& pdf, const QString& header) {
  QString body;
  // The PDF export's page counter "n/N", the print's "Page n" in either
  // language.
  static const QRegularExpression counter(R"(^\s*(\d+/\d+|(Page|Pagina) \d+)\s*$)");
  const int pages = PdfPageCount(pdf);
  for (int p = 1; p <= pages; ++p)
    for (const QString& line : PdfPageText(pdf, p).split('\n')) {
      if (line.trimmed() == header.trimmed() || counter.match(line).hasMatch()) continue;
      body += QString(line).remove(QRegularExpression(R"(\s)"));
    }
  return body;
}

// A long report (fifty pages and more: forty output times with their
// stresses and the time histories of 1200 steps) printed to a PDF file, on
// Letter paper at the printer's resolution and through the PDF export on
// A4, in either language: every row of the report is on one page only,
// none cut at a page foot and repeated at the top of the next one (a time
// history's two numbers came out twice), and none is lost.
struct LongReportCase {
  const char* name;
  bool dutch;
  bool print;  // to a file, else the PDF export
  QPageSize::PageSizeId paper;
};
void PrintTo(const LongReportCase& c, std::ostream* os) { *os << c.name; }

class LongReportTest : public ReportOutputTest, public ::testing::WithParamInterface<LongReportCase> {};

TEST_P(LongReportTest, ItsPdfHoldsEveryRowOnce) {
  if (!HavePoppler()) GTEST_SKIP() << "poppler-utils not installed";
  const LongReportCase& c = GetParam();
  ProblemModel& m = FireProblem(true);
  m.LayerThickness[1] = 0.25;
  m.OutputTimeCount = 40;
  for (int i = 1; i <= 40; ++i) m.OutputTimes[i] = 3.0 * i;
  SetLanguage(c.dutch);
  CalculateTemperatures1D(Scheme1D::Implicit, NullProgress());
  m.ProjectName = dir_.filePath("long.Kalorvisto").toStdString();
  ReportDateProvider() = [] { return std::string("15-12-2026"); };
  StartResultsReport();
  for (int i = 1; i <= m.OutputTimeCount; ++i) WriteResultsForOutputTime(i);
  WriteTimeHistoryTables();
  WriteEndOfCalculation();
  TEditForm* form = Open(QString::fromStdString(ReportFile(m.ProjectName)));
  QString pdf = dir_.filePath("printed.pdf");
  if (c.print) {
    form->AskPrint = [&](QPrinter& printer, int) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      printer.setPageSize(QPageSize(c.paper));
      return true;
    };
    form->Print();
  } else {
    form->PDFKnopClick();
    ASSERT_EQ(opened_.size(), 1);
    pdf = opened_[0];
  }
  SetLanguage(false);
  EXPECT_GT(PdfPageCount(pdf), 50);
  const QString body = PdfBodyText(pdf, form->RichPrinter1.Title);
  const QString text = form->RichEdit1->toPlainText().remove(QRegularExpression(R"(\s)"));
  if (body != text) {
    int at = 0;
    while (at < body.size() && at < text.size() && body[at] == text[at]) ++at;
    ADD_FAILURE() << "the PDF differs from the text after " << at << " characters: PDF \""
                  << body.mid(std::max(0, at - 60), 160).toStdString() << "\", text \""
                  << text.mid(std::max(0, at - 60), 160).toStdString() << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Papers, LongReportTest,
                         ::testing::Values(LongReportCase{"PrintedOnLetterInDutch", true, true, QPageSize::Letter},
                                           LongReportCase{"PrintedOnLetterInEnglish", false, true, QPageSize::Letter},
                                           LongReportCase{"PrintedOnA4", false, true, QPageSize::A4},
                                           LongReportCase{"ExportedInDutch", true, false, QPageSize::A4}),
                         [](const auto& info) { return std::string(info.param.name); });

// A print to a file goes through the safe writer: the file is whole, with
// the permissions it had, and a file that cannot be written is said so
// before anything is printed.
TEST_F(ReportOutputTest, APrintToAFileIsWrittenByTheSafeWriter) {
  TEditForm* form = Open(CalculatedReport());
  const QString pdf = dir_.filePath("printed.pdf");
  {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    old.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
  }
  QString chosen = pdf;
  form->AskPrint = [&](QPrinter& printer, int) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(chosen);
    return true;
  };
  QStringList printErrors;
  SetPrintErrorRecorder([&](const QString& text) { printErrors << text; });
  form->Print();
  EXPECT_TRUE(printErrors.isEmpty()) << printErrors.join("\n").toStdString();
  EXPECT_TRUE(Bytes(pdf).startsWith("%PDF"));
  EXPECT_EQ(QFile::permissions(pdf), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadUser |
                                         QFile::WriteUser);
  chosen = dir_.filePath("no/such/folder/x.pdf");
  form->Print();
  SetPrintErrorRecorder(nullptr);
  ASSERT_EQ(printErrors.size(), 1);
  EXPECT_TRUE(printErrors[0].startsWith("Cannot create file \"" + chosen + "\". ")) << printErrors[0].toStdString();
  EXPECT_FALSE(QFileInfo::exists(chosen));
  // Nothing of the print is left in the temporary folder.
  EXPECT_TRUE(QDir(QDir::tempPath())
                  .entryList({QString("kalorvisto-%1-print-*").arg(::getpid())}, QDir::AllEntries)
                  .isEmpty());
}

// A print to a file while the folder for temporary files is full (every
// write of the program refused as a full disk refuses it, in a program of
// its own): the message says that the folder is full and which file is not
// written, and the file keeps its old text. From the editor's print and
// from the preview's.
struct FullFolderCase {
  const char* name;
  bool fromPreview;
};
void PrintTo(const FullFolderCase& c, std::ostream* os) { *os << c.name; }

class PrintToAFullFolderTest : public ReportOutputTest, public ::testing::WithParamInterface<FullFolderCase> {};

TEST_P(PrintToAFullFolderTest, SaysTheFolderIsFullAndWhichFileIsNotWritten) {
  const QByteArray target = qgetenv("KALORVISTO_FULL_FOLDER_PRINT");
  if (!target.isEmpty()) {
    // The run with the full folder. Nothing can be written from the moment
    // the writes fail, so the findings are its exit code.
    const QString pdf = QString::fromLocal8Bit(target);
    TEditForm* form = Open(CalculatedReport());
    QStringList printErrors;
    SetPrintErrorRecorder([&](const QString& text) { printErrors << text; });
    SetRecordedAnswer(mrYes);  // "already exists. Replace it?"
    form->AskPrint = [&](QPrinter& printer, int) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf);
      return true;
    };
    TRichPreviewForm* preview = nullptr;
    if (GetParam().fromPreview) {
      form->Preview();
      preview = ShownPreview(area_);
      if (preview == nullptr) ::_exit(3);
      preview->Printer().setOutputFileName(pdf);
      QTimer::singleShot(0, [] {
        if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()))
          d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
      });
      // A box of the print dialog's own would wait for an answer: it ends
      // the run instead.
      auto* watch = new QTimer(preview);
      QObject::connect(watch, &QTimer::timeout, [] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) ::_exit(5);
      });
      watch->start(20);
    }
    if (!testing::FailCallsFromNow({SYS_write, SYS_pwrite64, SYS_writev}, ENOSPC)) ::_exit(77);
    if (preview) preview->PrintFromPreview();
    else form->Print();
    const QString full = QString::fromStdString(Txt(3601)).arg(QString::fromStdString(TemporaryFolder()));
    if (printErrors != QStringList{CannotCreateFileMessage(pdf, full)}) ::_exit(printErrors.isEmpty() ? 4 : 1);
    if (Bytes(pdf) != "the old print") ::_exit(2);
    ::_exit(0);
  }
  const QString pdf = dir_.filePath("printed.pdf");
  {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the old print");
  }
  // Its temporary files, the full folder among them, lie in this test's own.
  const QString tmp = dir_.filePath("tmp");
  ASSERT_TRUE(QDir().mkpath(tmp));
  const int code = ExitCodeAsProgram({{"KALORVISTO_FULL_FOLDER_PRINT", pdf}, {"TMPDIR", tmp}});
  if (code == 77) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(code, 0) << "1: another message, 2: the file changed, 3: no preview, 4: nothing said, 5: the print "
                          "dialog asked itself";
  EXPECT_EQ(Bytes(pdf), "the old print");
}

INSTANTIATE_TEST_SUITE_P(Prints, PrintToAFullFolderTest,
                         ::testing::Values(FullFolderCase{"FromTheEditor", false},
                                           FullFolderCase{"FromThePreview", true}),
                         [](const auto& info) { return std::string(info.param.name); });

class HandOverTest : public ReportOutputTest {
 protected:
  void SetUp() override {
    ReportOutputTest::SetUp();
    oldPath_ = qgetenv("PATH");
    bin_ = dir_.filePath("bin");
    QDir().mkpath(bin_);
    qputenv("PATH", bin_.toLocal8Bit());
  }
  void TearDown() override {
    qputenv("PATH", oldPath_);
    ReportOutputTest::TearDown();
  }
  // A fake program that writes each argument it gets on a line of `log`.
  void FakeProgram(const QString& name, const QString& log) {
    const QString path = QDir(bin_).filePath(name);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n/bin/mv '%1.part' '%1'\n")
                .arg(log)
                .toUtf8());
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  }
  static QStringList WaitForLines(const QString& log) {
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(log) && t.elapsed() < 20000) QThread::msleep(20);
    return QString::fromUtf8(Bytes(log)).split('\n', Qt::SkipEmptyParts);
  }
  QByteArray oldPath_;
  QString bin_;
};

TEST_F(HandOverTest, WriterGetsTheCopyInAPrivateFolder) {
  const QString report = CalculatedReport();
  const QString log = dir_.filePath("args.txt");
  FakeProgram("libreoffice", log);
  TEditForm* form = Open(report);
  form->OpenOfficeWriterClick();
  const QStringList args = WaitForLines(log);
  ASSERT_EQ(args.size(), 2);
  EXPECT_EQ(args[0], "--writer");
  // Handed over through the folder this run holds; the folder itself:
  const QFileInfo copy(QFileInfo(args[1]).canonicalFilePath());
  EXPECT_EQ(copy.fileName(), "wall.rtf");
  // A folder of the run's own in the temporary folder, by its own name (the
  // word processor cannot reach it otherwise).
  EXPECT_TRUE(copy.absolutePath().startsWith(QDir::tempPath() + "/kalorvisto-" + QString::number(::getpid()) +
                                             "-handover-"))
      << copy.absolutePath().toStdString();
  EXPECT_NE(copy.absolutePath(), QDir::currentPath());
  EXPECT_FALSE(QFile::exists(QDir::current().filePath("wall.rtf")));
  EXPECT_TRUE(Bytes(args[1]).startsWith("{\\rtf"));
  EXPECT_TRUE(QFileInfo(copy.absolutePath()).permissions() & QFile::ReadOwner);
  EXPECT_FALSE(QFileInfo(copy.absolutePath()).permissions() & QFile::ReadOther);
  EXPECT_TRUE(opened_.isEmpty());
  EXPECT_TRUE(RecordedMessages().empty());

  // soffice is preferred when both are there; the Word button hands over alike.
  const QString log2 = dir_.filePath("args2.txt");
  FakeProgram("soffice", log2);
  form->WordEditorClick();
  EXPECT_EQ(WaitForLines(log2).value(0), "--writer");
}

// The copy is handed over through the folder this run holds: a folder put
// in its place under its name (where the temporary folder lets others
// rename its entries) leads the word processor to no copy but this run's.
TEST_F(HandOverTest, TheCopyIsReachedThroughTheFolderHeldWhenItsNameIsTaken) {
  FakeProgram("libreoffice", dir_.filePath("unused.txt"));
  TEditForm* form = Open(CalculatedReport());
  QStringList args;
  form->StartProgram = [&](const QString&, const QStringList& given) {
    args = given;
    return true;
  };
  form->OpenOfficeWriterClick();
  ASSERT_EQ(args.size(), 2);
  const QString handed = args[1];
  const QString folder = QFileInfo(QFileInfo(handed).canonicalFilePath()).path();
  ASSERT_TRUE(folder.startsWith(QDir::tempPath() + "/kalorvisto-" + QString::number(::getpid()) + "-handover-"))
      << folder.toStdString();
  const QByteArray ours = Bytes(handed);
  ASSERT_TRUE(ours.startsWith("{\\rtf"));
  // Another user renames the folder away and puts one of theirs there.
  const QString moved = folder + "-moved";
  ASSERT_TRUE(QDir().rename(folder, moved));
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    QFile theirs(folder + "/wall.rtf");
    ASSERT_TRUE(theirs.open(QIODevice::WriteOnly));
    theirs.write("{\\rtf1 someone else's document}");
  }
  EXPECT_EQ(Bytes(handed), ours);
  EXPECT_EQ(Bytes(handed), Bytes(moved + "/wall.rtf"));
  QDir(folder).removeRecursively();
  ASSERT_TRUE(QDir().rename(moved, folder));
}

TEST_F(HandOverTest, WithoutWriterTheDesktopProgramOrTheMessageThatSaysWhereTheCopyIs) {
  TEditForm* form = Open(dir_.filePath("none.tmu"));
  form->RichEdit1->setPlainText("text");
  form->Filename.clear();
  form->OpenOfficeWriterClick();
  ASSERT_EQ(opened_.size(), 1);
  EXPECT_EQ(QFileInfo(opened_[0]).fileName(), "Kalorvisto.rtf");
  EXPECT_TRUE(RecordedMessages().empty());
  form->OpenWithDefaultProgram = [](const QString&) { return false; };
  // The message names the copy by its folder's own name.
  const std::string copy = QDir::toNativeSeparators(QFileInfo(opened_[0]).canonicalFilePath()).toStdString();
  for (const bool dutch : {false, true}) {
    SetLanguage(dutch);
    RecordedMessages().clear();
    form->OpenOfficeWriterClick();
    form->WordEditorClick();
    ASSERT_EQ(RecordedMessages().size(), 2u);
    EXPECT_EQ(RecordedMessages()[0].text, Txt(1023) + "\n" + Txt(9870) + "\n" + copy);
    EXPECT_EQ(RecordedMessages()[1].text, Txt(1018) + "\n" + Txt(9870) + "\n" + copy);
    EXPECT_EQ(RecordedMessages()[1].kind, MsgKind::Warning);
  }
  SetLanguage(false);
  // The copy is there, whole, where the message says.
  EXPECT_TRUE(Bytes(opened_[0]).startsWith("{\\rtf"));
}

// Without a temporary folder (TMPDIR missing, or a file) no copy can be
// handed over: the message names the folder and what is wrong with it. The
// run is this test started again as a program of its own, in which no
// hand-over folder was made yet.
TEST_F(HandOverTest, WithoutATemporaryFolderTheMessageSaysWhy) {
  const QByteArray where = qgetenv("KALORVISTO_HANDOVER_MESSAGE_TO");
  if (!where.isEmpty()) {
    TEditForm* form = Open(dir_.filePath("wall.tmu"));
    form->RichEdit1->setPlainText("text");
    qputenv("TMPDIR", qgetenv("KALORVISTO_HANDOVER_TMPDIR"));
    form->OpenOfficeWriterClick();
    QFile out(QString::fromLocal8Bit(where));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const auto& r : RecordedMessages()) out.write(QByteArray::fromStdString(r.text));
    EXPECT_TRUE(opened_.isEmpty());
    return;
  }
  const QString bad = dir_.filePath("tmp"), message = dir_.filePath("message.txt");
  for (bool aFile : {false, true}) {
    if (aFile) {
      QFile f(bad);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(RunAsProgram({{"KALORVISTO_HANDOVER_TMPDIR", bad}, {"KALORVISTO_HANDOVER_MESSAGE_TO", message}}));
    EXPECT_EQ(QString::fromUtf8(Bytes(message)).toStdString(),
              Txt(2111) + bad.toStdString() + Txt(aFile ? 2113 : 2112) + Txt(2117));
  }
}

// A copy that cannot be written (the folder full) says that the folder is
// not to be written, naming it, with the reason; no program is started. The
// run is this test started again as a program of its own, in which every
// write fails once its hand-over folder is made.
TEST_F(HandOverTest, ACopyThatCannotBeWrittenNamesItsFolder) {
  if (qEnvironmentVariableIsSet("KALORVISTO_HANDOVER_WRITE_FAILS")) {
    TEditForm* form = Open(dir_.filePath("wall.tmu"));
    form->RichEdit1->setPlainText("text");
    form->OpenOfficeWriterClick();  // makes the folder
    if (opened_.size() != 1) ::_exit(3);
    const QString folder = QDir::toNativeSeparators(QFileInfo(opened_[0]).canonicalPath());
    RecordedMessages().clear();
    if (!testing::FailCallsFromNow({SYS_write, SYS_pwrite64, SYS_writev}, ENOSPC)) ::_exit(77);
    form->WordEditorClick();
    if (opened_.size() != 1) ::_exit(4);
    if (RecordedMessages().size() != 1) ::_exit(5);
    const std::string& text = RecordedMessages()[0].text;
    if (text.rfind(Txt(1020) + " (" + folder.toStdString() + ")\n", 0) != 0) ::_exit(1);
    ::_exit(0);
  }
  const QString tmp = dir_.filePath("tmp");
  ASSERT_TRUE(QDir().mkpath(tmp));
  const int code = ExitCodeAsProgram({{"KALORVISTO_HANDOVER_WRITE_FAILS", "1"}, {"TMPDIR", tmp}});
  if (code == 77) GTEST_SKIP() << "no system-call filter here";
  EXPECT_EQ(code, 0) << "1: another message, 3: no first copy, 4: a program started, 5: not one message";
}

// The hand-over folder is one for the whole run: every copy goes into it and
// stays there while the program runs, and the folder goes with its copies
// when the program ends. The run is this test itself started again as a
// program of its own, with a temporary folder of its own.
TEST_F(HandOverTest, TheCopiesStayUntilTheProgramEndsAndTheirFolderGoesThen) {
  const QByteArray where = qgetenv("KALORVISTO_HANDOVER_WHERE");
  if (!where.isEmpty()) {
    // The run that hands over: two reports, then the end of the program.
    TEditForm* form = Open(dir_.filePath("first.tmu"));
    form->RichEdit1->setPlainText("first");
    form->OpenOfficeWriterClick();
    form->Open(dir_.filePath("second.tmu"));
    form->RichEdit1->setPlainText("second");
    form->WordEditorClick();
    ASSERT_EQ(opened_.size(), 2);
    const QString folder = QFileInfo(opened_[0]).absolutePath();
    QFile out(QString::fromLocal8Bit(where));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    for (const QString& copy : opened_) {
      EXPECT_EQ(QFileInfo(copy).absolutePath(), folder);
      EXPECT_TRUE(Bytes(copy).startsWith("{\\rtf")) << copy.toStdString();
      // The folder by its own name, which outlives this run's /proc.
      out.write((QFileInfo(copy).canonicalFilePath() + "\n").toLocal8Bit());
    }
    return;
  }
  QTemporaryDir run;
  ASSERT_TRUE(run.isValid());
  const QString tmp = run.filePath("tmp"), list = run.filePath("copies.txt");
  ASSERT_TRUE(QDir().mkpath(tmp));
  ASSERT_TRUE(RunAsProgram({{"TMPDIR", tmp}, {"KALORVISTO_HANDOVER_WHERE", list}}));
  const QStringList copies = QString::fromLocal8Bit(Bytes(list)).split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(copies.size(), 2);
  EXPECT_EQ(QFileInfo(copies[0]).fileName(), "first.rtf");
  EXPECT_EQ(QFileInfo(copies[1]).fileName(), "second.rtf");
  const QString folder = QFileInfo(copies[0]).absolutePath();
  EXPECT_TRUE(folder.startsWith(tmp + "/")) << folder.toStdString();
  EXPECT_FALSE(QFileInfo::exists(folder));
  EXPECT_TRUE(QDir(tmp).entryList({"kalorvisto-*"}, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

}  // namespace
}  // namespace kalorvisto
