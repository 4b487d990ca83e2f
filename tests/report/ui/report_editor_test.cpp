// The report editor: the reports open with their positions and formats, edits
// save and read back, the close question keeps unsaved edits, search and
// replace, the format commands, paste, the settings it keeps and printing.
#include <gtest/gtest.h>
#include "case_name.h"
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMenu>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDialog>
#include <QTimer>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolTip>
#include <QRegularExpression>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPrintDialog>
#include <QTimer>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTest>
#include <QToolButton>

#include "platform/message_box.h"
#include "platform/rtf_reader.h"
#include "platform/rtf_test_support.h"
#include "platform/settings.h"
#include "platform/ui/print_file_field.h"
#include "platform/ui/rtf_text_document.h"
#include "report/print_settings.h"
#include "report/ui/report_editor.h"
#include "report/ui/preview_form.h"
#include "report/ui/print_test_support.h"
#include "report/ui/report_editor_dialogs.h"
#include "shell/atomic_file.h"
#include "shell/model.h"
#include "shell/text_table.h"
#include "child_process.h"

namespace kalorvisto {
namespace {

using rtf_test::kGoldenReports;

QString Golden(const char* name) { return QString::fromStdString(rtf_test::GoldenPath(name)); }
std::string FileBytes(const QString& path) { return rtf_test::ReadBytes(path.toStdString()); }

class ReportEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetLanguage(false);
    ResetInMemorySettings();
    ResetPrintState();
    RecordedMessages().clear();
    SetRecordedAnswer(mrNo);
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
    QApplication::processEvents();
  }
  // A copy of a golden report in the test's own folder, opened in the editor.
  TEditForm* OpenCopy(const char* name) {
    const QString copy = dir_.filePath(name);
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(Golden(name), copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    return OpenEditForm(area_, copy);
  }
  TEditForm* OpenText(const QString& text) {
    TEditForm* form = OpenEditForm(area_, dir_.filePath("none.tmu"));
    form->RichEdit1->setPlainText(text);
    form->ToEndDocument = form->RichEdit1->document()->characterCount() - 1;
    form->RichEdit1->document()->setModified(false);
    return form;
  }
  QString Selected(TEditForm* f) { return f->RichEdit1->textCursor().selectedText(); }
  int SelStart(TEditForm* f) { return f->RichEdit1->textCursor().selectionStart(); }

  QTemporaryDir dir_;
  QMdiArea* area_ = nullptr;
};

TEST_F(ReportEditorTest, GoldenReportsOpenWithTheirPositionsAndFormats) {
  for (const char* name : kGoldenReports) {
    SCOPED_TRACE(name);
    const rtf::Document model = rtf::ReadRtf(FileBytes(Golden(name)));
    TEditForm* form = OpenCopy(name);
    ASSERT_EQ(form, EditForm);
    QTextDocument* doc = form->RichEdit1->document();
    EXPECT_EQ(std::size_t(doc->blockCount()), model.paragraphs.size());
    EXPECT_EQ(std::size_t(form->ToEndDocument), rtf_test::TextLength(model));
    const auto starts = rtf_test::ParagraphStarts(model);
    std::size_t i = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++i) {
      ASSERT_EQ(std::size_t(b.position()), starts[i]);
      // Open puts every first line 10 points in.
      EXPECT_NEAR(b.blockFormat().leftMargin() + b.blockFormat().textIndent(), 10 * 4.0 / 3.0, 1e-9);
    }
    EXPECT_EQ(form->windowTitle(), QString("Editor:  ") + name);
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->RichEdit1->textCursor().position(), 0);
    EXPECT_FALSE(form->RichEdit1->textCursor().hasSelection());
    const QTextCharFormat banner = doc->findBlockByNumber(1).begin().fragment().charFormat();
    EXPECT_EQ(banner.fontFamilies().toStringList().value(0), "Times New Roman");
    EXPECT_EQ(banner.foreground().color(), QColor(255, 0, 0));
    CloseEditForm();
    QApplication::processEvents();
    EXPECT_EQ(EditForm, nullptr);
  }
}

TEST_F(ReportEditorTest, EditSaveAndReadBack) {
  for (const char* name : kGoldenReports) {
    SCOPED_TRACE(name);
    TEditForm* form = OpenCopy(name);
    QTextCursor c(form->RichEdit1->document()->findBlockByNumber(5));
    c.insertText("Edited: ");
    form->RichEdit1->setTextCursor(c);
    form->BewerkingGeheleTekst = false;
    QTextCharFormat red;
    red.setForeground(QColor(255, 0, 0));
    c.select(QTextCursor::WordUnderCursor);
    form->RichEdit1->setTextCursor(c);
    form->MergeCurrText(red);
    EXPECT_TRUE(form->IsModified());
    const rtf::Document edited = ExportTextDocument(*form->RichEdit1->document());
    ASSERT_TRUE(form->FileSave());
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(form->windowTitle(), QString("Editor:  ") + name);
    // Read back as a new editor would: the same paragraphs, positions and formats.
    QTextDocument back;
    ASSERT_TRUE(LoadRichTextFile(form->Filename, back));
    EXPECT_EQ(ExportTextDocument(back), edited);
    CloseEditForm();
    QApplication::processEvents();
  }
}

struct CloseCase {
  const char* what;
  bool modified;
  bool named;          // the document has a file name
  int answer;          // to the close question
  QString saveAsName;  // what Save As returns ("" cancelled; "bad" an unwritable path)
  bool closes;
  bool saved;
};

