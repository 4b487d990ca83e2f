/*
 * Keeps named values in a QSettings INI file under the three-part key root/subkey/name. Each part
 * goes through Part first, so that a slash inside a name cannot open a further group. Text and
 * binary values share the same keys and are told apart on reading by the type of the stored
 * QVariant. Whatever changes the store calls sync straight away, so that the change reaches the
 * file without waiting for the event loop or for exit.
 */
#include "platform/ui/qt_settings.h"

#include <QByteArray>
#include <QVariant>

namespace kalorvisto {
namespace {

// A name as one QSettings key part: the separators '/' and '\' and the
// escape character itself are written as %XX, everything else as it is.
QString Part(const std::string& name) {
  // One pass over the characters, so an escape just written is not escaped again: "a/b%c" becomes
  // "a%2Fb%25c".
  QString out;
  for (QChar c : QString::fromStdString(name)) {
    if (c == u'%') out += QStringLiteral("%25");
    else if (c == u'/') out += QStringLiteral("%2F");
    else if (c == u'\\') out += QStringLiteral("%5C");
    else out += c;
  }
  return out;
}

QString Group(const std::string& root, const std::string& subkey) { return Part(root) + u'/' + Part(subkey); }

// QSettings has no empty groups: a subkey created without values holds this
// marker, which no escaped value name can equal.
const QString kMarker = QStringLiteral("%");

QString Key(const std::string& root, const std::string& subkey, const std::string& name) {
  return Group(root, subkey) + u'/' + Part(name);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Kalorvisto"),
                                            QStringLiteral("Kalorvisto"))) {}

QtSettingsStore::QtSettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat)) {}

bool QtSettingsStore::SubkeyExists(const std::string& root, const std::string& subkey) {
  // The group prefix stays on the shared settings_ object until endGroup, so the two calls must
  // remain paired; otherwise later keys would land inside this group.
  settings_->beginGroup(Group(root, subkey));
  // A subkey exists when it holds at least one key directly, and the marker counts as one.
  const bool exists = !settings_->childKeys().isEmpty();
  settings_->endGroup();
  return exists;
}

void QtSettingsStore::CreateSubkey(const std::string& root, const std::string& subkey) {
  // A subkey that already has a value or the marker is left as it is, without a write to the file.
  if (SubkeyExists(root, subkey)) return;
  settings_->setValue(Group(root, subkey) + u'/' + kMarker, QString());
  settings_->sync();
}

std::optional<std::string> QtSettingsStore::ReadValue(const std::string& root, const std::string& subkey,
                                                      const std::string& name) {
  const QVariant v = settings_->value(Key(root, subkey, name));
  // Bytes stored by WriteBinary come back as a QByteArray and give nullopt here instead of being
  // passed off as text; ReadBinary refuses text in the same way.
  if (!v.isValid() || v.typeId() != QMetaType::QString) return std::nullopt;
  return v.toString().toStdString();
}

void QtSettingsStore::WriteValue(const std::string& root, const std::string& subkey, const std::string& name,
                                 const std::string& value) {
  settings_->setValue(Key(root, subkey, name), QString::fromStdString(value));
  settings_->sync();
}

std::optional<std::vector<uint8_t>> QtSettingsStore::ReadBinary(const std::string& root, const std::string& subkey,
                                                                 const std::string& name) {
  const QVariant v = settings_->value(Key(root, subkey, name));
  if (!v.isValid() || v.typeId() != QMetaType::QByteArray) return std::nullopt;
  const QByteArray bytes = v.toByteArray();
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

void QtSettingsStore::WriteBinary(const std::string& root, const std::string& subkey, const std::string& name,
                                  const std::vector<uint8_t>& bytes) {
  // The length is passed explicitly, so zero bytes inside the data are kept and do not end it.
  settings_->setValue(Key(root, subkey, name),
                      QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  settings_->sync();
}

void InstallQtSettingsStore() {
  // Static, so that the address handed over stays valid after this function returns; a second call
  // passes on the same object.
  static QtSettingsStore store;
  SetSettingsStore(&store);
}

}  // namespace kalorvisto
