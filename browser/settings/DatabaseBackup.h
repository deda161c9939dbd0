#pragma once
// The pieces of a database backup that need no window: the archive's name, the archiver's
// arguments, whether a periodic backup is due and whether an archive it made is sound (the
// archiver itself is found by FindArchiver, SevenZip.h).
//
// An archive holds the database folder's "Storage" folder and the three lists at its top level,
// so unpacking it into an empty folder gives a database the browser can adopt.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

// The date pattern of DataBase/DBBackupDate in database.set (24-hour clock).
extern const char* const kBackupDatePattern;

// "16_12_2026-07_05_09" for 16 December 2026 at 07:05:09: the time written with `pattern`
// ("dd/MM/yyyy - hh:mm:ss" unless a translation gives another), "/" and ":" made "_", blanks
// removed.
QString BackupStamp(const QDateTime& time, const QString& pattern);
// "<folder>/database-backup-<stamp>.zip"; when that file exists already (two backups within one
// second), "-2", "-3" ... before ".zip", so no earlier archive is ever added to.
QString BackupArchivePath(const QString& folder, const QString& stamp);
// The archiver's arguments: add recursively, answer yes, as zip, into `archive`, the database
// folder's Storage folder and each of the three lists that exists.
QStringList BackupArguments(const QString& archive, const QString& databaseFolder);

// Whether the periodic backup is due at start: the calendar days from the stored date
// (kBackupDatePattern) to `today` reach the interval.  A stored text that is no date ("never",
// or damaged) means no backup was ever made: due.
bool IsBackupDue(const QString& storedDate, int intervalDays, const QDate& today);

// Runs "<archiver> t <archive>" and waits for it; true when it reports the archive sound.  On
// failure `why` tells what went wrong.
bool TestArchive(const QString& archiver, const QString& archive, QString* why);