class ReportEditorCloseTest : public ReportEditorTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(ReportEditorCloseTest, CloseQuestion) {
  const CloseCase& k = GetParam();
  TEditForm* form = OpenCopy("wall_en_fixed.tmu");
  QPointer<TEditForm> alive = form;
  if (!k.named) form->Filename.clear();
  QStringList asked;
  form->AskCloseQuestion = [&](const QString& q) {
    asked << q;
    return k.answer;
  };
  int saveAsShown = 0;
  const QString target = dir_.filePath("saved.rtf");
  form->AskSaveFileName = [&](const QString&) {
    ++saveAsShown;
    if (k.saveAsName == "bad") return dir_.filePath("no/such/folder/x.rtf");
    return k.saveAsName.isEmpty() ? QString() : target;
  };
  if (k.modified) QTextCursor(form->RichEdit1->document()).insertText("typed ");
  CloseEditForm();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(alive.isNull(), k.closes) << k.what;
  EXPECT_EQ(asked.size(), k.modified ? 1 : 0) << k.what;
  // The question names the file, not the caption.
  if (k.modified)
    EXPECT_EQ(asked.value(0), k.named ? " \"wall_en_fixed.tmu\" to save ?" : " \"No name\" to save ?") << k.what;
  EXPECT_EQ(saveAsShown, k.answer == mrYes && !k.named ? 1 : 0) << k.what;
  if (!k.closes) {
    ASSERT_FALSE(alive.isNull());
    EXPECT_TRUE(alive->IsModified()) << k.what;  // the edits are still there, unsaved
    EXPECT_EQ(EditForm, alive.data());
  } else {
    EXPECT_EQ(EditForm, nullptr);
  }
  if (k.saved) {
    const QString savedAt = k.named ? dir_.filePath("wall_en_fixed.tmu") : target;
    EXPECT_NE(FileBytes(savedAt).find("typed "), std::string::npos) << k.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportEditorCloseTest,
    ::testing::Values(CloseCase{"unmodified closes", false, true, mrCancel, "", true, false},
                      CloseCase{"No closes without saving", true, true, mrNo, "", true, false},
                      CloseCase{"Cancel stays", true, true, mrCancel, "", false, false},
                      CloseCase{"Yes saves under its name", true, true, mrYes, "", true, true},
                      CloseCase{"Yes, untitled, Save As", true, false, mrYes, "x", true, true},
                      CloseCase{"Yes, untitled, Save As cancelled stays", true, false, mrYes, "", false, false},
                      CloseCase{"Yes, failing save stays", true, false, mrYes, "bad", false, false}),
    [](const auto& info) { return CaseName(info.param.what); });

// Load text file over a changed text asks the close question first: what
// the answer leaves is the old text (saved or kept) or the new file, never
// a lost edit.
struct LoadOverCase {
  const char* what;
  bool modified;
  bool named;          // the changed text has a file name
  int answer;          // to the question
  QString saveAsName;  // what Save As returns ("" cancelled; "bad" an unwritable path)
  bool loads;          // the chosen file replaces the text
  bool saved;          // the edits are on disk
};

class ReportEditorLoadOverTest : public ReportEditorTest, public ::testing::WithParamInterface<LoadOverCase> {};

TEST_P(ReportEditorLoadOverTest, LoadAsksBeforeAChangedTextGoes) {
  const LoadOverCase& k = GetParam();
  TEditForm* form = OpenCopy("wall_en_fixed.tmu");
  const QString own = dir_.filePath("wall_en_fixed.tmu");
  const std::string before = FileBytes(own);
  if (!k.named) form->Filename.clear();
  const QString other = dir_.filePath("other.txt");
  {
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("the other file\n");
  }
  QStringList asked;
  form->AskCloseQuestion = [&](const QString& q) {
    asked << q;
    return k.answer;
  };
  const QString target = dir_.filePath("saved.rtf");
  form->AskSaveFileName = [&](const QString&) {
    if (k.saveAsName == "bad") return dir_.filePath("no/such/folder/x.rtf");
    return k.saveAsName.isEmpty() ? QString() : target;
  };
  int openAsked = 0;
  form->AskOpenFileName = [&] {
    ++openAsked;
    return other;
  };
  if (k.modified) QTextCursor(form->RichEdit1->document()).insertText("typed ");
  form->FileOpen();

  EXPECT_EQ(asked.size(), k.modified ? 1 : 0) << k.what;
  if (k.modified)
    EXPECT_EQ(asked.value(0), k.named ? " \"wall_en_fixed.tmu\" to save ?" : " \"No name\" to save ?") << k.what;
  // The file dialog comes only once the text may go.
  EXPECT_EQ(openAsked, k.loads ? 1 : 0) << k.what;
  EXPECT_EQ(EditForm, form);
  if (k.loads) {
    EXPECT_EQ(form->RichEdit1->toPlainText().trimmed(), "the other file") << k.what;
    EXPECT_EQ(form->Filename, other);
    EXPECT_FALSE(form->IsModified());
  } else {
    EXPECT_TRUE(form->RichEdit1->toPlainText().startsWith("typed ")) << k.what;
    EXPECT_TRUE(form->IsModified()) << k.what;
  }
  const QString savedAt = k.named ? own : target;
  if (k.saved) EXPECT_NE(FileBytes(savedAt).find("typed "), std::string::npos) << k.what;
  else if (k.named) EXPECT_EQ(FileBytes(own), before) << k.what;
  else EXPECT_FALSE(QFile::exists(target)) << k.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportEditorLoadOverTest,
    ::testing::Values(LoadOverCase{"unchanged text loads at once", false, true, mrCancel, "", true, false},
                      LoadOverCase{"Yes saves under its name then loads", true, true, mrYes, "", true, true},
                      LoadOverCase{"Yes untitled saves as then loads", true, false, mrYes, "x", true, true},
                      LoadOverCase{"Yes untitled save as cancelled keeps", true, false, mrYes, "", false, false},
                      LoadOverCase{"Yes failing save keeps", true, false, mrYes, "bad", false, false},
                      LoadOverCase{"No loads and leaves the file as it was", true, true, mrNo, "", true, false},
                      LoadOverCase{"Cancel keeps text and file", true, true, mrCancel, "", false, false}),
    [](const auto& info) { return CaseName(info.param.what); });

// The close question names the file, whatever the caption says ("Editor:"
// before the name, or nothing), and "No name" for a text without one; the
// caption keeps its "Editor:" through Save and Save As.
struct CaptionCase {
  const char* name;
  bool dutch;
  bool saveAs;  // Save As to "renamed.tmu", else Save under its own name
};

class ReportEditorCaptionTest : public ReportEditorTest, public ::testing::WithParamInterface<CaptionCase> {};

TEST_P(ReportEditorCaptionTest, CloseQuestionNamesTheFileAndSavesKeepTheCaption) {
  const CaptionCase& k = GetParam();
  SetLanguage(k.dutch);
  const QString toSave = k.dutch ? " nog bewaren ?" : " to save ?";
  const QString file = dir_.filePath("exfig2.TMU");
  ASSERT_TRUE(QFile::copy(Golden("wall_en_fixed.tmu"), file));
  QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
  TEditForm* form = OpenEditForm(area_, file);
  EXPECT_EQ(form->windowTitle(), "Editor:  exfig2.TMU");
  form->AskSaveFileName = [&](const QString&) { return dir_.filePath("renamed.tmu"); };
  QStringList asked;
  form->AskCloseQuestion = [&](const QString& q) {
    asked << q;
    return int(mrCancel);
  };
  QTextCursor(form->RichEdit1->document()).insertText("x");
  CloseEditForm();
  ASSERT_EQ(EditForm, form);
  for (const QString caption : {" ", ""}) {
    form->setWindowTitle(caption);
    CloseEditForm();
  }
  EXPECT_EQ(asked, QStringList(3, " \"exfig2.TMU\"" + toSave));

  ASSERT_TRUE(k.saveAs ? form->FileSaveAs() : form->FileSave());
  const QString saved = k.saveAs ? "renamed.tmu" : "exfig2.TMU";
  EXPECT_EQ(form->windowTitle(), "Editor:  " + saved);
  QTextCursor(form->RichEdit1->document()).insertText("y");
  asked.clear();
  CloseEditForm();
  EXPECT_EQ(asked, QStringList{" \"" + saved + "\"" + toSave});

  form->Filename.clear();
  asked.clear();
  CloseEditForm();
  EXPECT_EQ(asked, QStringList{QString(" \"%1\"").arg(k.dutch ? "Naamloos" : "No name") + toSave});
  SetLanguage(false);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReportEditorCaptionTest,
                         ::testing::Values(CaptionCase{"SaveEnglish", false, false},
                                           CaptionCase{"SaveAsEnglish", false, true},
                                           CaptionCase{"SaveDutch", true, false},
                                           CaptionCase{"SaveAsDutch", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportEditorTest, OneEditorAtATimeAndKeptEditsAreNotReplaced) {
  TEditForm* first = OpenCopy("wall_en_fixed.tmu");
  TEditForm* second = OpenCopy("stress_en_fixed.tmu");  // the unmodified first one closes
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_NE(first, second);
  EXPECT_EQ(EditForm, second);
  EXPECT_EQ(area_->subWindowList().size(), 1);
  QTextCursor(second->RichEdit1->document()).insertText("kept ");
  second->AskCloseQuestion = [](const QString&) { return int(mrCancel); };
  EXPECT_EQ(OpenEditForm(area_, Golden("wall_en_fixed.tmu")), second);
  EXPECT_EQ(area_->subWindowList().size(), 1);
  EXPECT_TRUE(second->RichEdit1->toPlainText().startsWith("kept "));
}

TEST_F(ReportEditorTest, SaveFailureKeepsTheTextModifiedAndSaysSo) {
  TEditForm* form = OpenText("text");
  QTextCursor(form->RichEdit1->document()).insertText("x");
  form->Filename = dir_.filePath("no/such/folder/r.tmu");
  EXPECT_FALSE(form->FileSave());
  EXPECT_TRUE(form->IsModified());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Error);
  EXPECT_NE(RecordedMessages()[0].text.find("r.tmu"), std::string::npos);
}

TEST_F(ReportEditorTest, OpenOfAMissingFileTakesNameAndCaption) {
  TEditForm* form = OpenText("kept text");
  form->Open(dir_.filePath("missing.tmu"));
  EXPECT_EQ(form->RichEdit1->toPlainText(), "kept text");
  EXPECT_EQ(form->Filename, dir_.filePath("missing.tmu"));
  EXPECT_EQ(form->windowTitle(), "Editor:  missing.tmu");
  EXPECT_FALSE(form->IsModified());
}

// The Open dialog offers every file: a pipe would make the open wait for
// ever and a device would be read without end. Both are told and not taken
// over, without being read; the editor keeps its text and its name.
TEST_F(ReportEditorTest, OpenRefusesPipesAndDevicesWithoutReadingThem) {
  const QString fifo = dir_.filePath("pipe.tmu");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  const struct {
    QString path;
    const char* what;
  } cases[] = {{fifo, "a pipe"}, {"/dev/zero", "a device"}, {dir_.path(), "a folder"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TEditForm* form = OpenText("kept text");
    const QString before = form->Filename;
    RecordedMessages().clear();
    ::alarm(20);  // a hang fails the test rather than stopping the run
    EXPECT_FALSE(form->Open(c.path));
    ::alarm(0);
    EXPECT_EQ(form->RichEdit1->toPlainText(), "kept text");
    EXPECT_EQ(form->Filename, before);
    ASSERT_EQ(RecordedMessages().size(), 1u);
    EXPECT_EQ(RecordedMessages()[0].text,
              "The file is not a regular file (a pipe, a device or a folder) and is not opened: " +
                  QDir::toNativeSeparators(c.path).toStdString());
  }
}

// A save in place (the report has a second name) killed half-way leaves the
// report cut with its old text beside it. Opening it asks, before reading,
// whether to put the old text back: Yes opens the old report whole and
// removes the copy; No opens the report as it is and keeps the copy.
struct KeptCopyCase {
  const char* what;
  int answer;
  bool restored;
};

void PrintTo(const KeptCopyCase& c, std::ostream* os) { *os << c.what; }

void KillHalfWay(InPlaceStage stage) {
  if (stage == InPlaceStage::HalfWritten) ::raise(SIGKILL);
}

class ReportEditorKeptCopyTest : public ReportEditorTest, public ::testing::WithParamInterface<KeptCopyCase> {};

TEST_P(ReportEditorKeptCopyTest, OpenOffersTheOldTextOfACutSave) {
  const std::string path = dir_.filePath("report.tmu").toStdString();
  const std::string oldText = FileBytes(Golden("wall_en_fixed.tmu"));
  {
    std::ofstream out(path, std::ios::binary);
    out << oldText;
  }
  ASSERT_EQ(::link(path.c_str(), (path + ".second").c_str()), 0);
  // More than twice as long, so that the cut file differs from the old one.
  const std::string newText = FileBytes(Golden("stress_en_fixed.tmu")) + std::string(2 * oldText.size(), ' ');
  const pid_t child = ::fork();
  if (child == 0) {
    SetInPlaceStageHook(KillHalfWay);
    ReplaceFileContents(path, newText);
    ::_exit(0);
  }
  int status = 0;
  WaitForChild(child, &status);
  ASSERT_TRUE(WIFSIGNALED(status));
  const std::string copy = InterruptedSaveCopy(path);
  ASSERT_FALSE(copy.empty());
  const std::string cut = FileBytes(QString::fromStdString(path));
  ASSERT_NE(cut, oldText);

  TEditForm* form = OpenText("kept text");
  RecordedMessages().clear();
  SetRecordedAnswer(GetParam().answer);
  form->Open(QString::fromStdString(path));
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages()[0].text, Txt(9735) + path + Txt(9736) + copy + Txt(9737));
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Confirmation);
  EXPECT_EQ(RecordedMessages()[0].buttons, MbYes | MbNo);
  if (GetParam().restored) {
    EXPECT_EQ(FileBytes(QString::fromStdString(path)), oldText);
    EXPECT_TRUE(InterruptedSaveCopy(path).empty());
    QTextDocument old;
    ASSERT_TRUE(LoadRichTextFile(Golden("wall_en_fixed.tmu"), old));
    EXPECT_EQ(form->RichEdit1->toPlainText(), old.toPlainText());
  } else {
    EXPECT_EQ(FileBytes(QString::fromStdString(path)), cut);
    EXPECT_EQ(InterruptedSaveCopy(path), copy);
    EXPECT_EQ(FileBytes(QString::fromStdString(copy)), oldText);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, ReportEditorKeptCopyTest,
                         ::testing::Values(KeptCopyCase{"YesPutsTheOldTextBack", mrYes, true},
                                           KeptCopyCase{"NoOpensTheReportAsItIs", mrNo, false}),
                         [](const ::testing::TestParamInfo<KeptCopyCase>& info) { return std::string(info.param.what); });

TEST_F(ReportEditorTest, FindWalksThroughAllHitsIgnoringCase) {
  TEditForm* form = OpenText("Layer one\nthe LAYERS\nplayer");
  // Empty selection: from the start; lower case finds upper case and inside words.
  EXPECT_TRUE(form->FindNext("layer"));
  EXPECT_EQ(SelStart(form), 0);
  EXPECT_EQ(Selected(form), "Layer");
  EXPECT_TRUE(form->FindNext("layer"));
  EXPECT_EQ(Selected(form), "LAYER");
  EXPECT_TRUE(form->FindNext("layer"));
  EXPECT_EQ(Selected(form), "layer");  // in "player"
  EXPECT_TRUE(RecordedMessages().empty());
  const int before = SelStart(form);
  EXPECT_FALSE(form->FindNext("layer"));
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Can't be found \"layer\"");
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Warning);
  EXPECT_EQ(RecordedMessages()[0].buttons, unsigned(MbOK));
  EXPECT_EQ(SelStart(form), before);  // the selection stays
  // The dialog's boxes are ignored.
  form->FindDialog1->MatchCase->setChecked(true);
  form->RichEdit1->moveCursor(QTextCursor::Start);
  emit form->FindDialog1->Find("LAYER ONE");
  EXPECT_EQ(Selected(form), "Layer one");
  // Find next repeats the last search text.
  form->ZoekVolgende1->setEnabled(true);
  form->RichEdit1->moveCursor(QTextCursor::Start);
  form->ZoekVolgende1->trigger();
  EXPECT_EQ(Selected(form), "Layer one");
}

TEST_F(ReportEditorTest, ReplaceTakesTheFirstHitWithinTheOpenedText) {
  TEditForm* form = OpenText("abc abc abc");
  form->RichEdit1->moveCursor(QTextCursor::End);
  EXPECT_TRUE(form->ReplaceOnce("ABC", "x"));  // the first hit, whatever the caret
  EXPECT_EQ(form->RichEdit1->toPlainText(), "x abc abc");
  emit form->ReplaceDialog1->ReplaceAll("abc", "y");  // Replace All does one replacement too
  EXPECT_EQ(form->RichEdit1->toPlainText(), "x y abc");
  // Only the first ToEndDocument characters are searched.
  form->ToEndDocument = 6;
  EXPECT_FALSE(form->ReplaceOnce("abc", "z"));
  EXPECT_EQ(form->RichEdit1->toPlainText(), "x y abc");
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "Can't be found \"abc\"");
}

