#pragma once
// xTeethLibraries: the registry of the installed teeth libraries, read from one folder (the
// program's "Resources/database/").  So far it keeps the folder only; the libraries themselves
// come with the reconstruction variants.
//
// @warning GUI thread only.

#include <QString>

class xTeethLibraries {
 public:
  explicit xTeethLibraries(QString folder) : folder(std::move(folder)) {}
  const QString& GetFolder() const { return folder; }

 private:
  QString folder;
};
