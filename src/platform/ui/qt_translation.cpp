#include "platform/ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace kalorvisto {
namespace {

// The one translator of Qt's own texts, installed while the program runs in
// Dutch, and the folder it came from.
QTranslator*& QtTexts() {
  static QTranslator* translator = nullptr;
  return translator;
}
QString& QtTextsFolder() {
  static QString folder;
  return folder;
}

void RemoveQtTexts() {
  QTranslator*& t = QtTexts();
  if (!t) return;
  QCoreApplication::removeTranslator(t);
  delete t;
  t = nullptr;
}

}  // namespace

bool ApplyQtLanguage(bool dutch, const QString& folder) {
  // Already in force: installing again would only make every window take
  // its texts anew.
  if (dutch && QtTexts() && QtTextsFolder() == folder) return true;
  RemoveQtTexts();
  if (!dutch) return false;
  auto* t = new QTranslator;
  if (!t->load(QStringLiteral("qtbase_nl"), folder)) {
    delete t;
    return false;
  }
  QCoreApplication::installTranslator(t);
  QtTexts() = t;
  QtTextsFolder() = folder;
  return true;
}

bool ApplyQtLanguage(bool dutch) { return ApplyQtLanguage(dutch, QLibraryInfo::path(QLibraryInfo::TranslationsPath)); }

}  // namespace kalorvisto