TEST_F(ReportEditorTest, WholeTextModeFormatsEverything) {
  TEditForm* form = OpenText("one\ntwo");
  ASSERT_TRUE(form->BewerkingGeheleTekst);
  form->BoldButton->setChecked(true);
  form->BoldButtonClick();
  EXPECT_FALSE(form->RichEdit1->textCursor().hasSelection());
  for (QTextBlock b = form->RichEdit1->document()->begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) EXPECT_EQ(it.fragment().charFormat().fontWeight(), QFont::Bold);
  form->AlignClick(2);
  for (QTextBlock b = form->RichEdit1->document()->begin(); b.isValid(); b = b.next())
    EXPECT_EQ(b.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  EXPECT_TRUE(form->IsModified());
  form->FontNameChange("Arial");
  form->FontSize->setValue(14);
  for (QTextBlock b = form->RichEdit1->document()->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      EXPECT_EQ(it.fragment().charFormat().fontFamilies().toStringList().value(0), "Arial");
      EXPECT_DOUBLE_EQ(it.fragment().charFormat().fontPointSize(), 14.0);
    }
  }
  EXPECT_FALSE(form->RichEdit1->textCursor().hasSelection());
  // Off, with no selection: only the text typed next.
  form->CheckBox1->setChecked(false);
  EXPECT_FALSE(form->BewerkingGeheleTekst);
  form->RichEdit1->moveCursor(QTextCursor::End);
  form->ItalicButton->setChecked(true);
  form->ItalicButtonClick();
  form->RichEdit1->insertPlainText("!");
  const QTextBlock last = form->RichEdit1->document()->lastBlock();
  int italic = 0;
  for (auto it = last.begin(); !it.atEnd(); ++it)
    if (it.fragment().charFormat().fontItalic()) italic += it.fragment().length();
  EXPECT_EQ(italic, 1);
  // While the controls are refreshed nothing is formatted.
  form->FUpdating = true;
  form->UnderlineButton->setChecked(true);
  form->UnderlineButtonClick();
  form->FUpdating = false;
  EXPECT_FALSE(form->CurrText().fontUnderline());
}

