// The print settings the report editor hands to the rich-text printer: the
// header and its font, the logo, frame lines, page numbering and the
// margins of Page setup.
#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>

#include "platform/message_box.h"
#include "platform/settings.h"
#include "report/print_settings.h"
#include "report/ui/report_editor.h"
#include "report/ui/report_editor_shared.h"
#include "shell/text_table.h"

namespace kalorvisto {

using namespace editor_shared;

namespace {

// The built-in logo printed when no logo file is chosen.
QImage BuiltInLogo() {
  QImage img(250, 200, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QLinearGradient g(0, 200, 0, 40);
  g.setColorAt(0, QColor(200, 30, 20));
  g.setColorAt(1, QColor(250, 190, 40));
  QPainterPath flame;
  flame.moveTo(125, 190);
  flame.cubicTo(40, 170, 70, 90, 115, 30);
  flame.cubicTo(110, 90, 160, 90, 150, 50);
  flame.cubicTo(210, 110, 200, 175, 125, 190);
  p.fillPath(flame, g);
  p.setPen(Qt::black);
  p.setFont(QFont("Times New Roman", 20, QFont::Bold));
  p.drawText(QRect(0, 150, 250, 50), Qt::AlignCenter, "Kalorvisto");
  return img;
}

}  // namespace

void TEditForm::SetUpPrinter() {
  RichPrinter1.BitmapLogo = BuiltInLogo();
  // The printer starts in the stored print direction of graphics; stored
  // margin settings decide at activation.
  RichPrinter1.Landscape = !ReadGraphicsPortrait();
}

void TEditForm::ApplyPrintHeaderSettings() {
  const HeaderSettings header = ReadHeaderSettings();
  PrintState().PrintHeaderText = header.text;
  QFont font(QString::fromStdString(header.font.name));
  font.setPointSize(header.font.size);
  font.setBold(header.font.style.bold);
  font.setItalic(header.font.style.italic);
  font.setUnderline(header.font.style.underline);
  font.setStrikeOut(header.font.style.strikeOut);
  RichPrinter1.FontHeaderFooter = font;
  // The platform's colour value: red in the low byte.
  const uint32_t c = header.font.color;
  RichPrinter1.ColourHeaderFooter = QColor(c & 255, (c >> 8) & 255, (c >> 16) & 255);
  RichPrinter1.Title = QString::fromStdString(header.text);
  RichPrinter1.PageBorders = PrintState().FrameLines;
}

QString TEditForm::LoadLogoSettings() {
  // A logo subkey without one of its four dimensions throws: the print or
  // preview command stops there.
  const LogoSettings logo = ReadLogoSettings();
  TopLogo = logo.top;
  LeftLogo = logo.left;
  WidthLogo = logo.width;
  HeightLogo = logo.height;
  if (Settings().SubkeyExists(kSettingsRoot, "BedrijfsLogo")) PrintState().NoLogo = logo.noLogo;
  return QString::fromStdString(logo.fileName);
}

void TEditForm::ApplyLogo() {
  const QString logoFile = LoadLogoSettings();
  if (!logoFile.isEmpty()) {
    RichPrinter1.LogoTop = TopLogo;
    RichPrinter1.LogoLeft = LeftLogo;
    RichPrinter1.LogoWidth = WidthLogo;
    RichPrinter1.LogoHeight = HeightLogo;
    QImage logo;
    if (QFileInfo::exists(logoFile) && logo.load(logoFile)) RichPrinter1.BitmapLogo = logo;
  } else if (PrintState().NoLogo) {
    RichPrinter1.BitmapLogo = QImage();
  }
}

void TEditForm::ToggleFrameLines() {
  PrintState().FrameLines = !PrintState().FrameLines;
  Kaderlijnenrondom1->setChecked(PrintState().FrameLines);
  WriteFrameLinesSetting(PrintState().FrameLines);
}

void TEditForm::TogglePageNumbering() {
  PageNumbering = !PageNumbering;
  ShowMessageBox(Txt(PageNumbering ? 650 : 651), MsgKind::Information, MbOK);
  Paginasnummeren1->setChecked(PageNumbering);
  WriteBoolSetting("PaginasNummerenPrint", "PaginasNummeren", PageNumbering);
}

void TEditForm::PageSetup() {
  QPrinter printer;
  const double factor = RichPrinter1.UnitInches ? 1000.0 : 100.0;
  const QPageLayout::Unit unit = RichPrinter1.UnitInches ? QPageLayout::Inch : QPageLayout::Millimeter;
  auto shown = [&](double v) { return Round(v * factor) / factor; };
  printer.setPageMargins(QMarginsF(shown(RichPrinter1.MarginLeft), shown(RichPrinter1.MarginTop),
                                   shown(RichPrinter1.MarginRight), shown(RichPrinter1.MarginBottom)),
                         unit);
  if (AskPageSetup) AskPageSetup(printer);
  // Whichever button closed the box, the margins are those it showed.
  const QMarginsF m = printer.pageLayout().margins(unit);
  RichPrinter1.MarginLeft = shown(m.left());
  RichPrinter1.MarginTop = shown(m.top());
  RichPrinter1.MarginRight = shown(m.right());
  RichPrinter1.MarginBottom = shown(m.bottom());
}

}  // namespace kalorvisto
