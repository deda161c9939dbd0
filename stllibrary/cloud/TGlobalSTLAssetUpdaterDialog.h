#pragma once
// The STL library update after a login to the asset service: the downloader dialog with the
// updater's texts, and the check that offers the local libraries whose cloud asset the asset
// cache lacks (a new or changed collection on the server counts as not downloaded).

#include "TProjectBaseAssetDownloaderDialog.h"

#include <QStringList>

class TGlobalSTLAssetUpdaterDialog : public TProjectBaseAssetDownloaderDialog {
  Q_OBJECT
 public:
  TGlobalSTLAssetUpdaterDialog(zqp::Client* client, QWidget* parent);
};

// The local collections (folders of `stlFolder`, the library database's names) that the client's
// "stl" list offers and its asset cache does not hold.
QStringList OutdatedStlLibraries(const zqp::Client& client, const QString& stlFolder);

// Refreshes the "stl" list, asks "Updated STL Libraries are available on the server. Do you want
// to update them now?" when a local library is outdated and downloads them with the dialog.
void CheckStlLibraryUpdates(TGlobalSTLAssetUpdaterDialog& dialog);
