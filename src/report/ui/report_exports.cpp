// The report editor's exports: PDF through the rich-text printer's pages,
// HTML with its pictures beside it, and a rich-text copy handed to a word
// processor. Programs are started with argument lists, never through a
// shell. The HTML export saves the report first; the PDF and the hand-over
// leave the report file and the editor's file name as they are.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/message_box.h"
#include "platform/run_folder.h"
#include "platform/ui/print_to_file.h"
#include "platform/ui/rtf_text_document.h"
#include "report/picture_folder.h"
#include "report/print_layout.h"
#include "report/report_export_names.h"
#include "report/ui/print_rich_printer.h"
#include "report/ui/report_editor.h"
#include "shell/atomic_file.h"
#include "shell/file_fault_texts.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTxtExportWritten = 9381;
constexpr int kTxtExportNoViewer = 9382;
constexpr int kTxtHandOverCopyAt = 9870;
constexpr int kTxtFileExists = 9871;
constexpr int kTxtReplaceOrRename = 9872;
constexpr int kTxtReplaceIt = 9873;
constexpr int kTxtNoHandOverCopy = 2117;
constexpr int kTxtFolderNotWritable = 1020;
constexpr int kTxtPictureFolderNotPrivate = 3600;

std::string S(const QString& s) { return s.toStdString(); }
std::string Native(const QString& path) { return S(QDir::toNativeSeparators(path)); }

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

void CannotCreate(const QString& path, const QString& reason) {
  ShowMessageBox(S(CannotCreateFileMessage(path, reason)), MsgKind::Error, MbOK);
}

// The export is complete on disk; only showing it failed (no program for it
// on this computer), which is not an error of the export.
void WrittenButNotShown(const QString& path) {
  ShowMessageBox(Txt(kTxtExportWritten) + Native(path) + Txt(kTxtExportNoViewer), MsgKind::Information, MbOK);
}

// The report's font names as the browser knows them, with a monospaced
// fallback so that the columns of the tables stay aligned where the font is
// missing.
QString WithMonospaceFallback(QString html) {
  static const QRegularExpression courier(R"(font-family:('[^']*Courier[^']*'(?:,'[^']*')*);)");
  static const QRegularExpression times(R"(font-family:('[^']*Times[^']*'(?:,'[^']*')*);)");
  html.replace(courier, R"(font-family:\1,'Liberation Mono','DejaVu Sans Mono',monospace;)");
  html.replace(times, R"(font-family:\1,'Liberation Serif',serif;)");
  return html;
}

std::string Encoded(const QString& path) { return QFile::encodeName(path).toStdString(); }

// Writes an export file whole through the safe writer, as every save of the
// program is written: a link another user planted under its name in a
// shared folder is refused, and a failure leaves the old file. Says why when
// it cannot.
bool WriteWhole(const QString& path, const QByteArray& bytes) {
  FileWriteProblem problem = FileWriteProblem::None;
  const FileWriteResult written =
      ReplaceFileContents(Encoded(path), std::string_view(bytes.constData(), bytes.size()), &problem);
  if (written == FileWriteResult::Ok) return true;
  CannotCreate(path, QString::fromStdString(FileWriteFailureText(written, problem)));
  return false;
}

// Takes the folder of an HTML export's pictures, or says why not: a folder
// of another user's, or one that others may write in, is refused as a
// planted link is, since a link they put in it under a picture's name
// would lead the picture elsewhere.
bool PictureFolderReady(PictureFolder& held, const QString& folder) {
  const PictureFolderFault fault = held.Take(Encoded(folder));
  switch (fault) {
    case PictureFolderFault::None: return true;
    case PictureFolderFault::UnsafeLink:
      CannotCreate(folder, QString::fromStdString(Txt(FileWriteProblemText(FileWriteProblem::UnsafeLink))));
      break;
    case PictureFolderFault::NotOwn:
    case PictureFolderFault::OthersMayWrite:
      CannotCreate(folder, QString::fromStdString(Txt(kTxtPictureFolderNotPrivate)));
      break;
    case PictureFolderFault::NotFolder:
    case PictureFolderFault::CannotMake: CannotCreate(folder, QString()); break;
  }
  return false;
}

// Writes one picture of the page into the folder held; says why when it
// cannot.
bool WritePicture(PictureFolder& held, const QString& path, const QByteArray& bytes) {
  if (held.Write(Encoded(QFileInfo(path).fileName()), std::string_view(bytes.constData(), bytes.size())))
    return true;
  const int error = errno;
  const FileWriteResult why =
      error == ENOSPC || error == EDQUOT ? FileWriteResult::DiskFull : FileWriteResult::WriteFailed;
  CannotCreate(path, QString::fromStdString(FileWriteFailureText(why, FileWriteProblem::None)));
  return false;
}

}  // namespace

