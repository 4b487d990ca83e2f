#pragma once
// Qt's own texts in the program's language: the file, print, page set-up and
// colour dialogs and the standard buttons of a message box come from Qt, not
// from the program's text table. English is Qt's own language; for Dutch the
// program loads the translation that comes with Qt ("qtbase_nl.qm"). Where
// that file is absent Qt simply stays English, without a message.
#include <QString>

namespace kalorvisto {

// Installs Qt's Dutch translation from `folder` (dutch) or removes it
// (English). True when Qt now speaks Dutch.
bool ApplyQtLanguage(bool dutch, const QString& folder);
// The same from the translations folder of the Qt the program runs on.
bool ApplyQtLanguage(bool dutch);

}  // namespace kalorvisto
