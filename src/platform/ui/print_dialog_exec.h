#pragma once
// Runs Qt's print dialog so that nothing opens the file a print to a file
// is to write before the program's own checks have passed. Qt's dialog,
// as it is confirmed, opens the chosen name itself (for appending, to see
// whether it may be written) and removes a file it made so: through a link
// another user planted under the name it would make a file where the link
// points and then remove the link, so that the safe writer never sees it.
//
// Here the dialog's confirmation checks the name first, as every save
// checks it: a planted link, a folder, a name in a folder that takes no
// file is refused with the reason and the dialog stays open; an existing
// file is asked about. Then the dialog goes on with a file of the run's
// own in place of the name, so that it opens only that, and the printer
// gets the chosen name back afterwards; PrintToFile then writes it through
// the safe writer.
class QPrintDialog;

namespace kalorvisto {

// The dialog's exec(), with the checks above.
int ExecPrintDialog(QPrintDialog& dialog);

}  // namespace kalorvisto
