/*
 * Renames a project as a group of files sharing one base name and updates the description in its
 * store. RenameProject checks everything first, then moves the files, then writes the description;
 * a failure in either of the last two steps moves the files back. Failures are reported through
 * the message in the result.
 */
#include "ProjectRename.h"

#include "CXml.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <vector>

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TProjectsTable", text); }

QString Join(const QString& folder, const QString& name) {
  return folder.endsWith('/') ? folder + name : folder + "/" + name;
}

// Sets DESCRIPTION in the .pr store at `path`.  A store that does not load, or loads without a
// single tag (a damaged or foreign file), is left alone: saving it would wipe the project.
bool WriteDescription(const QString& path, const QString& description) {
  // The two calls signal success differently: loading returns 0, saving returns 1.
  CXml store;
  if (store.LoadFromFile(path) != 0 || !store.FirstChild()) return false;
  store.SetStringData(QString("DESCRIPTION"), description);
  return store.SaveToFile(path) == 1;
}

}  // namespace

// RenameProject checks and moves files in this order, so the store itself goes first.
const QStringList& ProjectFileSuffixes() {
  static const QStringList suffixes = {".pr", ".prinfo", ".stlinfo", ".vnpr", ".vnbd"};
  return suffixes;
}

// Returns an empty string for a usable name, otherwise the translated reason; RenameProject relies
// on empty meaning valid.
QString CheckProjectName(const QString& name) {
  if (name.trimmed().isEmpty()) return Tr("The treatment plan name is empty.");
  if (name != name.trimmed()) return Tr("The treatment plan name must not begin or end with a blank.");
  if (name == "." || name == "..") return Tr("\"%1\" is not a valid treatment plan name.").arg(name);
  for (const QChar c : name) {
    if (c == '/' || c == '\\' || c == ':' || c.unicode() < 0x20) {
      return Tr("The treatment plan name must not contain \"/\", \"\\\", \":\" or control characters.");
    }
  }
  return QString();
}

ProjectRenameResult RenameProject(const QString& folder, const QString& oldFileName, const QString& newName,
                                  const QString& description) {
  ProjectRenameResult result;
  // The size test rejects a bare ".pr", which would leave an empty old name.
  if (!oldFileName.endsWith(".pr") || oldFileName.size() <= 3) {
    result.message = Tr("\"%1\" is not a treatment plan file.").arg(oldFileName);
    return result;
  }
  const QString oldName = oldFileName.left(oldFileName.size() - 3);
  const QString oldPr = Join(folder, oldFileName);
  if (!QFileInfo(oldPr).isFile()) {
    result.message = Tr("The treatment plan \"%1\" is no longer there.").arg(oldPr);
    return result;
  }

  // With an unchanged name only the description is written. This has to come before the target
  // check, which would find the project's own files and report the name as taken. It also skips
  // CheckProjectName, so a project whose present name breaks those rules can still get a new
  // description.
  if (newName == oldName) {
    result.ok = WriteDescription(oldPr, description);
    if (!result.ok) result.message = Tr("The description could not be written to \"%1\".").arg(oldPr);
    return result;
  }

  result.message = CheckProjectName(newName);
  if (!result.message.isEmpty()) return result;

  // Every target must be free before anything moves, whether or not the old project has that
  // companion: a left-over file of another project must never be mixed into this one.
  std::vector<std::pair<QString, QString>> moves;
  for (const QString& suffix : ProjectFileSuffixes()) {
    const QString target = Join(folder, newName + suffix);
    // exists() follows links and is false for a link whose target is gone; isSymLink() catches
    // that case, so the name still counts as taken.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
      result.message = Tr("The name \"%1\" is already taken in this folder (%2 exists).").arg(newName, target);
      return result;
    }
    const QString source = Join(folder, oldName + suffix);
    if (QFileInfo::exists(source)) moves.emplace_back(source, target);
  }

  std::vector<std::pair<QString, QString>> done;
  // Undoes the finished moves, last one first. If ".pr" and ".prinfo" were moved and ".stlinfo"
  // failed, ".prinfo" goes back and then ".pr". A move that cannot be undone is logged and the
  // rest are still tried.
  const auto rollBack = [&done]() {
    for (auto it = done.rbegin(); it != done.rend(); ++it) {
      if (!QFile::rename(it->second, it->first)) GlobalLog("Project rename: could not move back " + it->second);
    }
  };
  for (const auto& [source, target] : moves) {
    if (!QFile::rename(source, target)) {
      rollBack();
      result.message = Tr("\"%1\" could not be renamed; the treatment plan keeps its name.").arg(source);
      return result;
    }
    // Recorded only after the rename succeeded, so rollBack touches no file that is still in its
    // old place.
    done.emplace_back(source, target);
  }
  const QString newPr = Join(folder, newName + ".pr");
  // The store now lies under its new name, so the description is written there; rollBack must
  // follow a failure to restore the old names.
  if (!WriteDescription(newPr, description)) {
    rollBack();
    result.message = Tr("The description could not be written to \"%1\"; the treatment plan keeps its name.")
                         .arg(newPr);
    return result;
  }
  result.ok = true;
  result.message.clear();
  return result;
}
