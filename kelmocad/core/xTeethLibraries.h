#pragma once
// xTeethLibraries: the registry of the installed teeth libraries.  Made with the program's data
// folder ("Resources/database/"), it loads every sub-folder of its "teeth_libraries" folder (the
// name matched without regard to case) that holds a readable "meta_data.xml", with the crown
// meshes from ".xpd" files, and keeps the libraries by GUID: a later folder with the same GUID
// replaces the earlier, the folders read in the order of their names.  A folder without a
// description, or whose description does not parse, is skipped and logged, and so is a data
// folder without a libraries folder (the registry is then empty).
//
// @warning GUI thread only.

#include "xTeethLibrary.h"

#include <QString>

#include <map>
#include <memory>

class xTeethLibraries {
 public:
  explicit xTeethLibraries(QString folder);
  const QString& GetFolder() const { return folder; }

  // Null when no library has that GUID.
  xTeethLibrary* GetLibrary(const QString& guid) const;
  const std::map<QString, std::unique_ptr<xTeethLibrary>>& GetLibraries() const { return libraries; }

 private:
  void Load();

  QString folder;
  std::map<QString, std::unique_ptr<xTeethLibrary>> libraries;
};
