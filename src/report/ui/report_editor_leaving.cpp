// What the report editor asks before its text goes (a close, a Load, a
// command of the main window that replaces the problem or writes the
// report anew): save, give up or keep the changes; a save asked for here
// is carried out only once every question of the command is answered.
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>

#include "platform/message_box.h"
#include "report/ui/report_editor.h"
#include "report/ui/report_editor_shared.h"
#include "shell/atomic_file.h"

namespace kalorvisto {

using namespace editor_shared;

namespace {

// Before a run that writes the report anew over a changed text of it:
// the question ("%1" the report's name), the word added to the name
// proposed, and the refusal of that very name ("%1" the name chosen).
constexpr int kTxtReportToBeReplaced = 2002;
constexpr int kTxtEditedSuffix = 2003;
constexpr int kTxtReportNameTaken = 2004;

// The name a chain of symbolic links ends in (itself when it is none), so
// that a link to a file that is not there yet is told apart too.
QString ResolvedName(const QString& path) {
  QFileInfo info(path);
  for (int hop = 0; hop < 40 && info.isSymLink(); ++hop) info = QFileInfo(info.symLinkTarget());
  return info.absoluteFilePath();
}

// Whether two names stand for one file: the same name, a chain of links
// from one to the other, or, where both are there, one file on disk (a
// hard link), told apart by its device and inode as the safe writer tells
// files apart.
bool SameFileOnDisk(const QString& a, const QString& b) {
  if (QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath() || ResolvedName(a) == ResolvedName(b))
    return true;
  const FileStamp x = StampOfFile(QFile::encodeName(a).toStdString());
  const FileStamp y = StampOfFile(QFile::encodeName(b).toStdString());
  return x.exists && y.exists && x.device == y.device && x.inode == y.inode;
}

}  // namespace

bool TEditForm::AskToLeave() {
  if (leaveAnswer_ != LeaveAnswer::None) return true;
  if (!IsModified()) {
    leaveAnswer_ = LeaveAnswer::Go;
    return true;
  }
  if (!ReportToBeReplaced.isEmpty() && !Filename.isEmpty() && SameFileOnDisk(Filename, ReportToBeReplaced)) {
    // The changes are of the file a calculation is about to write anew: a
    // save under its own name would be overwritten a moment later.
    const QString name = QFileInfo(Filename).fileName();
    const QString question = T(kTxtReportToBeReplaced).arg(name);
    const int answer = AskCloseQuestion ? AskCloseQuestion(question) : int(mrCancel);
    if (answer == mrNo) {
      leaveAnswer_ = LeaveAnswer::Go;
      return true;
    }
    if (answer != mrYes) return false;
    const QFileInfo report(Filename);
    const QString kept = report.completeBaseName() + T(kTxtEditedSuffix) + "." + report.suffix();
    const QString users = InUsersFolderIfExample(kept);
    const QString proposal = users.isEmpty() ? report.dir().filePath(kept) : users;
    const QString chosen = AskSaveFileName ? AskSaveFileName(proposal) : QString();
    if (chosen.isEmpty()) return false;
    if (SameFileOnDisk(chosen, Filename)) {
      ShowMessageBox(T(kTxtReportNameTaken).arg(QDir::toNativeSeparators(chosen)).toStdString(), MsgKind::Warning,
                     MbOK);
      return false;
    }
    leaveSaveName_ = chosen;
    leaveAnswer_ = LeaveAnswer::SaveFirst;
    return true;
  }
  // The question names the file (not the caption, which says "Editor:"
  // before it), or "No name" for a text that has none.
  QString name = QFileInfo(Filename).fileName();
  if (name.isEmpty() || name == " ") name = T(kTxtNoName);
  const QString question = QString(" \"%s\"").replace("%s", name) + T(432);
  const int answer = AskCloseQuestion ? AskCloseQuestion(question) : int(mrCancel);
  if (answer == mrNo) {
    leaveAnswer_ = LeaveAnswer::Go;
    return true;
  }
  if (answer != mrYes) return false;
  // Yes saves first; a cancelled save keeps the text and its edits. A text
  // without a name is offered a name in the project's folder, or in the
  // current one.
  QString target = Filename;
  if (target.isEmpty()) {
    target = AskSaveFileName ? AskSaveFileName(UnnamedProposal(".TMU")) : QString();
    if (target.isEmpty()) return false;
  }
  leaveSaveName_ = target;
  leaveAnswer_ = LeaveAnswer::SaveFirst;
  return true;
}

bool TEditForm::LeaveAsAnswered() {
  if (leaveAnswer_ == LeaveAnswer::None && !AskToLeave()) return false;
  const LeaveAnswer answer = leaveAnswer_;
  const QString name = leaveSaveName_;
  ForgetLeaveAnswer();
  if (answer != LeaveAnswer::SaveFirst) return true;
  // A failed save keeps the text and its edits.
  Filename = name;
  setWindowTitle(EditorCaption(name));
  return WriteTo(name);
}

void TEditForm::ForgetLeaveAnswer() {
  leaveAnswer_ = LeaveAnswer::None;
  leaveSaveName_.clear();
}

bool TEditForm::MayLeaveText() { return AskToLeave() && LeaveAsAnswered(); }

void TEditForm::closeEvent(QCloseEvent* e) {
  if (!MayLeaveText()) {
    e->ignore();
    return;
  }
  // No gives the edits up: a second close of the window on its way out (a
  // new editor closes the old one first) has nothing left to ask.
  RichEdit1->document()->setModified(false);
  e->accept();
  if (EditForm == this) EditForm = nullptr;
}

}  // namespace kalorvisto
