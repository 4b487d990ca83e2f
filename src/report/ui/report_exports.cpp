// The report editor's exports: PDF through the rich-text printer's pages,
// HTML with its pictures beside it, and a rich-text copy handed to a word
// processor. Programs are started with argument lists, never through a
// shell; the report file and the editor's file name stay as they are.
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <memory>
#include <vector>

#include "platform/message_box.h"
#include "platform/ui/rtf_text_document.h"
#include "report/print_layout.h"
#include "report/report_export_names.h"
#include "report/ui/print_rich_printer.h"
#include "report/ui/report_editor.h"
#include "shell/text_table.h"

namespace kalorvisto {
namespace {

constexpr int kTxtExportWritten = 9381;
constexpr int kTxtExportNoViewer = 9382;

std::string S(const QString& s) { return s.toStdString(); }
std::string Native(const QString& path) { return S(QDir::toNativeSeparators(path)); }

class BusyCursor {
 public:
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

void CannotCreate(const QString& path, const QString& reason) {
  ShowMessageBox("Cannot create file \"" + Native(path) + "\". " + S(reason), MsgKind::Error, MbOK);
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

bool WriteWhole(const QString& path, const QByteArray& bytes, QString* error) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
    *error = file.errorString();
    return false;
  }
  return true;
}

}  // namespace

QString TEditForm::ExportName(const char* extension) {
  const QString named = QString::fromStdString(ExportFileName(S(Filename), extension));
  if (!named.isEmpty()) return named;
  // A report without a name: the user names the export.
  const QString ext = QString::fromLatin1(extension);
  const QString suggested = QDir::current().filePath("Kalorvisto" + ext);
  const QString filter = ext.mid(1).toUpper() + " (*" + ext + ")";
  const QString chosen = AskExportFileName ? AskExportFileName(suggested, filter) : QString();
  return QString::fromStdString(WithExportExtension(S(chosen), extension));
}

void TEditForm::PDFKnopClick() {
  const QString out = ExportName(".pdf");
  if (out.isEmpty()) return;
  if (!PrintSettingsForOutput()) return;
  {
    BusyCursor busy;
    // Written beside the old file and put in its place once complete: a
    // failure leaves no half-written PDF.
    QSaveFile file(out);
    if (!file.open(QIODevice::WriteOnly)) {
      CannotCreate(out, file.errorString());
      return;
    }
    try {
      QPdfWriter pdf(&file);
      pdf.setCreator("Kalorvisto");
      pdf.setResolution(600);
      pdf.setPageSize(QPrinter().pageLayout().pageSize());
      pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
      TRichPrinter richPrinter(pdf);
      ConfigureRichPrinter(richPrinter);
      richPrinter.PageCounterFooter = true;
      richPrinter.PrintRichEdit(*RichEdit1->document(), 1);
    } catch (const ELinePrinter& e) {
      file.cancelWriting();
      CannotCreate(out, QString::fromUtf8(e.what()));
      return;
    }
    if (!file.commit()) {
      CannotCreate(out, file.errorString());
      return;
    }
  }
  if (!OpenWithDefaultProgram || !OpenWithDefaultProgram(out)) WrittenButNotShown(out);
}

void TEditForm::SpeedButton17Click() {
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
  QString error;
  for (const Picture& pic : found) {
    const QImage image = copy->resource(QTextDocument::ImageResource, QUrl(pic.format.name())).value<QImage>();
    if (image.isNull()) continue;
    if (pictures == 0 && !QDir(info.absolutePath()).mkpath(pictureFolder)) {
      CannotCreate(info.absoluteDir().filePath(pictureFolder), QString());
      return;
    }
    // Every character of the fragment is the same picture.
    for (int k = 0; k < pic.length; ++k) {
      const QString name = pictureFolder + QString("/picture%1.png").arg(++pictures);
      QByteArray png;
      {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
      }
      if (!WriteWhole(info.absoluteDir().filePath(name), png, &error)) {
        CannotCreate(info.absoluteDir().filePath(name), error);
        return;
      }
      QTextCursor c(copy.get());
      c.setPosition(pic.position + k);
      c.setPosition(pic.position + k + 1, QTextCursor::KeepAnchor);
      QTextImageFormat named = pic.format;
      named.setName(QString(QUrl::toPercentEncoding(name, "/")));
      c.setCharFormat(named);
    }
  }
  const QString html = WithMonospaceFallback(copy->toHtml());
  if (!WriteWhole(out, html.toUtf8(), &error)) {
    CannotCreate(out, error);
    return;
  }
  if (!OpenWithDefaultProgram || !OpenWithDefaultProgram(out)) WrittenButNotShown(out);
}

QString TEditForm::HandOverFolder() {
  // One private folder per run (readable by the user only), so that a copy
  // overwrites nothing of the user's and no other user can swap it.
  static QTemporaryDir* folder = [] {
    auto* dir = new QTemporaryDir(QDir::temp().filePath("Kalorvisto-XXXXXX"));
    dir->setAutoRemove(false);  // the word processor may still read it after we end
    return dir;
  }();
  return folder->isValid() ? folder->path() : QString();
}

void TEditForm::HandOver(int notFoundText, int copyFailedText) {
  const QString folder = HandOverFolder();
  if (folder.isEmpty()) {
    ShowMessageBox(Txt(1020) + " (" + Native(QDir::tempPath()) + ")", MsgKind::Warning, MbOK);
    return;
  }
  const QString copy = QDir(folder).filePath(QString::fromStdString(HandOverCopyName(S(Filename))));
  QString error;
  if (!SaveRichTextFile(*RichEdit1->document(), copy, &error)) {
    ShowMessageBox(Txt(copyFailedText) + " (" + Native(copy) + ")", MsgKind::Warning, MbOK);
    return;
  }
  // LibreOffice Writer, else the desktop's program for rich text.
  for (const char* name : {"soffice", "libreoffice"}) {
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
    if (!program.isEmpty() && StartProgram && StartProgram(program, {"--writer", copy})) return;
  }
  if (OpenWithDefaultProgram && OpenWithDefaultProgram(copy)) return;
  ShowMessageBox(Txt(notFoundText), MsgKind::Warning, MbOK);
}

void TEditForm::WordEditorClick() { HandOver(1018, 1019); }

void TEditForm::OpenOfficeWriterClick() { HandOver(1023, 1024); }

}  // namespace kalorvisto
