#pragma once
// The settings store over QSettings: each root a group, each subkey a group
// inside it, values as text, the one Double as its 8 bytes. Names are
// escaped so that a root holding a path (the recent-files key) stays one
// group.
#include <QSettings>
#include <QString>
#include <memory>

#include "platform/settings.h"

namespace kalorvisto {

class QtSettingsStore : public SettingsStore {
 public:
  // The per-user settings of organisation and application "Kalorvisto".
  QtSettingsStore();
  // Settings kept in the given INI file (tests).
  explicit QtSettingsStore(const QString& iniFile);

  bool SubkeyExists(const std::string& root, const std::string& subkey) override;
  void CreateSubkey(const std::string& root, const std::string& subkey) override;
  std::optional<std::string> ReadValue(const std::string& root, const std::string& subkey,
                                       const std::string& name) override;
  void WriteValue(const std::string& root, const std::string& subkey, const std::string& name,
                  const std::string& value) override;
  std::optional<std::vector<uint8_t>> ReadBinary(const std::string& root, const std::string& subkey,
                                                 const std::string& name) override;
  void WriteBinary(const std::string& root, const std::string& subkey, const std::string& name,
                   const std::vector<uint8_t>& bytes) override;

 private:
  std::unique_ptr<QSettings> settings_;
};

// Installs the per-user QSettings store as the program's settings store.
void InstallQtSettingsStore();

}  // namespace kalorvisto
