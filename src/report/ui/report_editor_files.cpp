// The report editor's file commands: Load (Open) and its filters, Save and
// Save As, the caption they give the window, and what a save of the report
// of an untitled problem or of the example's report proposes.
#include <QDir>
#include <QFileInfo>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include "platform/message_box.h"
#include "platform/ui/print_to_file.h"
#include "platform/ui/rtf_text_document.h"
#include "report/report_export_names.h"
#include "report/report_writer.h"
#include "report/ui/report_editor.h"
#include "report/ui/report_editor_shared.h"
#include "shell/folder_settings.h"
#include "shell/interrupted_save.h"
#include "shell/model.h"

namespace kalorvisto {

using namespace editor_shared;

namespace {
constexpr int kTxtAsciiFiles = 9282, kTxtRichTextFiles = 9283, kTxtAllFiles = 9284;
// Reports are ".TMU" (the calculation's) or ".rtf" files, written in either
// case; a file dialog may match its patterns case by case.
const char* const kReportPatterns = " (*.RTF *.rtf *.TMU *.tmu)";
}  // namespace

QString editor_shared::EditorCaption(const QString& file) {
  return "Editor:  " + (file.isEmpty() ? T(kTxtNoName) : QFileInfo(file).fileName());
}

QString OpenFileFilter() { return T(kTxtAsciiFiles) + " (*.*);;" + T(kTxtRichTextFiles) + kReportPatterns; }

QString SaveFileFilter() { return T(kTxtRichTextFiles) + kReportPatterns + ";;" + T(kTxtAllFiles) + " (*)"; }

bool TEditForm::Open(const QString& fileName) {
  QTextDocument* doc = RichEdit1->document();
  if (QFileInfo::exists(fileName)) {
    // A save in place cut short may have left the old text beside the file.
    OfferInterruptedSaveCopy(fileName.toStdString());
    // A pipe, a device, a file too large or unreadable is told and not
    // taken over: the editor keeps its text and name, so that no Save
    // writes over it.
    FileReadResult why = FileReadResult::Ok;
    if (!LoadRichTextFile(fileName, *doc, &why)) {
      const int text = why == FileReadResult::CannotOpen && !QFileInfo(fileName).isFile() ? 9550
                       : why == FileReadResult::TooLarge                                  ? 9551
                                                                                          : 9552;
      ShowMessageBox((T(text) + QDir::toNativeSeparators(fileName)).toStdString(), MsgKind::Error, MbOK);
      return false;
    }
  }
  // The report of an untitled problem is untitled here too: its file lies in
  // a folder of the run that goes when the program ends, so Save, every
  // export and a print to a file ask for a name of the user's.
  const bool untitled = IsUntitledReportFile(fileName.toStdString());
  Filename = untitled ? QString() : fileName;
  untitledSavedAt_ = untitled ? QString::fromStdString(ReportSavedAtName(fileName.toStdString())) : QString();
  RichEdit1->setReadOnly(false);
  setWindowTitle(EditorCaption(Filename));
  doc->setModified(false);
  ToEndDocument = doc->characterCount() - 1;
  // Every paragraph's first line 10 points in, the other lines keeping their
  // offset from it.
  doc->setUndoRedoEnabled(false);
  QTextCursor c(doc);
  c.beginEditBlock();
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    QTextBlockFormat f = b.blockFormat();
    f.setLeftMargin(10 * kPixelsPerPoint - f.textIndent());
    c.setPosition(b.position());
    c.setBlockFormat(f);
  }
  c.endEditBlock();
  doc->setUndoRedoEnabled(true);
  QTextCursor start(doc);
  RichEdit1->setTextCursor(start);
  doc->setModified(false);
  return true;
}

bool TEditForm::IsModified() const { return RichEdit1->document()->isModified(); }

bool TEditForm::WriteTo(const QString& path) {
  QString error;
  if (!SaveRichTextFile(*RichEdit1->document(), path, &error)) {
    ShowMessageBox(CannotCreateFileMessage(path, error).toStdString(), MsgKind::Error, MbOK);
    return false;
  }
  RichEdit1->document()->setModified(false);
  return true;
}

void TEditForm::FileOpen() {
  // A changed text is not replaced without the question the close asks:
  // Yes saves it first (a cancelled or failed save keeps it), No lets it go,
  // Cancel keeps it and loads nothing.
  if (!MayLeaveText()) return;
  const QString name = AskOpenFileName ? AskOpenFileName() : QString();
  if (name.isEmpty()) return;
  RichEdit1->document()->setDefaultFont(QFont("Courier New", 10));
  RichEdit1->setFont(QFont("Courier New", 10));
  if (Open(name)) show();
}

bool TEditForm::FileSave() {
  if (Filename.isEmpty()) return FileSaveAs();
  setWindowTitle(EditorCaption(Filename));
  return WriteTo(Filename);
}

QString TEditForm::UnnamedProposal(const char* extension) const {
  return QString::fromStdString(
      UnnamedReportProposal(Model().ProjectName, QDir::currentPath().toStdString(), extension));
}

QString TEditForm::InUsersFolderIfExample(const QString& name) const {
  if (Filename.isEmpty() || name.isEmpty()) return {};
  // The user's folder is where the example's Save As in the main window
  // starts: that of the open dialog, or the current one when it is gone.
  std::string folder;
  ReadInputDirectory(folder);
  if (folder.empty() || !QDir(QString::fromStdString(folder)).exists()) folder = QDir::currentPath().toStdString();
  const std::string programFolder = QFileInfo(QString::fromStdString(OwnExampleFile())).path().toStdString();
  return QString::fromStdString(
      UserFolderProposal(Filename.toStdString(), name.toStdString(), programFolder, folder));
}

bool TEditForm::FileSaveAs() {
  // A text without a name is offered a name in the project's folder, or in
  // the current one; the example's report one in the user's folder.
  const QString users = InUsersFolderIfExample(QFileInfo(Filename).fileName());
  const QString current = Filename.isEmpty() ? UnnamedProposal(".TMU") : !users.isEmpty() ? users : Filename;
  const QString name = AskSaveFileName ? AskSaveFileName(current) : QString();
  if (name.isEmpty()) return false;
  Filename = name;
  setWindowTitle(EditorCaption(name));
  // The report of an untitled problem says where it is saved: now where
  // the user saved it, not the run's folder, which goes at the end.
  const QString savedAt = untitledSavedAt_;
  const QString shown = QDir::toNativeSeparators(QFileInfo(name).absoluteFilePath());
  const bool wasModified = IsModified();
  const int at = savedAt.isEmpty() ? -1 : ReplaceInText(savedAt, shown);
  if (!WriteTo(name)) {
    if (at >= 0) ReplaceInText(shown, savedAt, at);
    RichEdit1->document()->setModified(wasModified);
    return false;
  }
  untitledSavedAt_.clear();
  return true;
}

int TEditForm::ReplaceInText(const QString& from, const QString& to, int start) {
  QTextCursor hit = RichEdit1->document()->find(from, start, QTextDocument::FindCaseSensitively);
  if (hit.isNull()) return -1;
  const int at = hit.selectionStart();
  hit.insertText(to);
  return at;
}

}  // namespace kalorvisto
