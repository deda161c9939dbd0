#pragma once
// The planning projects of one folder, as rows for the projects table.

#include <QList>
#include <QString>
#include <QStringList>

struct ProjectRow;

// Appends one row per "*.pr" file of `folder` (suffix exactly "pr", files only, by name ignoring
// case): file name, the DESCRIPTION of its store (empty when absent or unreadable), modification
// time and `folder` as given.  Returns the file names.
QStringList CollectProjects(const QString& folder, QList<ProjectRow>& rows);
