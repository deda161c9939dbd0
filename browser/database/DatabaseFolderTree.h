#pragma once
// Copying and removing whole folder trees of the study database.  Hidden entries are copied and
// removed like any other; symbolic links are copied and removed as links and never followed,
// so nothing outside the tree is read or removed through one.  What is created is owner-only,
// because these folders hold patients' files.

#include <QString>

#include <functional>

// Copies the source tree over a fresh target tree (an existing target is removed first).
// `step` is called once per folder before its entries are copied.  False when a folder cannot
// be made, an entry cannot be copied, or the two paths are the same tree or one lies inside the
// other.
bool CopyDirectoryTree(const QString& source, const QString& target,
                       const std::function<void()>& step = {});

// Removes the folder tree.  Empty on success; otherwise the path of the first file that could
// not be deleted (after a "File delete failed" box), or the folders left behind, one a line.
QString DeleteFileWithMessage(const QString& folder, const QString& report = QString());
