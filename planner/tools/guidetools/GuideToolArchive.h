#pragma once
// The guide-tool library as one ZIP archive with its four files at the root, to move the library
// between workstations.
//
// Packing copies the four files (a family without a file travels as an empty one) into a fresh
// temporary folder and has the archiver write a fresh archive beside the chosen one, which then
// takes the chosen name: an earlier archive of that name stays until the new one is complete.
// Unpacking asks the archiver for the four root names only, into a fresh temporary folder, so no
// other entry of an archive from outside (paths climbing out, settings files, sub-folders) is
// written anywhere; each file found must be a plain file the INI reader accepts, and only then do
// the found files replace the library's.  On any failure the library is left as it was.
//
// The archiver is run through `ArchiverRun` (arguments, working folder), which reports its exit
// status; the planner passes its 7z runner with a time-out.

#include <QString>
#include <QStringList>

#include <functional>

namespace vl::guidetools {

// Runs the archiver with `arguments` in `workingFolder`; false with `why` set when it could not
// start, ran too long or ended with a non-zero exit code.
using ArchiverRun = std::function<bool(const QStringList& arguments, const QString& workingFolder, QString* why)>;

// `name` with ".zip" appended unless it ends so already (case-insensitive).
QString ArchivePath(const QString& name);

// Writes the archive `archive` from the library files of `dataFolder`.
bool ExportArchive(const QString& dataFolder, const QString& archive, const ArchiverRun& run, QString* why);

// Replaces the library files of `dataFolder` with those the archive holds at its root; `replaced`
// receives their names.  False when the archive holds none of them or one is not readable.
bool ImportArchive(const QString& dataFolder, const QString& archive, const ArchiverRun& run, QStringList* replaced,
                   QString* why);

}  // namespace vl::guidetools