TEST_F(ReportEditorTest, RulerDropKeepsTheWholeTextSize) {
  TEditForm* form = OpenCopy("wall_en_fixed.tmu");
  QTextCursor c(form->RichEdit1->document()->findBlockByNumber(1));  // the 18-point banner
  form->RichEdit1->setTextCursor(c);
  ASSERT_TRUE(form->BewerkingGeheleTekst);
  form->Ruler->Press(TEditorRuler::LeftInd, 5);
  form->Ruler->Release();
  // Showing 18 in the size box did not make every line 18 points.
  QTextBlock user = form->RichEdit1->document()->begin();
  while (user.isValid() && !user.text().startsWith("Test wall")) user = user.next();
  ASSERT_TRUE(user.isValid());
  EXPECT_DOUBLE_EQ(user.begin().fragment().charFormat().fontPointSize(), 10.0);
  EXPECT_EQ(form->FontSize->value(), 18);
}

TEST_F(ReportEditorTest, RulerHandlesFollowAndSetTheIndents) {
  TEditForm* form = OpenText("paragraph");
  form->Ruler->resize(600, form->Ruler->height());
  QTextBlockFormat f;
  f.setLeftMargin(40);   // 30 points
  f.setTextIndent(-20);  // first line 15 points left of the others
  f.setRightMargin(16);  // 12 points
  form->RichEdit1->textCursor().setBlockFormat(f);
  form->SelectionChange();
  EXPECT_EQ(form->Ruler->HandleLeft[TEditorRuler::FirstInd], 20 + 2);
  EXPECT_EQ(form->Ruler->HandleLeft[TEditorRuler::LeftInd], 40 + 2);
  EXPECT_EQ(form->Ruler->HandleLeft[TEditorRuler::RightInd], 600 - 24 - 6);
  // Drag the left-indent handle 30 pixels right: the other lines move, the
  // first line stays.
  form->Ruler->Press(TEditorRuler::LeftInd, 5);
  form->Ruler->Move(35);
  form->Ruler->Release();
  EXPECT_FALSE(form->FDragging);
  QTextBlockFormat now = form->RichEdit1->textCursor().blockFormat();
  EXPECT_NEAR(now.leftMargin() + now.textIndent(), 20.0, 1e-9);  // first line at 15 points
  // Left handle at 72: Round((72 + 5 - 6) / (4/3)) = 53 points from the edge.
  EXPECT_NEAR(now.leftMargin(), 53 * 4.0 / 3.0, 1e-9);
  EXPECT_EQ(form->Ruler->HandleLeft[TEditorRuler::LeftInd], 71 + 2);
  // The right handle 24 pixels left: 18 points more right indent.
  const int right = form->Ruler->HandleLeft[TEditorRuler::RightInd];
  form->Ruler->Press(TEditorRuler::RightInd, 5);
  form->Ruler->Move(5 - 24);
  form->Ruler->Release();
  // Round((600 - 546 + 5 - 2) / (4/3)) - 12 = 31 points.
  EXPECT_NEAR(form->RichEdit1->textCursor().blockFormat().rightMargin(), 31 * 4.0 / 3.0, 1e-9);
  EXPECT_NEAR(form->Ruler->HandleLeft[TEditorRuler::RightInd], right - 24, 1);
}

TEST_F(ReportEditorTest, PasteTakesTextBeforeAPicture) {
  TEditForm* form = OpenText("ab");
  QImage image(30, 20, QImage::Format_RGB32);
  image.fill(Qt::blue);
  QApplication::clipboard()->setImage(image);
  form->UpdateEditCommands();
  EXPECT_TRUE(form->Paste1->isEnabled());
  EXPECT_FALSE(form->Cut1->isEnabled());  // nothing selected
  QTextCursor c = form->RichEdit1->textCursor();
  c.setPosition(1);
  form->RichEdit1->setTextCursor(c);
  form->Paste();
  QTextDocument* doc = form->RichEdit1->document();
  EXPECT_EQ(doc->characterCount(), 4);  // a, picture, b and the final mark: one position each
  QTextCursor at(doc);
  at.setPosition(2);
  EXPECT_TRUE(at.charFormat().isImageFormat());
  EXPECT_DOUBLE_EQ(at.charFormat().toImageFormat().width(), 30.0);
  // With text and a picture together the text is pasted.
  auto* both = new QMimeData;
  both->setText("T");
  both->setImageData(image);
  QApplication::clipboard()->setMimeData(both);
  form->Paste();
  EXPECT_EQ(doc->characterCount(), 5);
  EXPECT_TRUE(doc->toPlainText().contains("T"));
  form->RichEdit1->selectAll();
  form->UpdateEditCommands();
  EXPECT_TRUE(form->Cut1->isEnabled());
  EXPECT_TRUE(form->CopyButton->isEnabled());
}

TEST_F(ReportEditorTest, FigureScaleSetting) {
  TEditForm* form = OpenText("x");
  EXPECT_EQ(form->SchaalFactorFiguren, 100);
  EXPECT_EQ(form->Edit2->text(), "100%");
  const struct {
    const char* text;
    int scale;
  } cases[] = {{"250%", 250}, {"%7%5", 75}, {"0", 100}, {"abc", 100}, {" 40", 100}, {"33x9", 33}, {"", 100}};
  for (const auto& k : cases) {
    form->Edit2->setText(k.text);
    EXPECT_EQ(form->SchaalFactorFiguren, k.scale) << k.text;
    EXPECT_EQ(ReadIntSetting("EditForm", "SchaalFactorFiguren", -1, -1), k.scale) << k.text;
  }
  form->Edit2->setText("10%");
  form->SpinButtonDownClick();
  EXPECT_EQ(form->Edit2->text(), "5%");
  form->SpinButtonDownClick();
  EXPECT_EQ(form->SchaalFactorFiguren, 5);  // 0 becomes 5
  form->SpinButtonUpClick();
  EXPECT_EQ(form->Edit2->text(), "10%");
  // A new editor reads it back.
  CloseEditForm();
  QApplication::processEvents();
  EXPECT_EQ(OpenText("y")->SchaalFactorFiguren, 10);
}

TEST_F(ReportEditorTest, PrintSettingsAtActivation) {
  TEditForm* form = OpenText("x");
  // Nothing stored: header text 59 in Courier New 10, no frame lines, page numbers.
  form->FormActivate();
  EXPECT_EQ(PrintState().PrintHeaderText, Txt(59));
  EXPECT_EQ(form->RichPrinter1.Title.toStdString(), Txt(59));
  EXPECT_EQ(form->RichPrinter1.FontHeaderFooter.family(), "Courier New");
  EXPECT_EQ(form->RichPrinter1.FontHeaderFooter.pointSize(), 10);
  EXPECT_FALSE(form->RichPrinter1.PageBorders);
  EXPECT_FALSE(form->RichPrinter1.Landscape);
  EXPECT_TRUE(PageNumbering);
  EXPECT_EQ(form->RichPrinter1.Footer, "Page {$PAGE}");
  EXPECT_FALSE(form->RichPrinter1.BitmapLogo.isNull());  // the built-in logo
  // Stored header settings, frame lines and orientation.
  WriteStringSetting("PrinterKopTekst", "KopUitvoer", "Tunnel A");
  WriteIntSetting("PrinterKopTekst", "Style", 5);
  WriteIntSetting("Marges", "CodeDirection", 2);
  form->FormActivate();
  EXPECT_EQ(PrintState().PrintHeaderText, "Tunnel A");
  EXPECT_EQ(form->RichPrinter1.FontHeaderFooter.pointSize(), 12);
  EXPECT_TRUE(form->RichPrinter1.FontHeaderFooter.bold() && form->RichPrinter1.FontHeaderFooter.italic());
  EXPECT_TRUE(PrintState().FrameLines);  // Kaderlijnen defaults to on once the subkey exists
  EXPECT_FALSE(form->RichPrinter1.PageBorders);  // the printer takes it at the next activation
  form->FormActivate();
  EXPECT_TRUE(form->RichPrinter1.PageBorders);
  EXPECT_TRUE(form->Kaderlijnenrondom1->isChecked());
  EXPECT_TRUE(form->RichPrinter1.Landscape);
  form->ToggleFrameLines();
  EXPECT_FALSE(ReadBoolSetting("Marges", "Kaderlijnen", true, true));
}

