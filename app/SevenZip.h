#pragma once
// The archiver (7za) as the program uses it: the browser's ZIP imports, series exports and
// project packs, and the implant library's export and import.
// Every run goes through an argument list and its exit code is read; an archive is only unpacked
// after its listing showed no entry that could land outside the target folder (absolute names,
// "..", links); a new archive is always written fresh, never appended to.

#include <QString>
#include <QStringList>

#include <functional>

// The archiver: "7za" in the program folder when it is there, else "7za" on the PATH.  Empty when
// there is none.
QString FindArchiver(const QString& programFolder);

namespace vl::sevenzip {

// Called with a fraction 0..1 while the archiver runs; true cancels it.
using Progress = std::function<bool(double)>;

// `name` with ".zip" appended unless it ends so already (case-insensitive).
QString ZipPath(const QString& name);

// The entries of `archive` ("7za l -slt"); false with `why` set when the archiver fails, the
// archive is damaged or an entry is absolute, climbs out with "..", or is a link.
bool ListSafeEntries(const QString& archiver, const QString& archive, QStringList* entries, QString* why);

// The arguments that unpack `archive` into the existing `targetFolder` (both absolute): answer
// yes, names taken as they are; with `percentOutput` the archiver writes only its percentage
// (which Extract reads), else its usual lines for a person to follow.
QStringList ExtractArguments(const QString& archive, const QString& targetFolder, bool percentOutput);

// The first symbolic link below `folder`, empty when there is none: an unpacked archive must hold
// none, whatever its listing said (it may have changed between the listing and the unpacking).
QString FirstLinkBelow(const QString& folder);

// Unpacks `archive` into `targetFolder` after ListSafeEntries passed; false with `why` on any
// refusal or a non-zero exit code of the archiver.
bool Extract(const QString& archiver, const QString& archive, const QString& targetFolder, QString* why,
             const Progress& progress = {});

// Writes `archive` (ZipPath applied by the caller) afresh from `inputs` (files or folders),
// removing an existing file of that name first; false with `why` on failure (no half archive is
// left behind).
bool CreateZip(const QString& archiver, const QString& archive, const QStringList& inputs, QString* why,
               const Progress& progress = {});

}  // namespace vl::sevenzip
