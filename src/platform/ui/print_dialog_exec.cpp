#include "platform/ui/print_dialog_exec.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMetaObject>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/message_box.h"
#include "platform/run_folder.h"
#include "platform/ui/print_to_file.h"
#include "shell/atomic_file.h"
#include "shell/file_fault_texts.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTxtTheFile = 9871;
constexpr int kTxtReplaceIt = 9873;
constexpr int kTxtNotPrintedToFile = 2118;

std::string Encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The file the dialog would print to: a relative name lies in the home
// folder, as the dialog itself takes it.
QString ChosenFile(const QString& typed) {
  const QString path = QDir::fromNativeSeparators(typed);
  return QDir::isRelativePath(path) ? QDir::homePath() + "/" + path : path;
}

// The checks of a save, made before anything opens the file; true when the
// print may go on with it. Says why not, or asks before a file is replaced.
bool MayPrintTo(const QString& file) {
  PendingFile probe;
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult begun = probe.Begin(Encoded(file), &problem);
  probe.Abandon();
  if (begun != FileWriteResult::Ok) {
    ShowMessageBox(CannotCreateFileMessage(file, QString::fromStdString(FileWriteFailureText(begun, problem)))
                       .toStdString(),
                   MsgKind::Error, MbOK);
    return false;
  }
  if (!QFileInfo::exists(file)) return true;
  return ShowMessageBox(Txt(kTxtTheFile) + QDir::toNativeSeparators(file).toStdString() + Txt(kTxtReplaceIt),
                        MsgKind::Confirmation, MbYes | MbNo) == mrYes;
}

}  // namespace

int ExecPrintDialog(QPrintDialog& dialog) {
  QLineEdit* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  auto* box = dialog.findChild<QDialogButtonBox*>();
  // A dialog without a file choice (a platform's own) opens no file.
  if (field == nullptr || box == nullptr) return dialog.exec();
  RunFolder own("printname");
  QString chosen, standIn;
  // The dialog's own handling of its OK (which opens the file) runs only
  // after the checks, on the stand-in.
  QObject::disconnect(box, &QDialogButtonBox::accepted, &dialog, nullptr);
  const QMetaObject::Connection check = QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&] {
    chosen.clear();
    if (field->isEnabled() && !field->text().trimmed().isEmpty()) {
      const QString file = ChosenFile(field->text());
      if (!MayPrintTo(file)) return;
      if (!own.Make()) {
        ShowMessageBox(RunFolderFaultText(own) + Txt(kTxtNotPrintedToFile), MsgKind::Error, MbOK);
        return;
      }
      // The same extension, so that the dialog keeps the output format.
      const QString suffix = QFileInfo(file).suffix();
      standIn = QFile::decodeName(
          QByteArray::fromStdString(own.PathOf(suffix.isEmpty() ? "print" : "print." + Encoded(suffix))));
      chosen = file;
      field->setText(standIn);
    }
    if (!QMetaObject::invokeMethod(&dialog, "_q_checkFields")) dialog.accept();
    // Refused by the dialog (a page range, say): the user's name is shown
    // again.
    if (!chosen.isEmpty() && dialog.result() != QDialog::Accepted) {
      field->setText(QDir::toNativeSeparators(chosen));
      chosen.clear();
    }
  });
  const int result = dialog.exec();
  QObject::disconnect(check);
  if (!chosen.isEmpty()) {
    field->setText(QDir::toNativeSeparators(chosen));
    QPrinter* printer = dialog.printer();
    if (printer != nullptr && printer->outputFileName() == standIn) printer->setOutputFileName(chosen);
  }
  return result;
}

}  // namespace kalorvisto