TEST_F(ReportEditorTest, PageSetupRoundsTheMarginsWhicheverButtonCloses) {
  TEditForm* form = OpenText("x");
  ASSERT_DOUBLE_EQ(form->RichPrinter1.MarginBottom, 15.9173333333333);
  bool shown = false;
  form->AskPageSetup = [&](QPrinter& printer) {
    shown = true;
    EXPECT_NEAR(printer.pageLayout().margins(QPageLayout::Millimeter).top(), 30.0, 1e-6);
    return false;  // Cancel
  };
  form->PageSetup();
  EXPECT_TRUE(shown);
  EXPECT_NEAR(form->RichPrinter1.MarginBottom, 15.92, 1e-9);  // hundredths of a millimetre
  EXPECT_NEAR(form->RichPrinter1.MarginLeft, 25.0, 1e-9);
  form->AskPageSetup = [&](QPrinter& printer) {
    printer.setPageMargins(QMarginsF(12.346, 20, 10, 10), QPageLayout::Millimeter);
    return true;
  };
  form->PageSetup();
  EXPECT_NEAR(form->RichPrinter1.MarginLeft, 12.35, 0.006);
  EXPECT_NEAR(form->RichPrinter1.MarginTop, 20.0, 1e-9);
}

TEST_F(ReportEditorTest, LogoSettingsAndAnIncompleteLogoKeyStopsPrinting) {
  TEditForm* form = OpenText("x");
  QTemporaryDir dir;
  QImage logo(40, 30, QImage::Format_RGB32);
  logo.fill(Qt::green);
  const QString logoFile = dir.filePath("logo.png");
  ASSERT_TRUE(logo.save(logoFile));
  LogoSettings stored;
  stored.top = 5;
  stored.left = 6;
  stored.width = 30;
  stored.height = 15;
  stored.fileName = logoFile.toStdString();
  WriteLogoSettings(stored);
  int prints = 0;
  form->AskPrint = [&](QPrinter&, int) {
    ++prints;
    return false;
  };
  form->Print();
  EXPECT_EQ(prints, 1);
  EXPECT_EQ(form->LoadLogoSettings(), logoFile);
  EXPECT_DOUBLE_EQ(form->WidthLogo, 30.0);
  // No logo file and "no logo": the printer draws none.
  stored.fileName.clear();
  stored.noLogo = true;
  WriteLogoSettings(stored);
  form->Preview();
  if (TRichPreviewForm* preview = testing::ShownPreview(area_)) preview->close();
  EXPECT_TRUE(form->RichPrinter1.BitmapLogo.isNull());
  // A logo key without one of its four dimensions stops the command with a message.
  ResetInMemorySettings();
  Settings().WriteValue(kSettingsRoot, "BedrijfsLogo", "LogoFileName", "x.bmp");
  form->Print();
  EXPECT_EQ(prints, 1);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages().back().kind, MsgKind::Error);
}

TEST_F(ReportEditorTest, PageNumberingToggleTakesEffectAtTheNextActivation) {
  TEditForm* form = OpenText("x");
  form->FormActivate();
  ASSERT_TRUE(PageNumbering);
  form->TogglePageNumbering();
  EXPECT_FALSE(PageNumbering);
  EXPECT_FALSE(form->Paginasnummeren1->isChecked());
  ASSERT_EQ(RecordedMessages().size(), 1u);
  EXPECT_EQ(RecordedMessages()[0].text, "The pages will NOT be numbered when printed");
  EXPECT_EQ(RecordedMessages()[0].kind, MsgKind::Information);
  EXPECT_FALSE(ReadBoolSetting("PaginasNummerenPrint", "PaginasNummeren", true, true));
  EXPECT_EQ(form->RichPrinter1.Footer, "Page {$PAGE}");  // not before the next activation
  form->FormActivate();
  EXPECT_TRUE(form->RichPrinter1.Footer.isEmpty());
  form->TogglePageNumbering();
  EXPECT_EQ(RecordedMessages()[1].text, "The pages will be numbered when printed");
}

int PdfPageCount(const QString& path) {
  const std::string pdf = FileBytes(path);
  int n = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++n;
  return n;
}

TEST_F(ReportEditorTest, PrintHonoursThePageRangeOfTheDialog) {
  TEditForm* form = OpenCopy("wall_en_fixed.tmu");
  int offered = 0;
  int from = 0, to = 0;
  QString out;
  form->AskPrint = [&](QPrinter& printer, int pages) {
    offered = pages;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(out);
    if (from) printer.setFromTo(from, to);
    return true;
  };
  out = dir_.filePath("all.pdf");
  form->Print();
  ASSERT_GE(offered, 3);
  EXPECT_EQ(PdfPageCount(out), offered);
  from = to = 2;
  out = dir_.filePath("two.pdf");
  form->Print();
  EXPECT_EQ(PdfPageCount(out), 1);
  from = 2;
  to = 3;
  out = dir_.filePath("twothree.pdf");
  form->Print();
  EXPECT_EQ(PdfPageCount(out), 2);
  // A cancelled dialog prints nothing.
  form->AskPrint = [](QPrinter&, int) { return false; };
  out = dir_.filePath("none.pdf");
  form->Print();
  EXPECT_FALSE(QFile::exists(out));
}

TEST_F(ReportEditorTest, PreviewShowsTheReportInTheWorkspace) {
  TEditForm* form = OpenCopy("wall_en_fixed.tmu");
  form->Printpreview1->trigger();
  QPointer<TRichPreviewForm> preview = testing::ShownPreview(area_);
  ASSERT_FALSE(preview.isNull());
  EXPECT_GE(preview->PageCount(), 3);
  bool inWorkspace = false;
  for (QMdiSubWindow* sub : area_->subWindowList()) inWorkspace |= sub->widget() == preview.data();
  EXPECT_TRUE(inWorkspace);
  preview->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ReportEditorTest, EscapeAsksOnceToStopFigures) {
  TEditForm* form = OpenText("x");
  SetRecordedAnswer(mrNo);
  form->EscapeInText();
  EXPECT_FALSE(form->StoppenAfbeeldingen);
  SetRecordedAnswer(mrYes);
  form->EscapeInText();
  EXPECT_TRUE(form->StoppenAfbeeldingen);
  form->EscapeInText();
  ASSERT_EQ(RecordedMessages().size(), 2u);  // no more questions once set
  EXPECT_EQ(RecordedMessages()[0].text, "Should insertion of graphics been stopped?  [Yes/No]");
  EXPECT_EQ(RecordedMessages()[0].buttons, unsigned(MbYes | MbNo));
}

TEST_F(ReportEditorTest, NarrowWindowSignalsAndFigureButtonFollowsResults) {
  Model().ResultsValid = false;
  TEditForm* form = OpenText("x");
  EXPECT_FALSE(form->SpeedButton8->isEnabled());
  int beeps = 0;
  form->Beep = [&] { ++beeps; };
  form->parentWidget()->resize(800, 500);
  QApplication::processEvents();
  EXPECT_EQ(beeps, 0);
  form->parentWidget()->resize(300, 500);
  QApplication::processEvents();
  EXPECT_GE(beeps, 1);
  CloseEditForm();
  QApplication::processEvents();
  Model().ResultsValid = true;
  EXPECT_TRUE(OpenText("y")->SpeedButton8->isEnabled());
  Model().ResultsValid = false;
}

// An editor closed with its question answered No is not asked again when a
// new editor closes it once more on its way out: one question per close.
TEST_F(ReportEditorTest, AnEditorWhoseEditsWereGivenUpIsNotAskedAgain) {
  TEditForm* form = OpenText("x");
  const QString file = form->Filename;
  form->RichEdit1->insertPlainText("my own note");
  int asked = 0;
  form->AskCloseQuestion = [&asked](const QString&) {
    ++asked;
    return int(mrNo);
  };
  CloseEditForm();
  EXPECT_EQ(asked, 1);
  TEditForm* fresh = OpenEditForm(area_, file);
  EXPECT_EQ(asked, 1);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, form);
  EXPECT_FALSE(fresh->RichEdit1->toPlainText().contains("my own note"));
}

