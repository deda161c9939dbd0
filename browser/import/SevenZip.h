#pragma once
// The archiver (7za) as the browser uses it for ZIP imports, series exports and project packs.
// Every run goes through an argument list and its exit code is read; an archive is only unpacked
// after its listing showed no entry that could land outside the target folder (absolute names,
// "..", links); a new archive is always written fresh, never appended to.

#include <QString>
#include <QStringList>

#include <functional>

namespace vl::sevenzip {

// Called with a fraction 0..1 while the archiver runs; true cancels it.
using Progress = std::function<bool(double)>;

// `name` with ".zip" appended unless it ends so already (case-insensitive).
QString ZipPath(const QString& name);

// The entries of `archive` ("7za l -slt"); false with `why` set when the archiver fails, the
// archive is damaged or an entry is absolute, climbs out with "..", or is a link.
bool ListSafeEntries(const QString& archiver, const QString& archive, QStringList* entries, QString* why);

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
