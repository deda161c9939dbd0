#pragma once
// xCrossSectionsDatabase: the bar cross-section library, one project file pair per cross-section
// in one folder (the same as the teeth libraries').  So far it keeps the folder only; reading the
// pairs comes with the bar construction.
//
// @warning GUI thread only.

#include <QString>

class xCrossSectionsDatabase {
 public:
  explicit xCrossSectionsDatabase(QString folder) : folder(std::move(folder)) {}
  const QString& GetFolder() const { return folder; }

 private:
  QString folder;
};
