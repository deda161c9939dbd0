/*
 * Builds the paths of a project's two files from folder, name and kind, and removes, renames or
 * recovers that pair on disk. The pending, set-aside and marker names all derive from the same two
 * paths, so a save and a later recovery agree on them without storing anything. The disk alone
 * tells recovery how far a save had come.
 */
#include "xLoadSaveProject.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include <cstdio>

xLoadSaveProject::xLoadSaveProject(const QString& folder, const QString& name, std::int32_t kind)
    : folder(folder), name(name), kind(kind) {
  // "/a/b//" becomes "/a/b", while a lone "/" stays, because an empty folder name would lose the
  // root.
  while (this->folder.size() > 1 && (this->folder.endsWith('/') || this->folder.endsWith('\\')))
    this->folder.chop(1);
}

QString xLoadSaveProject::ProjectExtension(std::int32_t kind) {
  switch (kind) {
    case 3: return QStringLiteral(".vnpr");
    case 4: return QStringLiteral(".bspr");
    case 5: return QStringLiteral(".tspr");
    case 7: return QStringLiteral(".mpr");
    case 8: return QStringLiteral(".cspr");
    default: return QStringLiteral(".error");
  }
}

QString xLoadSaveProject::DataExtension(std::int32_t kind) {
  switch (kind) {
    case 3: return QStringLiteral(".vnbd");
    case 4: return QStringLiteral(".bsbd");
    case 5: return QStringLiteral(".tsbd");
    case 7: return QStringLiteral(".mbd");
    case 8: return QStringLiteral(".csbd");
    default: return QStringLiteral(".error");
  }
}

QString xLoadSaveProject::ExistingPairPath(const QString& path) {
  if (QFileInfo::exists(path)) return path;
  const int dot = path.lastIndexOf(QLatin1Char('.'));
  const int slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
  // A dot before the last separator belongs to a folder: in "a.b/file" the dot is at 1 and the
  // slash at 3, so there is no extension to change. With neither present both are -1 and the path
  // also returns as it is.
  if (dot <= slash) return path;
  const QString upper = path.left(dot) + path.mid(dot).toUpper();
  return QFileInfo::exists(upper) ? upper : path;
}

QString xLoadSaveProject::ProjectFilePath(const QString& otherName) const {
  return folder + '/' + otherName + ProjectExtension(kind);
}

QString xLoadSaveProject::DataFilePath(const QString& otherName) const {
  return folder + '/' + otherName + DataExtension(kind);
}

bool xLoadSaveProject::ReplaceFile(const QString& from, const QString& to) {
  // QFile::rename refuses an existing target, so the C function does the replacing here.
  return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

void xLoadSaveProject::RecoverInterruptedSave() const {
  const QString data = DataFilePath(), project = ProjectFilePath(), previous = PreviousDataFilePath();
  if (QFile::exists(CommitMarkerPath())) {
    // Both pending files were whole when the marker was made: the new pair completes.
    if (QFile::exists(PendingPath(data)) && !ReplaceFile(PendingPath(data), data)) return;
    // Returning early keeps the marker, so the next call tries again and skips a file that has
    // already moved.
    if (QFile::exists(PendingPath(project)) && !ReplaceFile(PendingPath(project), project)) return;
    // If the program ends between these two removals, the next call finds no marker but a data
    // file in place, and leaves the set-aside one alone.
    QFile::remove(CommitMarkerPath());
    QFile::remove(previous);
    return;
  }
  // Without the marker the pair on disk is the old one; its data file may still stand aside.
  if (!QFile::exists(data) && QFile::exists(previous)) ReplaceFile(previous, data);
}

bool xLoadSaveProject::RemoveFiles() const {
  const bool data = QFile::remove(DataFilePath());
  const bool project = QFile::remove(ProjectFilePath());
  return data && project;
}

bool xLoadSaveProject::RenameFiles(const QString& newName) const {
  // An existing file at the new name makes its half fail; the result is then false even if the
  // other half was renamed.
  const bool data = QFile::rename(DataFilePath(), DataFilePath(newName));
  const bool project = QFile::rename(ProjectFilePath(), ProjectFilePath(newName));
  return data && project;
}

void SanitizeFileName(QString& name) {
  for (QChar& c : name)
    if (QStringLiteral("<>:\"|?!*\\/").contains(c)) c = '_';
}
