#include "platform/ui/qt_translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "shell/text_table.h"

namespace kalorvisto {
namespace {

// Qt's Dutch, except for the captions of the standard buttons: those say
// the program's own words, so that a Cancel button of a file or print
// dialog reads as every other Cancel button of the program does.
class QtTextsInProgramWords : public QTranslator {
 public:
  bool Load(const QString& folder) { return qt_.load(QStringLiteral("qtbase_nl"), folder); }
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override {
    if (const int id = ButtonWordId(sourceText); id != 0) {
      const QString word = QString::fromStdString(TextIn(id, true)).remove('&');
      return sourceText[0] == '&' ? '&' + word : word;
    }
    return qt_.translate(context, sourceText, disambiguation, n);
  }
  bool isEmpty() const override { return qt_.isEmpty(); }

 private:
  static int ButtonWordId(const char* source) {
    if (source == nullptr) return 0;
    const QLatin1StringView s(source);
    if (s == QLatin1StringView("Cancel") || s == QLatin1StringView("&Cancel")) return kCancelWord;
    if (s == QLatin1StringView("OK") || s == QLatin1StringView("&OK")) return kOkWord;
    return 0;
  }
  static constexpr int kCancelWord = 290;
  static constexpr int kOkWord = 1132;
  QTranslator qt_;
};

// The one translator of Qt's own texts, installed while the program runs in
// Dutch, and the folder it came from.
QtTextsInProgramWords*& QtTexts() {
  static QtTextsInProgramWords* translator = nullptr;
  return translator;
}
QString& QtTextsFolder() {
  static QString folder;
  return folder;
}

void RemoveQtTexts() {
  QtTextsInProgramWords*& t = QtTexts();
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
  auto* t = new QtTextsInProgramWords;
  if (!t->Load(folder)) {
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
