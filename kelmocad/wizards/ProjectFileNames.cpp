/*
 * Splits a path into folder and project name by its text, and finds a project pair's file on disk
 * from such a folder and name.
 */
#include "ProjectFileNames.h"

#include "xLoadSaveProject.h"

#include <QFileInfo>

namespace vl::cad {

ProjectFileName SplitProjectFileName(const QString& path, const QString& extension) {
  const QFileInfo info(path);
  ProjectFileName out{info.absolutePath(), info.fileName()};
  if (extension.isEmpty()) {
    const int dot = out.name.lastIndexOf(QLatin1Char('.'));
    // Above 0 rules out a name without a dot (-1) and keeps a name such as ".vnpr" whole, which
    // would otherwise become empty.
    if (dot > 0) out.name.truncate(dot);
  } else if (out.name.size() > extension.size() && out.name.endsWith(extension, Qt::CaseInsensitive)) {
    out.name.chop(extension.size());
  }
  return out;
}

QString FindPairFile(const QString& folder, const QString& name, const QString& extension) {
  const QString path = xLoadSaveProject::ExistingPairPath(folder + QLatin1Char('/') + name + extension);
  return QFileInfo::exists(path) ? path : QString();
}

}  // namespace vl::cad
