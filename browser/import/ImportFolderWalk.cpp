/*
 * Walks a source tree recursively through optional callbacks: one listing per folder serves the
 * file reads, the pass over its entries and the descent.
 */
#include "ImportFolderWalk.h"

#include <QDir>

namespace {

bool Cancelled(const ImportWalkSteps& steps) { return steps.cancelled && steps.cancelled(); }

}  // namespace

bool WalkImportFolder(const QString& folder, const ImportWalkSteps& steps) {
  const QFileInfoList entries =
      QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::DirsLast);
  const auto readable = [](const QFileInfo& entry) {
    return entry.isFile() && entry.suffix() != "zip" && entry.suffix() != "exe";
  };
  if (steps.folderFiles) {
    QStringList files;
    for (const QFileInfo& entry : entries) {
      if (readable(entry)) files << entry.absoluteFilePath();
    }
    if (!files.isEmpty()) steps.folderFiles(files);
  }
  for (const QFileInfo& entry : entries) {
    if (!readable(entry)) continue;
    // A cancel here leaves at once, so neither filesEnd nor passEnd is called for this folder.
    if (Cancelled(steps)) return false;
    if (steps.file) steps.file(entry);
  }
  if (steps.filesEnd) steps.filesEnd(folder);
  for (const QFileInfo& entry : entries) {
    if (entry.suffix() == "zip") continue;
    if (Cancelled(steps)) return false;
    if (steps.passEntry) steps.passEntry(entry);
  }
  if (steps.passEnd) steps.passEnd(folder);
  for (const QFileInfo& entry : entries) {
    // Linked folders are not entered, so a link back to a parent cannot make the walk endless.
    if (!entry.isDir() || entry.isSymLink()) continue;
    // A cancel deeper down ends the walk at every level.
    if (!WalkImportFolder(entry.absoluteFilePath(), steps)) return false;
  }
  return true;
}
