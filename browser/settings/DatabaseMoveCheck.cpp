#include "DatabaseMoveCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

const char* const kListFiles[] = {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"};

QString Tr(const char* text) { return QCoreApplication::translate("TBrowserSettingsPanel", text); }

QString Canonical(const QString& folder) {
  const QFileInfo info(folder);
  const QString path = info.exists() ? info.canonicalFilePath() : info.absoluteFilePath();
  return QDir::cleanPath(path) + '/';
}

}  // namespace

bool HoldsWholeDatabase(const QString& folder) {
  const QDir dir(folder);
  for (const char* list : kListFiles) {
    if (!QFileInfo(dir.filePath(list)).isFile()) return false;
  }
  return true;
}

QString DatabaseMoveRefusal(const QString& currentFolder, const QString& chosen) {
  const QString current = Canonical(currentFolder);
  const QString target = Canonical(chosen);
  if (target.startsWith(current)) {
    return Tr("The chosen folder is the database folder or lies inside it:\n%1").arg(chosen);
  }
  const QDir dir(chosen);
  const QFileInfo storage(dir.filePath("Storage"));
  if (storage.exists() || storage.isSymLink()) {
    const bool empty = storage.isDir() && !storage.isSymLink() &&
                       QDir(storage.filePath())
                           .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                           .isEmpty();
    if (!empty) return Tr("The chosen folder already holds a Storage folder:\n%1").arg(chosen);
  }
  QStringList found;
  for (const char* list : kListFiles) {
    if (QFileInfo::exists(dir.filePath(list))) found << list;
  }
  if (!found.isEmpty()) {
    return Tr("The chosen folder holds part of a database (%1), but not all three lists:\n%2")
        .arg(found.join(", "), chosen);
  }
  return QString();
}
