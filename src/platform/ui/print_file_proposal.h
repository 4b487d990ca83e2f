#pragma once
// The file a print dialog proposes when the user prints to a file. Qt's
// dialog makes one up from the document's title in the home folder, which
// for a report is its printed header ("Kalorvisto -- Berekening ... --");
// the caller proposes the name that belongs to what is printed instead.
#include <QString>

class QPrintDialog;

namespace kalorvisto {

// Puts `file` into the dialog's print-to-file name. A printer that already
// writes to a file of its own keeps that file.
void ProposePrintFile(QPrintDialog& dialog, const QString& file);

}  // namespace kalorvisto