namespace {

// A link another user planted under the export's name is refused at once,
// before any question whether to replace "the file": there is no file of
// the user's to replace.
bool PlantedLinkRefused(const QString& name) {
  if (name.isEmpty() || LinkMayBeFollowed(Encoded(name))) return false;
  CannotCreate(name, QString::fromStdString(Txt(FileWriteProblemText(FileWriteProblem::UnsafeLink))));
  return true;
}

}  // namespace

QString TEditForm::ExportName(const char* extension) {
  const QString ext = QString::fromLatin1(extension);
  const QString filter = ext.mid(1).toUpper() + " (*" + ext + ")";
  // A name the user chose in the file dialog: the dialog has asked before
  // it lets a file be replaced; only the extension added here makes a
  // name it did not ask about.
  auto chosen = [&](const QString& suggested) -> QString {
    const QString typed = AskExportFileName ? AskExportFileName(suggested, filter) : QString();
    const QString name = QString::fromStdString(WithExportExtension(S(typed), extension));
    if (PlantedLinkRefused(name)) return QString();
    if (name.isEmpty() || name == typed || !QFileInfo::exists(name)) return name;
    return ShowMessageBox(Txt(kTxtFileExists) + Native(name) + Txt(kTxtReplaceIt), MsgKind::Confirmation,
                          MbYes | MbNo) == mrYes
               ? name
               : QString();
  };
  const QString named = QString::fromStdString(ExportFileName(S(Filename), extension));
  // A report without a name: the user names the export. So does the user
  // for the example's report, whose folder is the program's.
  if (named.isEmpty()) return chosen(UnnamedProposal(extension));
  if (const QString users = InUsersFolderIfExample(QFileInfo(named).fileName()); !users.isEmpty())
    return chosen(users);
  if (PlantedLinkRefused(named)) return {};
  if (!QFileInfo::exists(named)) return named;
  // The export would take the place of a file of that name (another
  // program's, or one the graph print wrote): only when the user says so,
  // or under another name.
  switch (ShowMessageBox(Txt(kTxtFileExists) + Native(named) + Txt(kTxtReplaceOrRename), MsgKind::Confirmation,
                         MbYes | MbNo | MbCancel)) {
    case mrYes: return named;
    case mrNo: return chosen(named);
    default: return {};
  }
}

void TEditForm::PDFKnopClick() {
  const QString out = ExportName(".pdf");
  if (out.isEmpty()) return;
  if (!PrintSettingsForOutput()) return;
  {
    BusyCursor busy;
    // The name is tried before the pages are made; the PDF takes its place
    // once it is complete, so a failure leaves no half-written file.
    PendingFile file;
    FileWriteProblem problem = FileWriteProblem::None;
    FileWriteResult written = file.Begin(Encoded(out), &problem);
    if (written != FileWriteResult::Ok) {
      CannotCreate(out, QString::fromStdString(FileWriteFailureText(written, problem)));
      return;
    }
    QByteArray bytes;
    try {
      QBuffer buffer(&bytes);
      buffer.open(QIODevice::WriteOnly);
      QPdfWriter pdf(&buffer);
      pdf.setCreator("Kalorvisto");
      pdf.setResolution(600);
      pdf.setPageSize(QPrinter().pageLayout().pageSize());
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      TRichPrinter richPrinter(pdf);
      ConfigureRichPrinter(richPrinter);
      richPrinter.PageCounterFooter = true;
      richPrinter.PrintRichEdit(*RichEdit1->document(), 1);
    } catch (const ELinePrinter& e) {
      CannotCreate(out, QString::fromUtf8(e.what()));
      return;
    }
    // A write that fails is told by Commit, which then abandons the file.
    file.Append(std::string_view(bytes.constData(), bytes.size()));
    written = file.Commit(&problem);
    if (written != FileWriteResult::Ok) {
      CannotCreate(out, QString::fromStdString(FileWriteFailureText(written, problem)));
      return;
    }
  }
  if (!OpenWithDefaultProgram || !OpenWithDefaultProgram(out)) WrittenButNotShown(out);
}

