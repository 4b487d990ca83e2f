#include "platform/ui/print_to_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>

#include "platform/run_folder.h"
#include "shell/atomic_file.h"
#include "shell/file_fault_texts.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTxtNotPrintedToFile = 2118;
constexpr int kTxtTemporaryFolderFull = 3601;
constexpr int kTxtCannotCreateFile = 4100;

// A PDF the printer wrote whole ends with its end mark; one cut short by a
// full disk does not, though the printer may not have said so.
bool WholePdf(const std::string& bytes) {
  std::size_t end = bytes.find_last_not_of(" \t\r\n");
  return end != std::string::npos && end + 1 >= 5 && bytes.compare(end + 1 - 5, 5, "%%EOF") == 0;
}

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

QString CannotCreateFileMessage(const QString& file, const QString& reason) {
  return Q(Txt(kTxtCannotCreateFile)).arg(QDir::toNativeSeparators(file)) + reason;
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
  if (ReadWholeFile(own, bytes, std::numeric_limits<std::size_t>::max()) != FileReadResult::Ok ||
      (printer_.outputFormat() == QPrinter::PdfFormat && !WholePdf(bytes))) {
    pending_->Abandon();
    failure_ = TemporaryFolderFull() ? FullFolderText()
                                     : Q(FileWriteFailureText(FileWriteResult::WriteFailed, FileWriteProblem::None));
    folder_->Remove();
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

bool PrintToFile::TemporaryFolderFull() const {
  if (!folder_ || !folder_->Held()) return false;
  // A write of a little more into the folder tells: a full disk (or quota)
  // refuses it, whatever the printer made of its own failure.
  const std::string probe = folder_->PathOf(".room");
  const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return errno == ENOSPC || errno == EDQUOT;
  static const char zeros[4096] = {};
  bool full = false;
  for (int k = 0; k < 16 && !full; ++k) {
    if (::write(fd, zeros, sizeof zeros) < 0) {
      full = errno == ENOSPC || errno == EDQUOT;
      break;
    }
  }
  if (!full && ::fsync(fd) != 0) full = errno == ENOSPC || errno == EDQUOT;
  ::close(fd);
  ::unlink(probe.c_str());
  return full;
}

QString PrintToFile::FullFolderText() const {
  return Q(Txt(kTxtTemporaryFolderFull)).arg(QDir::toNativeSeparators(Q(folder_->TemporaryFolderTried())));
}

QString PrintToFile::PrintFailure(const QString& printerMessage) const {
  if (file_.isEmpty() || !TemporaryFolderFull()) return printerMessage;
  return CannotCreateFileMessage(file_, FullFolderText());
}

}  // namespace kalorvisto
