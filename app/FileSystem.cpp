#include "FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

}  // namespace

void RemoveDirectoryTree(const QString& folder) {
  if (folder.isEmpty()) {
    return;  // an empty path would mean the current folder
  }
  // Without a trailing "/": lstat of "link/" would look through the link.
  const QFileInfo self(QDir::cleanPath(folder));
  if (self.isSymLink()) {
    QFile::remove(self.absoluteFilePath());
    return;
  }
  const QDir dir(self.absoluteFilePath());
  // System is asked for so that dangling links are listed (and removed); other system entries
  // (sockets, pipes, devices) are left alone, as are hidden entries.
  const QFileInfoList entries =
      dir.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
  for (const QFileInfo& entry : entries) {
    if (entry.isSymLink()) {
      QFile::remove(entry.absoluteFilePath());  // unlinks the link, never its target
    } else if (entry.isDir()) {
      RemoveDirectoryTree(entry.absoluteFilePath());
    } else if (entry.isFile()) {
      QFile::remove(entry.absoluteFilePath());
    }
  }
  QDir().rmdir(dir.absolutePath());  // succeeds only when the folder is now empty
}

void DeleteFileByName(const QString& path) { QFile::remove(path); }

bool CreatePrivateFolder(const QString& folder) {
  const QString path = QDir::cleanPath(QDir(folder).absolutePath());
  if (QFileInfo(path).isDir()) {
    return true;
  }
  // Walk down from the first missing ancestor so that each folder made here gets 0700.
  QStringList missing;
  QString probe = path;
  while (!probe.isEmpty() && !QFileInfo::exists(probe)) {
    missing.prepend(probe);
    const QString parent = QFileInfo(probe).path();
    if (parent == probe) {
      break;
    }
    probe = parent;
  }
  for (const QString& part : missing) {
    if (!QDir().mkdir(part) && !QFileInfo(part).isDir()) {
      return false;
    }
    QFile::setPermissions(part, kOwnerOnly);
  }
  return QFileInfo(path).isDir();
}

QString SingleSlashes(QString path) {
  while (path.contains("//")) path.replace("//", "/");
  return path;
}
