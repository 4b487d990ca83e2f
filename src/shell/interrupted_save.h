#pragma once
// Before a project or material file is read: a save written in place that
// was interrupted on it (a kill, a crash) may have left it cut, with a
// complete copy of its previous text beside it. The user is asked whether
// to put that copy back or to open the file as it is.
#include <string>

namespace kalorvisto {

// Asks through the message box when the file has such a copy: Yes puts the
// copy's text back into the file (and removes the copy), No leaves file and
// copy as they are. A copy that cannot be put back is said and kept.
void OfferInterruptedSaveCopy(const std::string& fileName);

}  // namespace kalorvisto
