#pragma once
// A browser window on a data folder and a study database of its own (both in one temporary
// folder), with its settings panel, so that every test starts from empty stores.  Message boxes
// are recorded, not shown.

#include "DataFolder.h"
#include "KelmoOpen.h"
#include "TBrowserSettingsPanel.h"
#include "TKelmoViewImpl.h"
#include "TXmlDatabase.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

namespace vltest::settings {

inline void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsPanelFixture {
 public:
  explicit SettingsPanelFixture(int messageAnswer = 0x00000400 /* Ok */) : messages(messageAnswer) {
    vltest::App();
    data = root.path() + "/data/";
    database = root.path() + "/db/";
    QDir().mkpath(data);
    QDir().mkpath(database + "Storage");
    QSettings(data + "database.set", QSettings::IniFormat).setValue("DataBase/Path", database);
    override_ = std::make_unique<vltest::DataFolderOverride>(root.path() + "/data");
    window = std::make_unique<TKelmoViewImpl>(nullptr, 0);
    panel = window->SettingsPanel();
  }
  ~SettingsPanelFixture() {
    window.reset();
    override_.reset();
  }
  SettingsPanelFixture(const SettingsPanelFixture&) = delete;
  SettingsPanelFixture& operator=(const SettingsPanelFixture&) = delete;

  QString Path(const QString& name) const { return root.path() + "/" + name; }
  QVariant DatabaseSet(const QString& key) const {
    return QSettings(data + "database.set", QSettings::IniFormat).value(key);
  }

  // Gives the window's database one study row and its Storage an image and a hidden file.
  void FillDatabase() {
    window->XmlDatabase()->AddStudyRow({{"study_instance_UID", "DOE^JOHN_CT_1234"}, {"patient_name", "Doe^John"}});
    window->XmlDatabase()->Save(database);
    WriteFile(database + "Storage/DOE^JOHN_CT_1234/SER_1/IM0001.dcm", QByteArray(1000, 'x'));
    WriteFile(database + "Storage/DOE^JOHN_CT_1234/SER_1/.hidden", "kept");
    WriteFile(database + "Storage/DOE^JOHN_CT_1234/changesStudy.ini", "[General]\nx=1\n");
  }

  QTemporaryDir root;
  QString data;
  QString database;
  vltest::MessageRecorder messages;
  std::unique_ptr<TKelmoViewImpl> window;
  TBrowserSettingsPanel* panel = nullptr;

 private:
  std::unique_ptr<vltest::DataFolderOverride> override_;
};

}  // namespace vltest::settings
