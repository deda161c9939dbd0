/*
 * Lists a folder's project files and loads each one's store just long enough to read its
 * description.
 */
#include "CollectProjects.h"

#include "CXml.h"
#include "ProjectRow.h"

#include <QDir>
#include <QFileInfo>

QStringList CollectProjects(const QString& folder, QList<ProjectRow>& rows) {
  QStringList names;
  const QDir dir(folder);
  const QFileInfoList entries =
      dir.entryInfoList({"*.pr"}, QDir::Files, QDir::Name | QDir::IgnoreCase);
  for (const QFileInfo& info : entries) {
    // The name filter ignores case, so "A.PR" gets this far and is dropped here.
    if (info.suffix() != "pr") continue;
    ProjectRow row;
    row.fileName = info.fileName();
    CXml store;
    if (store.LoadFromFile(info.filePath()) == 0) store.GetStringData(QString("DESCRIPTION"), row.description);
    row.lastModified = info.lastModified();
    row.folder = folder;
    // Rows already in the list stay; names holds only this call's files.
    rows.append(row);
    names << row.fileName;
  }
  return names;
}
