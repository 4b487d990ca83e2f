#include "platform/ui/print_to_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <limits>
#include <string>

#include "platform/run_folder.h"
#include "shell/atomic_file.h"
#include "shell/file_fault_texts.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTxtNotPrintedToFile = 2118;

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString CannotCreateFileMessage(const QString& file, const QString& reason) {
  return "Cannot create file \"" + QDir::toNativeSeparators(file) + "\". " + reason;
}

PrintToFile::PrintToFile(QPrinter& printer)
    : printer_(printer), file_(printer.outputFileName()), pending_(std::make_unique<PendingFile>()) {
  if (file_.isEmpty()) return;
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult begun = pending_->Begin(QFile::encodeName(file_).toStdString(), &problem);
  if (begun != FileWriteResult::Ok) {
    failure_ = Q(FileWriteFailureText(begun, problem));
    return;
  }
  folder_ = std::make_unique<RunFolder>("print");
  if (!folder_->Make()) {
    pending_->Abandon();
    failure_ = Q(RunFolderFaultText(*folder_) + Txt(kTxtNotPrintedToFile));
    return;
  }
  // The same extension, so that the printer keeps its output format.
  const std::string suffix = QFile::encodeName(QFileInfo(file_).suffix()).toStdString();
  own_ = QFile::decodeName(QByteArray::fromStdString(folder_->PathOf(suffix.empty() ? "print" : "print." + suffix)));
  printer_.setOutputFileName(own_);
}

PrintToFile::~PrintToFile() { GiveNameBack(); }

void PrintToFile::GiveNameBack() {
  if (own_.isEmpty()) return;
  printer_.setOutputFileName(file_);
  own_.clear();
}

bool PrintToFile::Commit() {
  if (file_.isEmpty()) return true;
  if (!Ready()) return false;
  const std::string own = QFile::encodeName(own_).toStdString();
  GiveNameBack();
  std::string bytes;
  if (ReadWholeFile(own, bytes, std::numeric_limits<std::size_t>::max()) != FileReadResult::Ok) {
    pending_->Abandon();
    failure_ = Q(FileWriteFailureText(FileWriteResult::WriteFailed, FileWriteProblem::None));
    return false;
  }
  FileWriteProblem problem = FileWriteProblem::None;
  // A write that fails is told by Commit, which then abandons the file.
  pending_->Append(bytes);
  const FileWriteResult written = pending_->Commit(&problem);
  folder_->Remove();
  if (written == FileWriteResult::Ok) return true;
  failure_ = Q(FileWriteFailureText(written, problem));
  return false;
}

}  // namespace kalorvisto
