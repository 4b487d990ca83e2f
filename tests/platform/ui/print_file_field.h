#pragma once
// What the print-to-file name of Qt's own print dialog reads, as the user
// sees it.
#include <QLineEdit>
#include <QPrintDialog>
#include <QString>

namespace kalorvisto {

inline QString PrintFileField(const QPrintDialog& dialog) {
  const QLineEdit* field = dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
  return field != nullptr ? field->text() : QString();
}

}  // namespace kalorvisto
