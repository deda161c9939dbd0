/*
 * Puts one project file at a time into the project folder; the first file of a base name settles
 * the decision and the files right after it with the same base reuse it, so a project's files have
 * to arrive one after another.
 */
#include "ProjectFilePass.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void ProjectFilePass::Handle(const QString& file, const QString& projectFolder) {
  QDir().mkpath(projectFolder);
  const QString fileName = QFileInfo(file).fileName();
  const QString base = fileName.section('.', 0, 0);
  const QString target = QDir(projectFolder).filePath(fileName);
  // A change of base falls back to the default Copy, so the answer for one project does not carry
  // over to the next.
  if (base != lastBase_) decision_ = ProjectDecision();
  if (QFileInfo::exists(target) && base != lastBase_ && ask_) {
    decision_ = ask_(base);
    if (decision_.answer == ProjectAnswer::Skip) skipped_.insert(base);
  }
  lastBase_ = base;
  if (skipped_.contains(base)) return;

  QString written;
  switch (decision_.answer) {
    case ProjectAnswer::Copy:
      QFile::copy(file, target);  // an existing target stays
      written = target;
      break;
    case ProjectAnswer::Overwrite:
      // QFile::copy refuses a target that exists, so the old file has to go first.
      if (QFileInfo::exists(target)) QFile::remove(target);
      QFile::copy(file, target);
      written = target;
      break;
    case ProjectAnswer::Rename: {
      if (decision_.newName.isEmpty()) return;
      QString renamed = fileName;
      renamed.replace(renamed.lastIndexOf(base), base.size(), decision_.newName);
      written = QDir(projectFolder).filePath(renamed);
      QFile::copy(file, written);
      break;
    }
    case ProjectAnswer::Skip:
    case ProjectAnswer::Closed:
      return;
  }
  if (QFileInfo::exists(written)) QFile::setPermissions(written, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
