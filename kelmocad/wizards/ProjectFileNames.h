#pragma once
// The project set-up page's reading of a chosen project file's path: the folder and the project
// name the CAD document's project pair is named by.

#include <QString>

namespace vl::cad {

struct ProjectFileName {
  QString folder;  // absolute
  QString name;
};

// The folder and the file's name without its last suffix (smith.final.vnpr: smith.final).  With
// `extension` (".vnpr") only that suffix, in any case, is taken off; a name without it is the
// project's name whole (smith.final: smith.final), as the save dialog gives a typed name.
ProjectFileName SplitProjectFileName(const QString& path, const QString& extension = QString());

// The pair's file of that extension as it lies on disk (xLoadSaveProject::ExistingPairPath);
// empty when there is none.
QString FindPairFile(const QString& folder, const QString& name, const QString& extension);

}  // namespace vl::cad
