#pragma once
// Renaming a planning project with all its companions (<name>.pr, .prinfo, .stlinfo and, with a
// CAD design, .vnpr and .vnbd) and rewriting its description in the .pr store.
//
// All or nothing: the new name is checked first (not empty, one plain file name, not taken by any
// companion file in the folder), every rename is undone when a later one or the description fails,
// and the result says what happened in words for the user.

#include <QString>
#include <QStringList>

struct ProjectRenameResult {
  bool ok = false;
  QString message;  // empty on success
};

// The companion suffixes of a project, ".pr" first.
const QStringList& ProjectFileSuffixes();

// Why `name` cannot be a project name, or empty when it can.
QString CheckProjectName(const QString& name);

// Renames the project `oldFileName` (with ".pr") in `folder` to `newName` (without ".pr") and sets
// its description.  The unchanged name only rewrites the description.
ProjectRenameResult RenameProject(const QString& folder, const QString& oldFileName, const QString& newName,
                                  const QString& description);
