#pragma once
// The file names of the object tree's STL export.  A chosen file stands for a family of files
// when several objects are exported: "<folder>/<base>_<kind abbreviation>_<object name>.stl",
// <base> the chosen file's complete base name ("F" of "F.stl", "my.scan" of "my.scan.stl", the
// whole name when it has no suffix).  Object names are the user's free text, so everything of
// them that could leave the chosen folder (path separators, "..") is dropped first.
//
// @warning GUI thread only (the kind names are the CAD core's tables).

#include <QSet>
#include <QString>

namespace vl::cad {

// The first letter of each word of the kind's display name ("Model Antagonist" gives "MA"); a
// kind without display name takes its object tree heading's ("B" for the segmented bones, "T"
// for the teeth, "U" for any other, "Unspecified"), so that no file name holds a "?".
QString KindAbbreviation(int kind);
// The text without "/", "\", ".." and NUL characters, so that it names a file in a folder and no
// other folder, and with the characters Windows and SMB shares refuse (control characters,
// ':', '*', '?', '"', '<', '>', '|') replaced by '_'.
QString SafeFileNamePart(const QString& text);
// The chosen file with the ".stl" suffix added when it has none.
QString WithStlSuffix(const QString& chosen);
// The file of one of several exported objects beside the chosen file.
QString SiblingStlPath(const QString& chosen, const QString& abbreviation, const QString& objectName);
// `path`, or when it is in `used` already "<path without .stl>_2.stl", "_3" ..., so that two
// objects of the same kind and name do not overwrite each other; the answer is added to `used`.
QString UnusedPath(const QString& path, QSet<QString>& used);

}  // namespace vl::cad