// Results that go while the editor is open (a 3D project saved after its
// run, an input edit) take the result-figure button with them, without the
// editor being activated again; later results belong to another report and
// do not bring it back.
TEST_F(ReportEditorTest, TheResultFigureButtonGoesWithTheResults) {
  Model().ResultsValid = true;
  TEditForm* form = OpenText("x");
  ASSERT_TRUE(form->SpeedButton8->isEnabled());
  Model().ResultsValid = false;
  EXPECT_TRUE(QTest::qWaitFor([form] { return !form->SpeedButton8->isEnabled(); }));
  Model().ResultsValid = true;
  for (int i = 0; i < 5; ++i) QTest::qWait(100);
  EXPECT_FALSE(form->SpeedButton8->isEnabled());
  Model().ResultsValid = false;
}

// The close button at the right edge and the help button beside it stay
// clear of each other, whatever width the language gives the close button.
TEST_F(ReportEditorTest, TheCloseButtonLeavesTheHelpButtonClear) {
  TEditForm* form = OpenText("x");
  for (bool dutch : {false, true}) {
    SetLanguage(dutch);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(area_, &change);
    for (int width : {900, 1300}) {
      form->parentWidget()->resize(width, 600);
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
      const QRect help(form->BitBtn3->mapTo(form, QPoint(0, 0)), form->BitBtn3->size());
      const QRect close(form->BitBtn1->mapTo(form, QPoint(0, 0)), form->BitBtn1->size());
      EXPECT_FALSE(help.intersects(close)) << (dutch ? "Dutch " : "English ") << width << " help " << help.left() << "-" << help.right() << " close " << close.left() << "-" << close.right();
      EXPECT_LE(close.right(), form->width());
    }
  }
  SetLanguage(false);
}

// Escape in the font box, wherever the focus is in it, cancels the whole
// box: it closes, nothing is chosen, and no empty box stays behind.
TEST_F(ReportEditorTest, EscapeInTheFontBoxCancelsIt) {
  QFont font("Courier New", 10);
  QColor colour(Qt::black);
  bool stayedOpen = false, closedByEscape = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    auto* fonts = box->findChild<QFontDialog*>();
    QWidget* into = fonts != nullptr ? fonts->findChild<QLineEdit*>() : nullptr;
    if (into == nullptr) {
      box->reject();
      return;
    }
    QTest::keyClick(into, Qt::Key_Escape);
    stayedOpen = box->isVisible();
    closedByEscape = !stayedOpen;
    if (stayedOpen) box->reject();  // the test ends the box the fault left open
  });
  EXPECT_FALSE(ChooseFontAndColour(nullptr, font, colour));
  EXPECT_TRUE(closedByEscape);
  EXPECT_FALSE(stayedOpen) << "the font part went and left its box open";
  EXPECT_EQ(font, QFont("Courier New", 10));
}

TEST_F(ReportEditorTest, FontDialogAppliesToTheSelectionAndWordWrapToggles) {
  TEditForm* form = OpenText("one two");
  QTextCursor c(form->RichEdit1->document());
  c.setPosition(4);
  c.setPosition(7, QTextCursor::KeepAnchor);
  form->RichEdit1->setTextCursor(c);
  form->AskFont = [](QFont& font, QColor& colour) {
    EXPECT_EQ(font.family(), "Courier New");  // the control's font
    font = QFont("Times New Roman", 16);
    font.setItalic(true);
    colour = QColor(0, 0, 255);
    return true;
  };
  form->Fonts1->trigger();  // whole-text mode does not apply here
  QTextCursor at(form->RichEdit1->document());
  at.setPosition(6);
  EXPECT_EQ(at.charFormat().fontFamilies().toStringList().value(0), "Times New Roman");
  EXPECT_DOUBLE_EQ(at.charFormat().fontPointSize(), 16.0);
  EXPECT_TRUE(at.charFormat().fontItalic());
  EXPECT_EQ(at.charFormat().foreground().color(), QColor(0, 0, 255));
  at.setPosition(2);
  EXPECT_FALSE(at.charFormat().fontItalic());
  form->Wordwrap1->trigger();
  EXPECT_EQ(form->RichEdit1->lineWrapMode(), QTextEdit::WidgetWidth);
  EXPECT_EQ(form->RichEdit1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_TRUE(form->Wordwrap1->isChecked());
  form->Wordwrap1->trigger();
  EXPECT_EQ(form->RichEdit1->lineWrapMode(), QTextEdit::NoWrap);
  EXPECT_FALSE(form->Wordwrap1->isChecked());
}

TEST_F(ReportEditorTest, ClearAndMenuTexts) {
  TEditForm* form = OpenText("some text");
  QTextCursor(form->RichEdit1->document()).insertText("x");
  form->Tekstschermschoon1->trigger();
  EXPECT_TRUE(form->RichEdit1->toPlainText().isEmpty());
  EXPECT_FALSE(form->IsModified());
  EXPECT_EQ(form->Bestanden1->title(), "Files text");
  EXPECT_EQ(form->Herstel1->text(), "Redo");
  EXPECT_EQ(form->Cut1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_T));
  EXPECT_EQ(form->CheckBox1->text(), QString::fromUtf8("\xE2\x86\x91 entire text formatting \xE2\x86\x91"));
  EXPECT_EQ(form->LeftAlign->toolTip(), form->Left1->toolTip());
}

// Every tool-bar button, menu item and control of the editor carries its
// hint in both languages; the alignment buttons, Save As and the preview
// button take those of their menu items.
TEST_F(ReportEditorTest, EveryControlShowsItsHintInBothLanguages) {
  TEditForm* f = OpenText("some text");
  const struct {
    QObject* control;
    int text;
  } hints[] = {{f->Afdrukkentekstfile1, 600}, {f->Allesselecteren1, 601}, {f->BitmapLogobovenelkepagina1, 602},
               {f->BoldButton, 603}, {f->Center1, 604}, {f->Copy1, 605}, {f->Copy2, 606}, {f->CopyButton, 607},
               {f->Cut1, 608}, {f->Cut2, 609}, {f->CutButton, 610}, {f->Delete1, 611}, {f, 612},
               {f->Eindeteksteditor1, 613}, {f->FontName, 614}, {f->Fonts1, 615}, {f->FontSize, 616},
               {f->Herstel1, 617}, {f->Inlezentekstbestand1, 618}, {f->Instellenprinter1, 619},
               {f->ItalicButton, 620}, {f->Karakters1, 621}, {f->Kopbovenuitvoeroppapier1, 622}, {f->Left1, 624},
               {f->Nieuwtekstbestand1, 626}, {f->OpenButton, 627}, {f->Paste1, 629}, {f->Paste2, 630},
               {f->PasteButton, 587}, {f->PrintButton, 632}, {f->Printpreview1, 580}, {f->RichEdit1, 634},
               {f->Right1, 635}, {f->SaveButton, 636}, {f->Schrijventekstbestand1, 637}, {f->SelectAll1, 638},
               {f->Tekstschermschoon1, 639}, {f->UnderlineButton, 640}, {f->UndoButton, 617}, {f->Vervangen1, 641},
               {f->Wordwrap1, 642}, {f->Zoeken1, 643}, {f->ZoekVolgende1, 644}, {f->SpeedButton1, 619},
               {f->BitBtn3, 1223}, {f->Paginasnummeren1, 647}, {f->PDFKnop, 1025}, {f->WordEditor, 1021},
               {f->OpenOfficeWriter, 1022}, {f->SpeedButton3, 1041}, {f->SpeedButton5, 1042},
               {f->SpeedButton6, 1040}, {f->SpeedButton8, 1043}, {f->CheckBox1, 1172}, {f->SpeedButton17, 1224},
               {f->LeftAlign, 624}, {f->CenterAlign, 604}, {f->RightAlign, 635},
               {f->SchrijventekstbestandAls1, 636}, {f->SpeedButton2, 580}};
  auto hintOf = [](QObject* o) {
    if (auto* a = qobject_cast<QAction*>(o)) return a->toolTip();
    if (auto* m = qobject_cast<QMenu*>(o)) return m->menuAction()->toolTip();
    return static_cast<QWidget*>(o)->toolTip();
  };
  for (bool dutch : {false, true}) {
    SetLanguage(dutch);
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(area_, &change);
    for (const auto& h : hints) {
      SCOPED_TRACE("text " + std::to_string(h.text) + (dutch ? " (Dutch)" : " (English)"));
      const QString want = QString::fromStdString(Txt(h.text));
      EXPECT_FALSE(want.trimmed().isEmpty());
      EXPECT_EQ(hintOf(h.control), want);
    }
    // The pop-up's print item has a Dutch hint only.
    EXPECT_EQ(f->Printen1->toolTip().toStdString(), dutch ? Txt(633) : std::string("Print text"));
  }
  SetLanguage(false);
}

