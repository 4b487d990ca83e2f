#pragma once
// A print whose printer writes a file (a PDF). Qt's printer would open that
// file by its name itself and follow whatever link stands there, also one
// another user planted in a shared folder. While a PrintToFile lives, the
// printer writes into a file of the run's own instead, and Commit puts the
// finished file in the chosen file's place through the program's safe
// writer: such a link is refused, the file's permissions and links are kept
// as every save keeps them, and a print that fails leaves the old file as
// it was.
#include <QString>
#include <memory>

class QPrinter;

namespace kalorvisto {

class PendingFile;
class RunFolder;

// The message of a file that cannot be written: "Cannot create file "<file>".
// <reason>".
QString CannotCreateFileMessage(const QString& file, const QString& reason);

class PrintToFile {
 public:
  // Nothing changes for a printer that prints on paper. For one that writes
  // a file, the file is tried at once: Ready() tells whether the print may
  // go on.
  explicit PrintToFile(QPrinter& printer);
  // The printer gets its own file name back; a print not committed writes
  // nothing.
  ~PrintToFile();
  PrintToFile(const PrintToFile&) = delete;
  PrintToFile& operator=(const PrintToFile&) = delete;

  // False when the file cannot be written (Failure() says why); then
  // nothing should be printed.
  bool Ready() const { return failure_.isEmpty(); }
  // After the print: the printed file takes the chosen file's place. False
  // when it cannot (Failure() says why). True at once for paper.
  bool Commit();
  // The file the user chose (empty for paper).
  const QString& File() const { return file_; }
  // Why the file is not written: a sentence for the user, or empty.
  const QString& Failure() const { return failure_; }
  // The message of a print that failed while the printer wrote the run's
  // own file (`printerMessage` the printer's own): when the folder for
  // temporary files is full, that it is, and which file is not written.
  QString PrintFailure(const QString& printerMessage) const;

 private:
  void GiveNameBack();
  // Whether the folder of the run's own file takes no more data.
  bool TemporaryFolderFull() const;
  QString FullFolderText() const;
  QPrinter& printer_;
  QString file_;
  QString own_;  // the file of the run's own the printer writes meanwhile
  std::unique_ptr<PendingFile> pending_;
  std::unique_ptr<RunFolder> folder_;
  QString failure_;
};

}  // namespace kalorvisto
