#pragma once
// Helpers of the printer and preview tests: report-like documents, PDF
// printers at a fixed resolution, the text of a PDF page and the preview a
// workspace shows.
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>
#include <memory>

#include "report/ui/preview_form.h"

namespace kalorvisto::testing {

// `lines` numbered paragraphs of a report in Courier New 10.
inline std::unique_ptr<QTextDocument> ReportDocument(int lines) {
  auto doc = std::make_unique<QTextDocument>();
  doc->setDefaultFont(QFont("Courier New", 10));
  QTextCursor c(doc.get());
  for (int i = 1; i <= lines; ++i) {
    if (i > 1) c.insertBlock();
    c.insertText(QString("Temperature at node %1: %2 degrees").arg(i).arg(20.0 + i, 0, 'f', 2));
  }
  return doc;
}

inline std::unique_ptr<QPrinter> PdfPrinter(const QString& file, int dpi = 600) {
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setResolution(dpi);
  p->setPageSize(QPageSize(QPageSize::A4));
  p->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  p->setOutputFileName(file);
  return p;
}

inline bool HavePoppler() {
  return !QStandardPaths::findExecutable("pdftotext").isEmpty() &&
         !QStandardPaths::findExecutable("pdfinfo").isEmpty() &&
         !QStandardPaths::findExecutable("pdftoppm").isEmpty();
}

inline int PdfPageCount(const QString& file) {
  QProcess p;
  p.start("pdfinfo", {file});
  p.waitForFinished();
  for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
    if (line.startsWith("Pages:")) return line.mid(6).trimmed().toInt();
  return -1;
}

// The text of a page, or of the band from `topMm` to `bottomMm` of it (text
// that the page's clipping hides still sits in the file; the band leaves
// out what lies beyond the text area).
inline QString PdfPageText(const QString& file, int page, double topMm = -1, double bottomMm = -1) {
  QProcess p;
  QStringList args{"-f", QString::number(page), "-l", QString::number(page), "-layout"};
  if (topMm >= 0) {
    auto pt = [](double mm) { return QString::number(static_cast<int>(mm / 25.4 * 72)); };
    args << "-x" << "0" << "-y" << pt(topMm) << "-W" << pt(1000) << "-H" << pt(bottomMm - topMm);
  }
  p.start("pdftotext", args << file << "-");
  p.waitForFinished();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Page `page` of the PDF as a grey (or colour) picture at `dpi`, without
// smoothing of lines, so that a thin frame line still blackens its pixels.
inline QImage PdfPageImage(const QString& file, int page, int dpi, const QString& outDir, bool grey = true) {
  QProcess p;
  const QString base = outDir + "/page";
  QStringList args{"-f", QString::number(page), "-l", QString::number(page), "-r", QString::number(dpi)};
  if (grey) args << "-gray";
  p.start("pdftoppm", args << "-aaVector" << "no" << "-singlefile" << "-png" << file << base);
  p.waitForFinished();
  return QImage(base + ".png");
}

// The print preview opened last in the workspace; none when it shows none.
inline TRichPreviewForm* ShownPreview(QMdiArea* area) {
  TRichPreviewForm* shown = nullptr;
  for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
    if (auto* preview = qobject_cast<TRichPreviewForm*>(sub->widget())) shown = preview;
  return shown;
}

}  // namespace kalorvisto::testing