// The hint of a highlighted item of the editor's menus goes to the status
// area of the main window, as the main window's own items send theirs (and
// to the hint beside the menu, which reads the same hint), and the open
// menu shows no tool tip over its items.
TEST_F(ReportEditorTest, MenuHintsGoToTheStatusAreaNotToToolTipsOverTheMenu) {
  QMainWindow main;
  auto* area = new QMdiArea;
  main.setCentralWidget(area);
  main.resize(1200, 900);
  main.show();
  TEditForm* f = OpenEditForm(area, dir_.filePath("none.tmu"));
  ASSERT_NE(f, nullptr);
  for (QMenu* menu : {f->Bestanden1, f->Printer1, f->Edit1}) {
    f->MainMenu1->setActiveAction(menu->menuAction());
    ASSERT_TRUE(menu->isVisible()) << menu->title().toStdString();
    for (QAction* item : menu->actions()) {
      if (item->isSeparator() || item->menu() || item->toolTip() == QString(item->text()).remove('&')) continue;
      SCOPED_TRACE(item->text().toStdString());
      EXPECT_EQ(item->property("hint").toString().toStdString(), item->toolTip().toStdString());
      EXPECT_EQ(item->statusTip().toStdString(), item->toolTip().toStdString());
      if (!item->isEnabled()) continue;  // a grey item is not highlighted
      main.statusBar()->clearMessage();
      menu->setActiveAction(item);
      EXPECT_EQ(main.statusBar()->currentMessage().toStdString(), item->toolTip().toStdString());
      QHelpEvent over(QEvent::ToolTip, menu->actionGeometry(item).center(),
                      menu->mapToGlobal(menu->actionGeometry(item).center()));
      QCoreApplication::sendEvent(menu, &over);
      EXPECT_FALSE(QToolTip::isVisible()) << QToolTip::text().toStdString();
      QToolTip::hideText();
    }
    menu->hide();
  }
  for (QMenu* menu : {f->Karakters1, f->PopupMenu1}) {
    menu->popup(QPoint(100, 100));
    for (QAction* item : menu->actions()) {
      if (item->isSeparator()) continue;
      QHelpEvent over(QEvent::ToolTip, menu->actionGeometry(item).center(),
                      menu->mapToGlobal(menu->actionGeometry(item).center()));
      QCoreApplication::sendEvent(menu, &over);
      EXPECT_FALSE(QToolTip::isVisible()) << item->text().toStdString() << ": " << QToolTip::text().toStdString();
      QToolTip::hideText();
    }
    menu->hide();
    for (QAction* item : menu->actions())
      if (!item->isSeparator() && !item->toolTip().isEmpty() && item->toolTip() != QString(item->text()).remove('&'))
        EXPECT_EQ(item->statusTip(), item->toolTip()) << item->text().toStdString();
  }
  CloseEditForm();
  QApplication::processEvents();
}

TEST_F(ReportEditorTest, LanguageSwitchRenewsCaptionsAndKeepsTheDocument) {
  TEditForm* form = OpenText("some report text");
  form->RichEdit1->document()->setModified(true);
  ASSERT_EQ(form->Edit1->title(), "Edit text");
  // The switch as the main window sends it: to the workspace.
  SetLanguage(true);
  QEvent change(QEvent::LanguageChange);
  QCoreApplication::sendEvent(area_, &change);
  EXPECT_EQ(form->Bestanden1->title(), "Bestanden tekst");
  EXPECT_EQ(form->Edit1->title(), "Edit tekst");
  EXPECT_EQ(form->Herstel1->text(), "Ongedaan maken");
  EXPECT_EQ(form->SpeedButton3->toolTip(), "Afbeelding temperatuur randvoorwaarden");
  EXPECT_EQ(form->PDFKnop->toolTip(), "Omzetten in PDF formaat en tonen");
  EXPECT_EQ(form->Label1->text(), "Vergroten/verkleinen ingesloten figuren");
  EXPECT_EQ(form->CheckBox1->text(), QString::fromUtf8("\xE2\x86\x91 formattering voor de gehele tekst \xE2\x86\x91"));
  EXPECT_EQ(form->LeftAlign->toolTip(), form->Left1->toolTip());
  EXPECT_EQ(form->RichEdit1->toPlainText(), "some report text");
  EXPECT_TRUE(form->IsModified());
  // And back.
  SetLanguage(false);
  QCoreApplication::sendEvent(area_, &change);
  EXPECT_EQ(form->Bestanden1->title(), "Files text");
  EXPECT_EQ(form->Edit1->title(), "Edit text");
  EXPECT_EQ(form->SpeedButton3->toolTip(), "Depiction of temperature border conditions");
}

// In Dutch the editor's own dialogs and file filters speak Dutch, and every
// Cancel button says the one word of the program's other Cancel buttons.
TEST_F(ReportEditorTest, DialogsAndFileFiltersFollowTheLanguageWithOneCancelWord) {
  TEditForm* form = OpenText("text");
  QEvent change(QEvent::LanguageChange);
  const struct {
    bool dutch;
    const char* openFilter;
    const char* saveFilter;
    const char* find;
    const char* replaceAll;
  } cases[] = {{true, "ASCII-bestanden (*.*);;Rich Text-bestanden (*.RTF *.rtf *.TMU *.tmu)",
                "Rich Text-bestanden (*.RTF *.rtf *.TMU *.tmu);;Alle bestanden (*)", "Volgende zoeken",
                "Alles vervangen"},
               {false, "ASCII files (*.*);;Rich Text Files (*.RTF *.rtf *.TMU *.tmu)",
                "Rich Text Files (*.RTF *.rtf *.TMU *.tmu);;All files (*)", "Find Next", "Replace All"}};
  for (const auto& c : cases) {
    SetLanguage(c.dutch);
    QCoreApplication::sendEvent(area_, &change);
    EXPECT_EQ(OpenFileFilter(), c.openFilter);
    EXPECT_EQ(SaveFileFilter(), c.saveFilter);
    EXPECT_EQ(form->FindDialog1->FindButton->text(), c.find);
    EXPECT_EQ(form->ReplaceDialog1->ReplaceAllButton->text(), c.replaceAll);
    const QString cancel = QString::fromStdString(Txt(290));
    EXPECT_EQ(cancel, c.dutch ? "Annuleer" : "Cancel");
    EXPECT_EQ(form->FindDialog1->CancelButton->text(), cancel);
    EXPECT_EQ(form->ReplaceDialog1->CancelButton->text(), cancel);
  }
}

