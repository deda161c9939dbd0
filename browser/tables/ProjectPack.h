#pragma once
// What goes into a project's ZIP pack: the project's own files, the images of its series and the
// liability form.  No window and no archiver here: the browser hands the lists to the archiver.

#include <QString>
#include <QStringList>

#include <functional>

// The series folder whose images travel with a project kept in `projectFolder` (ending in "/"):
// a study's project folder ("<study>/Projects/") becomes the series folder beside it
// ("<study>/<seriesKey>/"); a project kept in a series folder keeps its folder.  Only the last
// component is looked at, so a "Projects" higher up in the path stays as it is.
QString PackSeriesFolder(const QString& projectFolder, const QString& seriesKey);

// The project's files that exist in `folder`: the store, its voxels and its 3D collection
// ("<name>.pr", "<name>.prinfo", "<name>.stlinfo"), as full paths.  `projectFile` is the file
// name with ".pr".
QStringList PackProjectFiles(const QString& folder, const QString& projectFile);

// The image files of `seriesFolder`, full paths, by name ignoring case: plain files only (no
// folders, no links), without project files (".pr", ".prinfo", ".stlinfo").  With `oneImage`
// only the first one `isImage` accepts, or all of them when it accepts none.
QStringList PackSeriesImages(const QString& seriesFolder, bool oneImage,
                             const std::function<bool(const QString&)>& isImage);

// The companions removed with a project file (".pr" taken off the end and ".prinfo", ".stlinfo",
// ".vnpr", ".vnbd" put on), file names only.
QStringList ProjectCompanionNames(const QString& projectFile);
