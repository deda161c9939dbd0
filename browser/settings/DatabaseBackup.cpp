#include "DatabaseBackup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

const char* const kBackupDatePattern = "MM/dd/yyyy - hh:mm:ss";

namespace {

// A sound archive of a large database still tests within minutes.
constexpr int kTestTimeoutMs = 30 * 60 * 1000;

QString Tr(const char* text) { return QCoreApplication::translate("TBrowserSettingsPanel", text); }

}  // namespace

QString BackupStamp(const QDateTime& time, const QString& pattern) {
  QString stamp = time.toString(pattern);
  stamp.replace('/', '_');
  stamp.remove(' ');
  stamp.replace(':', '_');
  return stamp;
}

QString BackupArchivePath(const QString& folder, const QString& stamp) {
  QString base = folder;
  while (base.endsWith('/') && base.size() > 1) base.chop(1);
  base += "/database-backup-" + stamp;
  QString path = base + ".zip";
  for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n) {
    path = base + '-' + QString::number(n) + ".zip";
  }
  return path;
}

QStringList BackupArguments(const QString& archive, const QString& databaseFolder) {
  const QString folder = QDir::cleanPath(databaseFolder) + '/';
  // Absolute paths: the archive keeps "Storage/..." and the lists at its top level, and no
  // argument can be taken for a switch.
  QStringList arguments{"a", "-r", "-y", "-tzip", archive, folder + "Storage"};
  for (const char* list : {"xmlStudiesList.xml", "xmlSeriesList.xml", "xmlImagesList.xml"}) {
    if (QFileInfo::exists(folder + list)) arguments << folder + list;
  }
  return arguments;
}

bool IsBackupDue(const QString& storedDate, int intervalDays, const QDate& today) {
  const QDateTime last = QDateTime::fromString(storedDate, kBackupDatePattern);
  if (!last.isValid()) return true;
  return last.date().daysTo(today) >= intervalDays;
}

bool TestArchive(const QString& archiver, const QString& archive, QString* why) {
  QProcess test;
  test.setProcessChannelMode(QProcess::MergedChannels);
  test.start(archiver, {"t", archive});
  test.closeWriteChannel();
  QString failure;
  if (!test.waitForStarted()) {
    failure = Tr("The archiver could not be started: %1").arg(test.errorString());
  } else if (!test.waitForFinished(kTestTimeoutMs)) {
    test.kill();
    test.waitForFinished();
    failure = Tr("Testing the archive took too long.");
  } else if (test.exitStatus() != QProcess::NormalExit || test.exitCode() != 0) {
    failure = Tr("The archive failed its test (exit code %1):\n%2")
                  .arg(test.exitCode())
                  .arg(QString::fromLocal8Bit(test.readAll()).trimmed().right(2000));
  }
  if (why) *why = failure;
  return failure.isEmpty();
}
