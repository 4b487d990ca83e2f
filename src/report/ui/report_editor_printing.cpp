// The report editor's Print and Preview through the rich-text printer, and
// the PDF a print of the report to a file proposes.
#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <functional>

#include "platform/message_box.h"
#include "platform/ui/print_file_proposal.h"
#include "report/print_settings.h"
#include "report/report_export_names.h"
#include "report/ui/preview_form.h"
#include "report/ui/print_messages.h"
#include "report/ui/print_rich_printer.h"
#include "report/ui/report_editor.h"
#include "shell/model.h"

namespace kalorvisto {
namespace {

// A stored setting that must be there and is not ends the print command with
// the reason.
bool PrintSettingsReadable(const std::function<void()>& read) {
  // Only PrintSettingsError is turned into a message; any other exception passes on to the caller.
  // What read had already stored before the throw stays stored.
  try {
    read();
    return true;
  } catch (const PrintSettingsError& e) {
    ShowMessageBox(e.what(), MsgKind::Error, MbOK);
    return false;
  }
}

}  // namespace

// Lays the text out with a printer object of its own, set up by the same ConfigureRichPrinter as
// the real print. The count therefore follows the current margins, header and orientation.
int TEditForm::PrintPageCount(QPrinter& printer) {
  TRichPrinter richPrinter(printer);
  ConfigureRichPrinter(richPrinter);
  return richPrinter.PageCount(*RichEdit1->document());
}

void TEditForm::PrintRichEdit(QPrinter& printer) {
  TRichPrinter richPrinter(printer);
  ConfigureRichPrinter(richPrinter);
  // The pages chosen in the print dialog (0: from the first, to the last).
  try {
    richPrinter.PrintRichEdit(*RichEdit1->document(), 1, printer.fromPage(), printer.toPage());
  } catch (const ELinePrinter& e) {
    // A failed print ends with a message over the editor; the exception goes no further.
    ShowPrintError(QString::fromUtf8(e.what()), this);
  }
}

void TEditForm::Print() {
  // The settings are read before the dialog opens, so a missing one is told before the user has
  // chosen anything. The logo's file name is dropped here; this call fills the dimensions and
  // checks that they are there.
  if (!PrintSettingsReadable([this] {
        LoadLogoSettings();
        ApplyPrintHeaderSettings();
      }))
    return;
  QPrinter printer(QPrinter::HighResolution);
  const int pages = PrintPageCount(printer);
  // Without a dialog to ask, nothing is printed, just as on Cancel.
  if (!AskPrint || !AskPrint(printer, pages)) return;
  // ApplyLogo reads the logo settings afresh and can throw again, hence the second guard.
  if (!PrintSettingsReadable([this] { ApplyLogo(); })) return;
  PrintRichEdit(printer);
}

// The example's report gets a PDF name in the user's folder. For any other report, and for a text
// without a name, InUsersFolderIfExample gives an empty string and ReportPrintFileName decides
// from the file, the project and the current folder.
QString TEditForm::PrintFileName() const {
  const QString pdf = QFileInfo(QString::fromStdString(ExportFileName(Filename.toStdString(), ".pdf"))).fileName();
  if (const QString users = InUsersFolderIfExample(pdf); !users.isEmpty()) return users;
  return QString::fromStdString(
      ReportPrintFileName(Filename.toStdString(), Model().ProjectName, QDir::currentPath().toStdString()));
}

// The dialog keeps a pointer to printer, which must outlive it. The caller owns the dialog but the
// editor is its parent, so it has to be released before the editor goes.
std::unique_ptr<QPrintDialog> TEditForm::MakePrintDialog(QPrinter& printer, int pageCount) {
  auto dialog = std::make_unique<QPrintDialog>(&printer, this);
  dialog->setOption(QAbstractPrintDialog::PrintPageRange, true);
  dialog->setMinMax(1, std::max(1, pageCount));
  // The range starts as the whole report: 7 pages give 1 to 7. A count of 0 is raised to 1, so the
  // range is never upside down.
  printer.setFromTo(1, std::max(1, pageCount));
  // Printed to a file, the report becomes its own PDF beside it, not a file
  // named after its printed header in the home folder.
  ProposePrintFile(*dialog, PrintFileName());
  return dialog;
}

// Runs the three steps in order and stops at the first setting that cannot be read; false means
// the reason has been shown and no output should follow.
bool TEditForm::PrintSettingsForOutput() {
  return PrintSettingsReadable([this] {
    LoadLogoSettings();
    ApplyPrintHeaderSettings();
    ApplyLogo();
  });
}

// Copies the editor's stored settings into a printer object. Counting, printing and preview all
// pass through here, so a new setting has to be added in this one place for the three to agree.
void TEditForm::ConfigureRichPrinter(TRichPrinter& printer) const {
  const RichPrinterSettings& s = RichPrinter1;
  // The margins are plain numbers in the unit UnitInches names, so unit and margins must be handed
  // over together.
  printer.SetMeasureUnit(s.UnitInches ? TMeasureUnit::muInches : TMeasureUnit::muMillimeters);
  RichPrintLayout& layout = printer.Layout();
  layout.SaveMargins = s.SaveMargins;
  layout.SetMarginTop(s.MarginTop);
  layout.SetMarginBottom(s.MarginBottom);
  layout.SetMarginLeft(s.MarginLeft);
  layout.SetMarginRight(s.MarginRight);
  layout.LogoTop = s.LogoTop;
  layout.LogoLeft = s.LogoLeft;
  layout.LogoWidth = s.LogoWidth;
  layout.LogoHeight = s.LogoHeight;
  layout.BorderOffset = s.BorderOffset;
  layout.Header = s.Header.toStdString();
  layout.HeaderFormat = s.HeaderFormat.toStdString();
  layout.Footer = s.Footer.toStdString();
  layout.FooterFormat = s.FooterFormat.toStdString();
  layout.PageBorders = s.PageBorders ? unsigned(pbAll) : 0u;
  printer.Font_HeaderFooter = s.FontHeaderFooter;
  printer.SetBitmapLogo(s.BitmapLogo);
  printer.SetTitle(s.Title);
  printer.SetOrientation(s.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void TEditForm::Preview() {
  if (!PrintSettingsReadable([this] {
        LoadLogoSettings();
        ApplyPrintHeaderSettings();
        ApplyLogo();
      }))
    return;
  QPrinter printer(QPrinter::HighResolution);
  TRichPrinter richPrinter(printer);
  ConfigureRichPrinter(richPrinter);
  // An editor that is not in an MDI subwindow gives null here, and the preview is then made
  // without an MDI area.
  QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
  TRichPreviewForm* preview = richPrinter.PrintRichEditPreview(*RichEdit1->document(), sub ? sub->mdiArea() : nullptr);
  // No preview form may come back. One that does gets the same PDF name as the editor's own print,
  // so that printing from either proposes the same file.
  if (preview != nullptr)
    preview->PrintFile = PrintFileName();
}

}  // namespace kalorvisto
