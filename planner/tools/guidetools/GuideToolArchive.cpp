/*
 * Packs the guide-tool library files into a ZIP archive and reads them back, leaving compression
 * to a caller-supplied archiver run. Both directions work through temporary folders that delete
 * themselves when the function returns, on failure as well. Export stages copies, archives them
 * and moves the result to its final name. Import unpacks, checks each file and holds its bytes in
 * memory, and begins writing to the library once all checks have passed.
 */
#include "GuideToolArchive.h"

#include "GuideToolRecords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>

namespace vl::guidetools {

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("GuideToolArchive", text); }

// Returns false so that a caller can report and leave in one statement; why may be null when no
// message is wanted.
bool Fail(QString* why, const QString& text) {
  if (why) *why = text;
  return false;
}

QString Joined(const QString& folder, const QString& name) {
  return folder.endsWith('/') ? folder + name : folder + '/' + name;
}

// The ok flag, which must not be null, separates a file that cannot be opened from one that is
// merely empty, as both return no bytes.
QByteArray ReadAll(const QString& path, bool* ok) {
  QFile file(path);
  *ok = file.open(QIODevice::ReadOnly);
  return *ok ? file.readAll() : QByteArray();
}

// QSaveFile writes to a temporary file and puts it in place on commit, so a failed write leaves an
// existing file at path untouched.
bool WriteAll(const QString& path, const QByteArray& bytes) {
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  if (file.write(bytes) != bytes.size()) {
    file.cancelWriting();
    return false;
  }
  return file.commit();
}

}  // namespace

// For example, "tools" becomes "tools.zip", while "tools.ZIP" is returned unchanged.
QString ArchivePath(const QString& name) {
  return name.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive) ? name : name + QStringLiteral(".zip");
}

bool ExportArchive(const QString& dataFolder, const QString& archive, const ArchiverRun& run, QString* why) {
  if (archive.isEmpty()) return Fail(why, Tr("No archive name was given."));
  QTemporaryDir staging;
  if (!staging.isValid()) return Fail(why, Tr("A temporary folder could not be made."));
  for (const QString& name : FileNames()) {
    const QString source = Joined(dataFolder, name);
    QByteArray bytes;
    // A missing file leaves bytes empty and is still staged, because the archiver is given every
    // name as an argument. Importing such an archive then replaces that family with an empty file.
    if (QFileInfo(source).exists()) {
      bool ok = false;
      bytes = ReadAll(source, &ok);
      if (!ok) return Fail(why, Tr("The library file %1 cannot be read.").arg(QDir::toNativeSeparators(source)));
    }
    if (!WriteAll(Joined(staging.path(), name), bytes))
      return Fail(why, Tr("A temporary folder could not be written."));
  }
  const QFileInfo target(archive);
  // Beside the target, so the finished archive is renamed into place rather than copied.
  QTemporaryDir fresh(Joined(target.absolutePath(), QStringLiteral(".guidetools-XXXXXX")));
  if (!fresh.isValid())
    return Fail(why, Tr("The folder %1 cannot be written.").arg(QDir::toNativeSeparators(target.absolutePath())));
  const QString written = Joined(fresh.path(), QStringLiteral("tools.zip"));
  // The -y switch answers the archiver's questions, so it does not wait for input. The -- ends the
  // switches, so what follows is taken as file names. The names are relative and resolve against
  // the staging folder, which puts them at the archive's root.
  QStringList arguments{QStringLiteral("a"), QStringLiteral("-tzip"), QStringLiteral("-y"), QStringLiteral("--"),
                        written};
  arguments << FileNames();
  if (!run || !run(arguments, staging.path(), why)) return false;
  if (!QFileInfo(written).isFile()) return Fail(why, Tr("The archiver wrote no archive."));
  // QFile::rename does not overwrite, so an existing target has to go first. By now the new
  // archive is known to exist.
  if (target.exists() && !QFile::remove(target.absoluteFilePath()))
    return Fail(why, Tr("The file %1 cannot be replaced.").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
  if (!QFile::rename(written, target.absoluteFilePath()))
    return Fail(why, Tr("The file %1 cannot be written.").arg(QDir::toNativeSeparators(target.absoluteFilePath())));
  return true;
}

bool ImportArchive(const QString& dataFolder, const QString& archive, const ArchiverRun& run, QStringList* replaced,
                   QString* why) {
  if (replaced) replaced->clear();
  if (!QFileInfo(archive).isFile())
    return Fail(why, Tr("The archive %1 does not exist.").arg(QDir::toNativeSeparators(archive)));
  QTemporaryDir unpacked;
  if (!unpacked.isValid()) return Fail(why, Tr("A temporary folder could not be made."));
  // Naming the four files makes the archiver take them from the root only; nothing else of the
  // archive is written.
  QStringList arguments{QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-o") + unpacked.path(),
                        QStringLiteral("--"), QFileInfo(archive).absoluteFilePath()};
  arguments << FileNames();
  if (!run || !run(arguments, QString(), why)) return false;

  // A library file that passed the checks, kept in memory until the others have been checked too.
  struct Found {
    QString name;
    QByteArray bytes;
  };
  QList<Found> found;
  for (const QString& name : FileNames()) {
    const QFileInfo file(Joined(unpacked.path(), name));
    // For a link, exists() asks about its target, so a dangling link looks absent. The extra
    // isSymLink test sends it on to the refusal below instead of skipping it.
    if (!file.exists() && !file.isSymLink()) continue;
    if (file.isSymLink() || !file.isFile())
      return Fail(why, Tr("The archive's %1 is not a plain file; the library was left as it was.").arg(name));
    QSettings check(file.absoluteFilePath(), QSettings::IniFormat);
    // Listing the groups makes QSettings go through the file before its status is read; the list
    // itself is not needed.
    check.childGroups();
    if (check.status() != QSettings::NoError)
      return Fail(why, Tr("The archive's %1 is not a guide-tool library file; the library was left as it was.")
                           .arg(name));
    bool ok = false;
    Found entry{name, ReadAll(file.absoluteFilePath(), &ok)};
    if (!ok) return Fail(why, Tr("The archive's %1 cannot be read.").arg(name));
    found << entry;
  }
  if (found.isEmpty())
    return Fail(why, Tr("The archive holds none of the guide-tool library files (%1) at its root; the library "
                        "was left as it was.")
                         .arg(FileNames().join(QStringLiteral(", "))));
  if (!QDir().mkpath(dataFolder))
    return Fail(why, Tr("The folder %1 cannot be written.").arg(QDir::toNativeSeparators(dataFolder)));
  // Library files that the archive does not hold are not touched. A name enters replaced after its
  // file has been written, so the list shows what was actually exchanged.
  for (const Found& entry : found) {
    if (!WriteAll(Joined(dataFolder, entry.name), entry.bytes))
      return Fail(why, Tr("The library file %1 cannot be written.")
                           .arg(QDir::toNativeSeparators(Joined(dataFolder, entry.name))));
    if (replaced) *replaced << entry.name;
  }
  return true;
}

}  // namespace vl::guidetools