void TEditForm::SpeedButton17Click() {
  // The report is saved first (a report without a name is named in the
  // save dialog), so that the HTML beside it shows what the report file
  // holds; a save that is cancelled or fails writes no HTML.
  if (!FileSave()) return;
  const QString out = ExportName(".html");
  if (out.isEmpty()) return;
  BusyCursor busy;
  // The pictures go into a folder beside the HTML file, named after it.
  const QFileInfo info(out);
  const QString pictureFolder = QString::fromStdString(HtmlPictureFolderName(S(out)));
  std::unique_ptr<QTextDocument> copy(RichEdit1->document()->clone());
  struct Picture {
    int position, length;
    QTextImageFormat format;
  };
  std::vector<Picture> found;
  for (QTextBlock b = copy->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (frag.isValid() && frag.charFormat().isImageFormat())
        found.push_back({frag.position(), frag.length(), frag.charFormat().toImageFormat()});
    }
  }
  int pictures = 0;
  PictureFolder held;
  for (const Picture& pic : found) {
    const QImage image = copy->resource(QTextDocument::ImageResource, QUrl(pic.format.name())).value<QImage>();
    if (image.isNull()) continue;
    if (pictures == 0 && !PictureFolderReady(held, info.absoluteDir().filePath(pictureFolder))) return;
    // Every character of the fragment is the same picture.
    for (int k = 0; k < pic.length; ++k) {
      const QString name = pictureFolder + QString("/picture%1.png").arg(++pictures);
      QByteArray png;
      {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
      }
      if (!WritePicture(held, info.absoluteDir().filePath(name), png)) return;
      QTextCursor c(copy.get());
      c.setPosition(pic.position + k);
      c.setPosition(pic.position + k + 1, QTextCursor::KeepAnchor);
      QTextImageFormat named = pic.format;
      named.setName(QString(QUrl::toPercentEncoding(name, "/")));
      c.setCharFormat(named);
    }
  }
  const QString html = WithMonospaceFallback(copy->toHtml());
  if (!WriteWhole(out, html.toUtf8())) return;
  if (!OpenWithDefaultProgram || !OpenWithDefaultProgram(out)) WrittenButNotShown(out);
}

namespace {

// One private folder per run (the user's only), so that a copy overwrites
// nothing of the user's and no other user can swap it. Every hand-over of
// the run goes into it, and the copies stay there while the program runs,
// so that the user can still open one from the path a message named; the
// folder and its copies go when the program ends.
RunFolder& HandOverRunFolder() {
  static RunFolder folder("handover");
  return folder;
}

// A path by which another program reaches a file of a folder this process
// holds: the system's name of the open folder under this process's number
// ("/proc/self" is the reader's own). A path without it (no /proc) stays
// as it is.
std::string ForOtherPrograms(const std::string& path) {
  static const std::string self = "/proc/self/";
  if (path.compare(0, self.size(), self) != 0) return path;
  return "/proc/" + std::to_string(::getpid()) + "/" + path.substr(self.size());
}

}  // namespace

void TEditForm::HandOver(int notFoundText) {
  RunFolder& folder = HandOverRunFolder();
  if (!folder.Make()) {
    ShowMessageBox(RunFolderFaultText(folder) + Txt(kTxtNoHandOverCopy), MsgKind::Warning, MbOK);
    return;
  }
  const std::string name = HandOverCopyName(S(Filename));
  // Written through the folder held, and handed over through it too: where
  // the temporary folder lets others rename its entries, a folder put in
  // place of this one under its name would otherwise give the word
  // processor a copy of someone else's. The message names the folder by
  // its own name, for the user to read.
  const QString written = QFile::decodeName(QByteArray::fromStdString(folder.PathOf(name)));
  const QString handed = QFile::decodeName(QByteArray::fromStdString(ForOtherPrograms(folder.PathOf(name))));
  const QString copy = QFile::decodeName(QByteArray::fromStdString(folder.Name() + "/" + name));
  QString error;
  if (written.isEmpty() || !SaveRichTextFile(*RichEdit1->document(), written, &error)) {
    // The copy is new in a folder of the run's own, so no word processor
    // holds it: what stops it is the folder (full, or not to be written).
    std::string text = Txt(kTxtFolderNotWritable) + " (" + Native(QFile::decodeName(QByteArray::fromStdString(
                                                              folder.Name()))) + ")";
    if (!error.isEmpty()) text += "\n" + S(error);
    ShowMessageBox(text, MsgKind::Warning, MbOK);
    return;
  }
  // LibreOffice Writer, else the desktop's program for rich text.
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!program.isEmpty() && StartProgram && StartProgram(program, {"--writer", handed})) return;
  }
  if (OpenWithDefaultProgram && OpenWithDefaultProgram(handed)) return;
  // The copy is written all the same: say where it is, so that it can be
  // opened by hand.
  ShowMessageBox(Txt(notFoundText) + "\n" + Txt(kTxtHandOverCopyAt) + "\n" + Native(copy), MsgKind::Warning,
                 MbOK);
}

void TEditForm::WordEditorClick() { HandOver(1018); }

void TEditForm::OpenOfficeWriterClick() { HandOver(1023); }

}  // namespace kalorvisto
