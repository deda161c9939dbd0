#pragma once
// The browser window on a study database of its own: "database.set" of the test process's data
// folder names a fresh folder for the life of the object, so the tests of one binary never share
// a database.

#include "DataFolder.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

namespace vltest::browser {

class PrivateDatabase {
 public:
  PrivateDatabase() {
    QSettings set(AppDataFolder() + "database.set", QSettings::IniFormat);
    previous_ = set.value("DataBase/Path");
    set.setValue("DataBase/Path", folder_.path() + "/");
  }
  ~PrivateDatabase() {
    QSettings set(AppDataFolder() + "database.set", QSettings::IniFormat);
    if (previous_.isValid()) {
      set.setValue("DataBase/Path", previous_);
    } else {
      set.remove("DataBase/Path");
    }
  }
  PrivateDatabase(const PrivateDatabase&) = delete;
  PrivateDatabase& operator=(const PrivateDatabase&) = delete;

  QString Path() const { return folder_.path() + "/"; }

 private:
  QTemporaryDir folder_;
  QVariant previous_;
};

}  // namespace vltest::browser
