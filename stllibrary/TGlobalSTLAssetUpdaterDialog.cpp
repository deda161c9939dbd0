/*
 * Compares the versions in the service's list with the local version.txt files and, when at least
 * one library is newer, asks the user and logs the answer.
 */
#include "TGlobalSTLAssetUpdaterDialog.h"

#include "DataFolder.h"
#include "MessageSink.h"
#include "TSimpleLogger.h"
#include "zqpClient.h"

#include <QFile>
#include <QMessageBox>
#include <QTextStream>

TGlobalSTLAssetUpdaterDialog::TGlobalSTLAssetUpdaterDialog(zqp::Client* client, QWidget* parent)
    : QDialog(parent), client_(client) {
  setWindowTitle(tr("STL Library update"));
}

QStringList OutdatedStlLibraries(const QString& stlFolder, const QString& listFile) {
  QStringList outdated;
  QFile list(listFile);
  // An unreadable list counts as nothing outdated, so the user is not asked.
  if (!list.open(QIODevice::ReadOnly | QIODevice::Text)) return outdated;
  QTextStream in(&list);
  while (!in.atEnd()) {
    const QStringList parts = in.readLine().split(' ', Qt::SkipEmptyParts);
    // The name becomes a folder below stlFolder, so a line such as "../x 5" is skipped, as is one
    // without exactly two parts.
    if (parts.size() != 2 || parts[0].contains('/') || parts[0].startsWith('.')) continue;
    QFile local(stlFolder + "/" + parts[0] + "/version.txt");
    // Without a readable version.txt the local version is -1, so even an offered version 0 is
    // newer. Text that is not a number reads as 0.
    const long long have = local.open(QIODevice::ReadOnly) ? QString(local.readAll()).trimmed().toLongLong() : -1;
    if (parts[1].toLongLong() > have) outdated << parts[0];
  }
  return outdated;
}

void CheckStlLibraryUpdates(TGlobalSTLAssetUpdaterDialog& dialog) {
  zqp::Client* client = dialog.Client();
  if (!client) return;
  const QString list = QString::fromStdString(client->assetCacheFolder()) + "/stl.list";
  const QStringList outdated = OutdatedStlLibraries(AppDataFolder() + "stldb", list);
  if (outdated.isEmpty()) return;
  const int answer = vl::ShowMessage(
      {vl::MessageKind::Question, &dialog, QObject::tr("STL Library update"),
       QObject::tr("Updated STL Libraries are available on the server. Do you want to update them now?"),
       int(QMessageBox::Yes | QMessageBox::No), 0});
  GlobalLog(QString("CheckStlLibraryUpdates: %1 newer on the server, %2").arg(outdated.size())
                .arg(answer == QMessageBox::Yes ? "download asked (not available yet)" : "declined"));
}
