#pragma once
// The two tables of the RWS fire curve of a side or face, without and with
// its cooling phase, built from the record's fire duration and start
// temperature. The boundary form builds them as the user types; the project
// readers build those the file does not hold, so that a problem read back
// holds the tables it was saved with.
#include "shell/model.h"

namespace kalorvisto {

enum class RwsBuildResult {
  Refused,  // duration 0 or less: nothing changed
  Built,
  Clamped,  // duration above MaxFireDuration: built for the maximum
};

// Rebuilds the RWS table of the record for fire duration `duration` [min]:
// the table with cooling phase when withCooling, else the one without. Sets
// QDuurTan (clamped to MaxFireDuration). InclAfkoelfase is not changed; the
// other table keeps its points. The start temperature is the record's TEMPTNUL.
RwsBuildResult BuildRwsTables(TTempRandvoorwaarden& record, double duration, bool withCooling);

}  // namespace kalorvisto