// The rich-text filter of Open and Save As lists every report, ".TMU" and
// ".rtf" in either case, in the file dialog and pattern by pattern (as a
// dialog that tells the cases apart matches them), and nothing else.
TEST_F(ReportEditorTest, TheRichTextFilterListsReportsWhateverTheCaseOfTheirExtension) {
  const QStringList reports{"a.TMU", "b.tmu", "c.rtf", "d.RTF"};
  for (const QString& name : reports + QStringList{"e.txt", "f.Kalorvisto"}) {
    QFile file(dir_.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  }
  for (const QString& filters : {OpenFileFilter(), SaveFileFilter()}) {
    const QString richText = filters.split(";;").filter(QString::fromStdString(Txt(9283))).value(0);
    ASSERT_FALSE(richText.isEmpty()) << filters.toStdString();
    QFileDialog dialog(nullptr, QString(), dir_.path(), filters);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectNameFilter(richText);
    dialog.show();
    auto* list = dialog.findChild<QListView*>("listView");
    ASSERT_NE(list, nullptr);
    // The dialog reads the folder in the background.
    auto listed = [list] {
      QStringList names;
      for (int r = 0; r < list->model()->rowCount(list->rootIndex()); ++r)
        names << list->model()->index(r, 0, list->rootIndex()).data().toString();
      names.sort();
      return names;
    };
    (void)QTest::qWaitFor([&] { return listed() == reports; }, 10000);
    EXPECT_EQ(listed(), reports) << richText.toStdString();
    const QStringList patterns = richText.section('(', 1).chopped(1).split(' ');
    for (const QString& name : reports) {
      bool matched = false;
      for (const QString& p : patterns)
        matched = matched || QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(name).hasMatch();
      EXPECT_TRUE(matched) << name.toStdString() << " in " << richText.toStdString();
    }
  }
}

// Printed to a file, the report proposes its own PDF beside it, from the
// print dialog and from the preview alike, never its printed header in the
// home folder.
TEST_F(ReportEditorTest, PrintToFileProposesTheReportsOwnPdf) {
  TEditForm* form = OpenCopy("wall_en_fixed.tmu");
  const QString pdf = QDir::toNativeSeparators(dir_.filePath("wall_en_fixed.pdf"));
  // The print command's own dialog, as the user sees it.
  QString field;
  QTimer::singleShot(0, [&] {
    if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      field = PrintFileField(*d);
      d->reject();
    }
  });
  form->Print();
  EXPECT_EQ(field, pdf);
  // A printer that writes to a file of its own keeps it.
  QPrinter own(QPrinter::HighResolution);
  own.setOutputFileName(dir_.filePath("own.pdf"));
  EXPECT_EQ(PrintFileField(*form->MakePrintDialog(own, 3)), QDir::toNativeSeparators(dir_.filePath("own.pdf")));

  form->Preview();
  TRichPreviewForm* preview = testing::ShownPreview(area_);
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(QDir::toNativeSeparators(preview->PrintFile), pdf);
  preview->close();
}

}  // namespace
}  // namespace kalorvisto

namespace kalorvisto {
namespace {

// Before a calculation writes its report anew, an editor with changes to
// that very report says so: Yes saves the changes under another name (not
// the report's own, which the run is about to replace), No gives them up,
// Cancel keeps the editor and the run does not start. An editor on another
// file asks its usual question.
struct ReplacedReportCase {
  const char* name;
  int answer;
  const char* savedAs;  // the name given in Save As ("" cancelled; "=" the report's own; "symlink" or
                        // "hardlink" another name of the report itself)
  bool closed;          // the editor goes and the run may start
  bool keptElsewhere;   // the changes are in the other file
};
void PrintTo(const ReplacedReportCase& c, std::ostream* os) { *os << c.name; }

class ReplacedReportTest : public ReportEditorTest, public ::testing::WithParamInterface<ReplacedReportCase> {};

TEST_P(ReplacedReportTest, ChangesAreKeptUnderAnotherNameOrGivenUpAsTheUserSays) {
  const ReplacedReportCase& c = GetParam();
  const QString report = dir_.filePath("wall.TMU"), other = dir_.filePath("wall-mine.TMU");
  {
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi the report as written\\par}");
  }
  const std::string before = FileBytes(report);
  const std::string given = c.savedAs;
  // Another name of the report file itself: the edits written through it
  // would land in the report, which the run replaces a moment later.
  const QString alias = dir_.filePath("wall-alias.TMU");
  if (given == "symlink") ASSERT_TRUE(QFile::link(report, alias));
  if (given == "hardlink")
    ASSERT_EQ(::link(QFile::encodeName(report).constData(), QFile::encodeName(alias).constData()), 0);
  const bool refused = given == "=" || given == "symlink" || given == "hardlink";
  const QString refusedName = given == "=" ? report : alias;
  TEditForm* form = OpenEditForm(area_, report);
  ASSERT_TRUE(form);
  form->RichEdit1->moveCursor(QTextCursor::End);
  form->RichEdit1->insertPlainText(" my own note");
  QStringList asked;
  QString proposed;
  form->AskCloseQuestion = [&](const QString& q) {
    asked << q;
    return c.answer;
  };
  form->AskSaveFileName = [&](const QString& proposal) {
    proposed = proposal;
    return given.empty() ? QString() : refused ? refusedName : other;
  };
  CloseEditFormBeforeReport(report);
  QApplication::processEvents();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], QString::fromStdString(Txt(2002)).arg("wall.TMU"));
  if (c.answer == mrYes) EXPECT_EQ(QFileInfo(proposed).fileName(), "wall" + QString::fromStdString(Txt(2003)) + ".TMU");
  EXPECT_EQ((EditForm == nullptr), c.closed);
  EXPECT_EQ(FileBytes(report), before) << "the report itself is the run's to write";
  EXPECT_EQ(QFileInfo::exists(other), c.keptElsewhere);
  if (c.keptElsewhere) EXPECT_NE(FileBytes(other).find("my own note"), std::string::npos);
  if (refused) {
    ASSERT_FALSE(RecordedMessages().empty());
    EXPECT_EQ(RecordedMessages().back().text,
              QString::fromStdString(Txt(2004)).arg(QDir::toNativeSeparators(refusedName)).toStdString());
  }
  if (!(EditForm == nullptr)) EXPECT_TRUE(EditForm->IsModified()) << "a kept editor keeps its changes";
}

INSTANTIATE_TEST_SUITE_P(Answers, ReplacedReportTest,
                         ::testing::Values(ReplacedReportCase{"YesUnderAnotherName", mrYes, "other", true, true},
                                           ReplacedReportCase{"YesUnderTheReportsOwnName", mrYes, "=", false, false},
                                           ReplacedReportCase{"YesUnderALinkToTheReport", mrYes, "symlink", false,
                                                              false},
                                           ReplacedReportCase{"YesUnderAHardLinkOfTheReport", mrYes, "hardlink",
                                                              false, false},
                                           ReplacedReportCase{"YesThenSaveAsCancelled", mrYes, "", false, false},
                                           ReplacedReportCase{"No", mrNo, "", true, false},
                                           ReplacedReportCase{"Cancel", mrCancel, "", false, false}),
                         [](const ::testing::TestParamInfo<ReplacedReportCase>& i) { return std::string(i.param.name); });

// An editor opened on the report through a link of its own is on the
// report all the same: the run's question is asked, and the report's name
// is refused as the other name.
TEST_F(ReportEditorTest, AnEditorOnALinkToTheReportAsksTheRunsQuestion) {
  const QString report = dir_.filePath("wall.TMU"), alias = dir_.filePath("alias.TMU");
  {
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi the report as written\\par}");
  }
  ASSERT_TRUE(QFile::link(report, alias));
  const std::string before = FileBytes(report);
  TEditForm* form = OpenEditForm(area_, alias);
  form->RichEdit1->insertPlainText("my own note");
  QStringList asked;
  form->AskCloseQuestion = [&](const QString& q) {
    asked << q;
    return int(mrYes);
  };
  form->AskSaveFileName = [&](const QString&) { return report; };
  CloseEditFormBeforeReport(report);
  QApplication::processEvents();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked[0], QString::fromStdString(Txt(2002)).arg("alias.TMU"));
  EXPECT_NE(EditForm, nullptr);
  EXPECT_EQ(FileBytes(report), before);
  ASSERT_FALSE(RecordedMessages().empty());
  EXPECT_EQ(RecordedMessages().back().text,
            QString::fromStdString(Txt(2004)).arg(QDir::toNativeSeparators(report)).toStdString());
}

TEST_F(ReportEditorTest, AnEditorOnAnotherFileAsksItsUsualQuestionBeforeAReport) {
  TEditForm* form = OpenText("x");
  form->RichEdit1->insertPlainText("my own note");
  QStringList asked;
  form->AskCloseQuestion = [&](const QString& q) {
    asked << q;
    return int(mrNo);
  };
  CloseEditFormBeforeReport(dir_.filePath("wall.TMU"));
  ASSERT_EQ(asked.size(), 1);
  EXPECT_TRUE(asked[0].endsWith(QString::fromStdString(Txt(432)))) << asked[0].toStdString();
  EXPECT_TRUE((EditForm == nullptr));
}

}  // namespace
}  // namespace kalorvisto
