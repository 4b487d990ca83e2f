#include "platform/ui/print_file_proposal.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>

namespace kalorvisto {
namespace {

// The name field of the print-to-file choice in Qt's own print dialog.
QLineEdit* FileNameField(const QPrintDialog& dialog) {
  return dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
}

}  // namespace

void ProposePrintFile(QPrintDialog& dialog, const QString& file) {
  const QPrinter* printer = dialog.printer();
  if (printer != nullptr && !printer->outputFileName().isEmpty()) return;
  if (QLineEdit* field = FileNameField(dialog)) field->setText(QDir::toNativeSeparators(file));
}

}  // namespace kalorvisto
