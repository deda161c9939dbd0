/*
 * Offers to update the STL libraries that are already installed locally. CheckStlLibraryUpdates
 * refreshes the server's list through a modal wait, compares it with the local database, asks the
 * user, and fills the dialog's download state before running the downloads. It opens windows and
 * blocks on them, so it belongs on the GUI thread.
 */
#include "TGlobalSTLAssetUpdaterDialog.h"

#include "DataFolder.h"
#include "MessageBoxes.h"
#include "MessageSink.h"
#include "TAssetEntriesUpdaterDialog.h"
#include "TProjectSTLAssetDownloaderDialog.h"
#include "TSTLLibraryDatabase.h"
#include "TSimpleLogger.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace {

QString Text(const char* source) { return QCoreApplication::translate("TGlobalSTLAssetUpdaterDialog", source); }

}  // namespace

TGlobalSTLAssetUpdaterDialog::TGlobalSTLAssetUpdaterDialog(zqp::Client* client, QWidget* parent)
    : TProjectBaseAssetDownloaderDialog(client, new AssetDownloadState, Text("Updating STL libraries "), parent) {
  setWindowTitle(Text("STL Library updater"));
}

// A library is outdated when it is in the local database but the client does not count its file as
// downloaded. With A, B, C on the server, A and B local and B downloaded, only A is returned.
QStringList OutdatedStlLibraries(const zqp::Client& client, const QString& stlFolder) {
  TSTLLibraryDatabase library;
  library.Open(stlFolder);
  QStringList local;
  library.CollectionNames(local);
  QStringList outdated;
  for (const zqp::AssetFile& asset : client.getLoadedAssetList(zqp::Client::POOL_STL)) {
    // Latin-1 maps each byte to one character, so toLatin1 later gives back the name the client
    // knows.
    const QString name = QString::fromLatin1(asset.name.c_str());
    if (local.contains(name) && !client.isAssetFileDownloaded(zqp::Client::POOL_STL, asset.name)) outdated << name;
  }
  return outdated;
}

void CheckStlLibraryUpdates(TGlobalSTLAssetUpdaterDialog& dialog) {
  zqp::Client* client = dialog.Client();
  if (!client) return;
  {
    TAssetEntriesUpdaterDialog refresh(client, zqp::Client::POOL_STL);
    // A failed refresh does not end the check: the comparison goes on with the list the client has
    // loaded.
    if (!refresh.RefreshEntries()) ShowErrorMessage(Text("Could not refresh STL entries."));
  }
  const QStringList outdated = OutdatedStlLibraries(*client, AppDataFolder() + "stldb");
  if (outdated.isEmpty()) return;
  const int answer = vl::ShowMessage(
      {vl::MessageKind::Question, dialog.parentWidget(), Text("STL Library update"),
       Text("Updated STL Libraries are available on the server. Do you want to update them now?"),
       int(QMessageBox::Yes | QMessageBox::No), 0});
  if (answer != QMessageBox::Yes) {
    GlobalLog("CheckStlLibraryUpdates: " + QString::number(outdated.size()) + " newer on the server, declined");
    return;
  }
  for (const QString& name : outdated) dialog.State().AddName(name.toLatin1().toStdString());
  const bool done = RunAssetDownloads(dialog);
  GlobalLog(QString("CheckStlLibraryUpdates: %1 updated STL libraries %2").arg(outdated.size())
                .arg(done ? "downloaded" : "not all downloaded"));
}
